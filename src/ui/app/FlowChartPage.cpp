/*
 * Draws the program's work flow as a page of clickable boxes joined by arrows. The constructor
 * makes one tool button per entry of boxes, plus a disabled video button and a red balance note,
 * and files the buttons in m_buttons by object name; no layout places them. Each resize computes
 * every button's position from its share of a centred drawing area, and each paint draws the
 * arrows between the buttons' current rectangles, so both depend on the same names. Other code
 * reaches the buttons through button() to give them actions.
 */
#include "ui/app/FlowChartPage.h"

#include "ui/widgets/AppIcons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
// One box of the chart: name is the button's object name and the key that arrows use, caption is
// its text, and glyph and colour make its icon tile.
struct Box
{
    const char *name;
    const char16_t *caption;
    const char16_t *glyph;
    QColor colour;
    double x, y; // centre, as a share of the drawing area
};
// Positions are fractions, so the chart scales with the page; lhelp sits lower right and no arrow
// touches it.
const Box boxes[] = {
    {"lcp", u" 产品资料", u"产", QColor(0x1e, 0x88, 0xe5), 0.14, 0.22},
    {"lkh", u" 客户资料", u"客", QColor(0x43, 0xa0, 0x47), 0.14, 0.50},
    {"lgys", u" 供应商资料", u"供", QColor(0x8e, 0x24, 0xaa), 0.14, 0.78},
    {"lxs", u" 销售订单", u"订", QColor(0xfb, 0x8c, 0x00), 0.40, 0.36},
    {"lrk", u" 入库单", u"入", QColor(0x6d, 0x4c, 0x41), 0.40, 0.78},
    {"ldy", u" 打印送货单", u"印", QColor(0xe5, 0x39, 0x35), 0.64, 0.50},
    {"ldz", u" 客户对账单", u"账", QColor(0x00, 0x89, 0x7b), 0.88, 0.50},
    {"lhelp", u" 帮助说明", u"帮", QColor(0x54, 0x6e, 0x7a), 0.76, 0.86},
};
// Arrows of the work flow, from box to box.
const std::pair<const char *, const char *> arrows[] = {
    {"lcp", "lxs"}, {"lkh", "lxs"}, {"lgys", "lrk"}, {"lkh", "ldy"},
    {"lxs", "ldy"}, {"lrk", "ldy"}, {"ldy", "ldz"},
};
} // namespace

FlowChartPage::FlowChartPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("flowChartPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xf7, 0xfa, 0xfc));
    setPalette(background);
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #b0bec5; border-radius: 6px; background: white; padding: 4px; }"
                                 "QToolButton:hover { color: red; }"));
    // Every name used in boxes and arrows must get a button here, because placeButtons and
    // paintEvent look buttons up by name and use the result without a null check.
    for (const Box &box : boxes) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(box.name));
        button->setText(QString::fromUtf16(box.caption));
        button->setIcon(AppIcons::tile(QString::fromUtf16(box.glyph), box.colour));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCursor(Qt::PointingHandCursor);
        m_buttons.insert(button->objectName(), button);
    }
    // No video tutorial ships with the program: its button stays, disabled.
    auto *video = new QToolButton(this);
    video->setObjectName(QStringLiteral("lys"));
    video->setText(QStringLiteral(" 演示视频"));
    video->setIcon(AppIcons::tile(QStringLiteral("视"), QColor(0x9e, 0x9e, 0x9e)));
    video->setIconSize(QSize(40, 40));
    video->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    video->setEnabled(false);
    m_buttons.insert(video->objectName(), video);

    // The note has no layout: adjustSize fits it to its text now, and placeButtons only moves it.
    auto *note = new QLabel(balanceText(), this);
    note->setObjectName(QStringLiteral("balanceLabel"));
    QFont font = note->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    note->setFont(font);
    note->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    note->adjustSize();
}

QString FlowChartPage::balanceText()
{
    // The program's text uses \r for line breaks; a label wants \n.
    QString text = QStringLiteral("按客户自动管理收(欠)款：\r\r  上欠金额、本次发货、本次收款、累计欠款");
    // Each \r becomes \n, so the two in a row leave one blank line between the heading and the
    // list.
    return text.replace(u'\r', u'\n');
}

void FlowChartPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Positions depend on the new size, so they are recomputed after the base handling on every
    // resize.
    placeButtons();
}

void FlowChartPage::placeButtons()
{
    const QSize size(130, 82);
    // On a wide screen the chart keeps a readable size, centred.
    QRect area = rect().adjusted(20, 20, -20, -20);
    // Example: a 1000×600 page gives a 960×560 area, under the 1180×640 cap; for lcp the centre is
    // (20+int(960×0.14), 20+int(560×0.22)) = (154, 143), so the 130×82 button's top left is (89,
    // 102).
    area.setSize(area.size().boundedTo(QSize(1180, 640)));
    // Centring after the cap means a 2000×1000 page gets a 1180×640 area whose left edge is at x
    // 410.
    area.moveCenter(rect().center());
    for (const Box &box : boxes) {
        QToolButton *button = m_buttons.value(QLatin1String(box.name));
        const QPoint centre(area.left() + int(area.width() * box.x), area.top() + int(area.height() * box.y));
        button->setGeometry(QRect(QPoint(0, 0), size).translated(centre - QPoint(size.width() / 2, size.height() / 2)));
    }
    QToolButton *video = m_buttons.value(QStringLiteral("lys"));
    const QRect help = m_buttons.value(QStringLiteral("lhelp"))->geometry();
    // The video button copies the help box's size and stands 24 pixels to its right, so it follows
    // lhelp at every size.
    video->setGeometry(help.translated(help.width() + 24, 0));
    // No member keeps the note, so it is found by object name; it starts at ldy's left edge, 12%
    // down the area.
    if (auto *note = findChild<QLabel *>(QStringLiteral("balanceLabel")))
        note->move(m_buttons.value(QStringLiteral("ldy"))->geometry().left(), area.top() + int(area.height() * 0.12));
}

void FlowChartPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x7d, 0x8b), 2));
    painter.setBrush(QColor(0x60, 0x7d, 0x8b));
    for (const auto &[from, to] : arrows) {
        const QRect a = m_buttons.value(QLatin1String(from))->geometry();
        const QRect b = m_buttons.value(QLatin1String(to))->geometry();
        // Each arrow leaves the right edge of its source box at mid height and ends on the left
        // edge of its target.
        const QPointF start(a.right(), a.center().y());
        const QPointF end(b.left(), b.center().y());
        QPainterPath path(start);
        const double middle = (start.x() + end.x()) / 2;
        // Both control points sit at the horizontal midpoint, giving an S curve that leaves and
        // arrives horizontally even when the boxes sit at different heights.
        path.cubicTo(QPointF(middle, start.y()), QPointF(middle, end.y()), end);
        // The curve is drawn without a brush so the path is not filled; the brush returns for the
        // head.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        QPolygonF head;
        // The head is a triangle ending on the target edge and pointing right, which suits every
        // arrow since each target box lies to the right of its source.
        head << end << end + QPointF(-10, -5) << end + QPointF(-10, 5);
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(head);
    }
}
