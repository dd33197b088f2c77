/*
 * Builds the calibration page as ordinary report items on the format's paper: a grey 10 mm grid,
 * fine millimetre scales from the top and left edges, a centre cross, and a white-backed text box.
 * The box holds the format name, paper size, current offset and reading instructions. Small
 * helpers make line and text items and restyle them, and render places everything in millimetres
 * from the paper's corner.
 */
#include "report/CalibrationPage.h"

#include <QLocale>

namespace CalibrationPage {

namespace {

constexpr double scaleLength = 20; // mm of finely ticked scale from each edge
constexpr double gridStep = 10;

QString mm(double value)
{
    // Uses the shortest form, so 210 prints as "210" and 0.5 as "0.5".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Every call here sets either width or height to zero, which gives a vertical or a horizontal
// line.
ReportItem line(double x, double y, double width, double height, double pen)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.lineWidth = pen;
    return item;
}

ReportItem grey(ReportItem item)
{
    item.color = QStringLiteral("#a0a0a0");
    return item;
}

ReportItem text(const QString &content, double x, double y, double width, double height, double points,
                ReportItem::HAlign align = ReportItem::HAlign::Left)
{
    ReportItem item;
    item.text = content;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.fontSize = points;
    item.hAlign = align;
    item.wordWrap = true;
    return item;
}

// Text on white, so that the grid does not run through it.
ReportItem paper(ReportItem item)
{
    item.fillColor = QStringLiteral("#ffffff");
    return item;
}

} // namespace

RenderedPage render(const ReportTemplate &format, const QString &formatName)
{
    RenderedPage page;
    page.paperSize = format.page.paperSize();
    const double width = page.paperSize.width();
    const double height = page.paperSize.height();

    // The grid: a light line every 10 mm, numbered on the top and left beyond the fine scales.
    for (double x = gridStep; x < width; x += gridStep) {
        page.elements << grey(line(x, 0, 0, height, 0.1));
        // Labels start past the 20 mm fine scale so they do not crowd its numbers. On A4's 210 mm
        // width the vertical lines run from 10 to 200, and labels from 30.
        if (x > scaleLength)
            page.elements << text(mm(x), x + 0.5, 1, 10, 3, 6);
    }
    for (double y = gridStep; y < height; y += gridStep) {
        page.elements << grey(line(0, y, width, 0, 0.1));
        if (y > scaleLength)
            page.elements << text(mm(y), 1, y + 0.3, 10, 3, 6);
    }
    // The fine scales from each edge.
    for (int i = 0; i <= int(scaleLength); ++i) {
        // Every fifth millimetre gets a 5 mm tick with a heavier pen; the others get 2.5 mm.
        const double tick = i % 5 == 0 ? 5 : 2.5;
        const double pen = i % 5 == 0 ? 0.3 : 0.15;
        page.elements << line(i, 0, 0, tick, pen) << line(0, i, tick, 0, pen);
        if (i % 5 == 0 && i > 0) {
            // The top label is centred under its tick in a box 4 mm wide that starts 2 mm to the
            // left. The left label sits just right of its tick, raised 1.25 mm to centre on it.
            page.elements << text(QString::number(i), i - 2, tick, 4, 2.5, 5, ReportItem::HAlign::Center);
            page.elements << text(QString::number(i), tick + 0.3, i - 1.25, 4, 2.5, 5);
        }
    }
    // A cross at the middle of the paper, for printers that also stretch or skew.
    page.elements << line(width / 2 - 5, height / 2, 10, 0, 0.3) << line(width / 2, height / 2 - 5, 0, 10, 0.3);

    const double boxX = 22;
    // The box starts at 22 mm, just clear of the 20 mm scales, and ends 22 mm from the right edge,
    // with a minimum width of 30 mm: A4's 210 mm gives 166 mm.
    const double boxWidth = std::max(30.0, width - 2 * boxX);
    ReportItem title = text(QStringLiteral("打印校准页"), boxX + boxWidth / 2 - 20, 12, 40, 7, 14, ReportItem::HAlign::Center);
    title.name = QStringLiteral("title");
    title.bold = true;
    title.fillColor = QStringLiteral("#ffffff");
    page.elements << title;
    page.elements << paper(text(QStringLiteral("报表格式：%1    纸张：%2 × %3 毫米    当前偏移：X %4 毫米，Y %5 毫米")
                              .arg(formatName, mm(width), mm(height), mm(format.print.offsetX), mm(format.print.offsetY)),
                          boxX, 20, boxWidth, 5, 8, ReportItem::HAlign::Center));
    page.elements << paper(text(QStringLiteral("看纸的左边缘和上边缘的刻度：边缘正好在 0 上，不用改。"
                                         "边缘落在刻度 a 上（0 被切掉了），打印偏左或偏上 a 毫米，把 X 或 Y 偏移加上 a；"
                                         "0 线离纸边还有 d 毫米，打印偏右或偏下 d 毫米，把 X 或 Y 偏移减去 d。"
                                         "改好后再打一张校准页核对。"),
                          boxX, 26, boxWidth, 12, 8));
    return page;
}

} // namespace CalibrationPage
