#include "report/grid/GridPageRenderer.h"

#include "report/output/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>

namespace {

constexpr double MarginMm = 1.0;
constexpr double CellPadding = 0.6; // mm, inside each cell

// A title "上|下": the upper level and the lower; a title without "|" has no upper level.
struct TitleLevels
{
    QString upper;
    QString lower;
    bool twoLevels = false;
};

TitleLevels levels(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    if (bar < 0)
        return {QString(), title, false};
    return {title.left(bar), title.mid(bar + 1), true};
}
constexpr double BasePoints = 9.0;    // the print font when the columns fit as on the screen
constexpr double SmallestPoints = 6.0; // the grid font never shrinks below this; more columns spill
constexpr double SmallestCellPoints = 5.0; // one cell may go this small to keep a long word whole

QFont printFont(double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString lines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

double mm(const QPaintDevice *device, double millimetres)
{
    return millimetres * device->logicalDpiX() / 25.4;
}

} // namespace

GridPageRenderer::GridPageRenderer(GridPrintData data)
    : m_data(std::move(data)), m_font(printFont(BasePoints)), m_headerFont(printFont(12)) // header 16 px = 12 pt
{
}

QString GridPageRenderer::expandMacros(const QString &text, int page, int pages)
{
    QString out = text;
    out.replace(QStringLiteral("&[Pages]"), QString::number(pages));
    out.replace(QStringLiteral("&[Page]"), QString::number(page));
    return out;
}

void GridPageRenderer::preparePage(QPagedPaintDevice *device) const
{
    const QSizeF a4(210, 297);
    device->setPageLayout(ReportOutput::exactLayout(m_data.landscape ? a4.transposed() : a4,
                                                    QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm)));
}

GridPageRenderer::CellFit GridPageRenderer::fitCell(QPainter &painter, const QString &text, double width,
                                                    const QFont &font) const
{
    const double room = std::max(1.0, width - 2 * mm(painter.device(), CellPadding));
    CellFit fit{font, Qt::TextWordWrap, 0};
    // Most values fit on one line as they are; that is cheap to tell.
    const QFontMetricsF metrics(font, painter.device());
    if (!text.contains(u'\n') && !text.contains(u'\r') && metrics.horizontalAdvance(text) <= room) {
        fit.height = metrics.height();
        return fit;
    }
    const auto measure = [&] {
        painter.setFont(fit.font);
        return painter.boundingRect(QRectF(0, 0, room, 1e6), fit.flags, text);
    };
    QRectF bounds = measure();
    // A word longer than the cell: a smaller font for this cell, so a code stays whole on one line.
    const double floor = std::min(font.pointSizeF(), SmallestCellPoints);
    while (bounds.width() > room && fit.font.pointSizeF() > floor) {
        const double shrunk = fit.font.pointSizeF() * std::min(0.95, room / bounds.width());
        fit.font.setPointSizeF(std::max(floor, shrunk));
        bounds = measure();
    }
    // Still too wide at the smallest size (a word longer than the page is wide): break the word
    // rather than lose its end.
    if (bounds.width() > room) {
        fit.flags = Qt::TextWrapAnywhere;
        bounds = measure();
    }
    fit.height = std::max(bounds.height(), QFontMetricsF(fit.font, painter.device()).height());
    return fit;
}

double GridPageRenderer::rowHeight(QPainter &painter, const QStringList &cells, const QFont &font) const
{
    double height = QFontMetricsF(font, painter.device()).height();
    for (int c = 0; c < m_widths.size(); ++c) {
        const QString text = c < cells.size() ? cells.at(c) : QString();
        if (!text.isEmpty())
            height = std::max(height, fitCell(painter, text, m_widths.at(c), font).height);
    }
    return height + 2 * mm(painter.device(), CellPadding);
}

double GridPageRenderer::headerHeight(QPainter &painter, int pages) const
{
    painter.setFont(m_headerFont);
    double height = 0;
    for (const QString &text : {m_data.headerLeft, m_data.headerCentre, m_data.headerRight}) {
        if (text.isEmpty())
            continue;
        const QString shown = lines(expandMacros(text, pages, pages));
        height = std::max(height, painter.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, shown).height());
    }
    return height > 0 ? height + mm(painter.device(), 2) : 0;
}

void GridPageRenderer::layout(QPainter &painter, const QRectF &area)
{
    // Column widths follow the screen, shrunk together when the page is narrower, and the font
    // shrinks with them so that what fitted on the screen fits on paper.
    const double pixelToDevice = painter.device()->logicalDpiX() / 96.0;
    double total = 0;
    for (const auto &column : m_data.columns)
        total += std::max(1, column.width) * pixelToDevice;
    const double fitScale = total > area.width() ? area.width() / total : 1.0;
    const double scale = std::max(fitScale, SmallestPoints / BasePoints);
    m_font = printFont(BasePoints * scale);

    // No column narrower than its longest word, so that no value has to be broken: a column set
    // narrower on the screen than its codes widens on paper, at the print font when the page has
    // room for that, else only as far as the smallest cell font needs.
    const double pad = mm(painter.device(), CellPadding);
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetricsF plainMetrics(m_font, painter.device());
    const QFontMetricsF boldMetrics(bold, painter.device());
    // The longest word of a text, or its whole width when that is no more than room: the cheap
    // measure answers for most values, which fit their column as they are.
    const auto longestWord = [&](const QString &text, const QFont &font, double room) {
        if (text.isEmpty())
            return 0.0;
        const double whole = (font.bold() ? boldMetrics : plainMetrics).horizontalAdvance(text);
        if (whole <= room && !text.contains(u'\n') && !text.contains(u'\r'))
            return whole;
        painter.setFont(font);
        // Laid out one word to a line, the widest line is the longest piece that cannot be broken.
        return painter.boundingRect(QRectF(0, 0, 1, 1e6), Qt::TextWordWrap, text).width();
    };
    const double narrowest = QFontMetricsF(m_font, painter.device()).horizontalAdvance(QStringLiteral("中"));
    const double smallestRatio = std::min(1.0, SmallestCellPoints / m_font.pointSizeF());
    QList<double> scaled, comfortable, tight;
    for (int c = 0; c < m_data.columns.size(); ++c) {
        scaled.append(std::max(1, m_data.columns.at(c).width) * pixelToDevice * scale);
        const double room = scaled.last() - 2 * pad;
        // A two-level title's upper text spans its neighbours: the column needs room for the lower.
        double word = std::max(narrowest, longestWord(levels(m_data.columns.at(c).title).lower, bold, room));
        for (const QStringList &row : m_data.rows)
            word = std::max(word, longestWord(c < row.size() ? row.at(c) : QString(), m_font, room));
        word = std::max(word, longestWord(c < m_data.footer.size() ? m_data.footer.at(c) : QString(), bold, room));
        const double widest = std::max(area.width(), narrowest + 2 * pad);
        comfortable.append(std::min(std::max(scaled.last(), word + 2 * pad), widest));
        tight.append(std::min(std::max(scaled.last(), std::max(narrowest, word * smallestRatio) + 2 * pad), widest));
    }
    const double comfortableTotal = std::accumulate(comfortable.cbegin(), comfortable.cend(), 0.0);
    m_widths = comfortableTotal <= area.width() ? comfortable : tight;

    // Columns that do not fit across the page go on to the next page width, behind the first
    // column again when there is room for it and one more.
    m_bands.clear();
    Band band;
    double used = 0;
    const double room = area.width() * 1.0001;
    for (int c = 0; c < m_widths.size(); ++c) {
        if (!band.isEmpty() && used + m_widths.at(c) > room) {
            m_bands.append(band);
            band.clear();
            used = 0;
            if (m_widths.at(0) + m_widths.at(c) <= room) {
                band.append(0);
                used = m_widths.at(0);
            }
        }
        used += m_widths.at(c);
        band.append(c);
    }
    m_bands.append(band);

    QStringList uppers, lowers, whole;
    for (const auto &column : m_data.columns) {
        const TitleLevels title = levels(column.title);
        uppers.append(title.upper);
        lowers.append(title.twoLevels ? title.lower : QString());
        whole.append(title.twoLevels ? QString() : title.lower);
    }
    const bool twoLevels = std::any_of(m_data.columns.cbegin(), m_data.columns.cend(),
                                       [](const GridPrintData::Column &c) { return levels(c.title).twoLevels; });
    m_titleTopHeight = twoLevels ? rowHeight(painter, uppers, bold) : 0;
    m_titleHeight = std::max(m_titleTopHeight + (twoLevels ? rowHeight(painter, lowers, bold) : 0), rowHeight(painter, whole, bold));
    m_rowHeights.clear();
    for (const QStringList &row : m_data.rows)
        m_rowHeights.append(rowHeight(painter, row, m_font));
    const bool hasFooter = std::any_of(m_data.footer.cbegin(), m_data.footer.cend(), [](const QString &t) { return !t.isEmpty(); });
    m_footerHeight = hasFooter ? rowHeight(painter, m_data.footer, bold) : 0;
    m_afterHeight = 0;
    if (!m_data.textAfter.isEmpty()) {
        // The signature line keeps the full size: it has the page width to itself.
        painter.setFont(printFont(BasePoints));
        m_afterHeight = painter.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, lines(m_data.textAfter)).height()
            + mm(painter.device(), 2);
    }

    // The header height can depend on the page count only through its digits: lay out twice.
    int pages = 1;
    for (int pass = 0; pass < 2; ++pass) {
        const double bodyTop = headerHeight(painter, std::max(pages, 1));
        const double room = area.height() - bodyTop;
        QList<Page> chunks;
        Page page;
        double used = m_titleHeight;
        for (int r = 0; r < m_rowHeights.size(); ++r) {
            if (used + m_rowHeights.at(r) > room && page.rowCount > 0) {
                chunks.append(page);
                page = Page{r, 0, false, false};
                used = m_titleHeight;
            }
            used += m_rowHeights.at(r);
            ++page.rowCount;
        }
        if (hasFooter) {
            if (used + m_footerHeight > room && page.rowCount > 0) {
                chunks.append(page);
                page = Page{int(m_rowHeights.size()), 0, false, false};
                used = m_titleHeight;
            }
            page.footer = true;
            used += m_footerHeight;
        }
        if (m_afterHeight > 0) {
            if (used + m_afterHeight > room && (page.rowCount > 0 || page.footer)) {
                chunks.append(page);
                page = Page{int(m_rowHeights.size()), 0, false, false};
            }
            page.textAfter = true;
        }
        chunks.append(page);

        // The same rows on every page width, one after the other; the text after the grid once, last.
        m_pages.clear();
        for (const Page &chunk : chunks) {
            for (int b = 0; b < m_bands.size(); ++b) {
                Page physical = chunk;
                physical.band = b;
                physical.textAfter = chunk.textAfter && b == m_bands.size() - 1;
                m_pages.append(physical);
            }
        }
        pages = int(m_pages.size());
    }
}

void GridPageRenderer::paintCell(QPainter &painter, const QRectF &cell, const QString &text, const QFont &font,
                                  Qt::Alignment alignment, bool shaded)
{
    const double pad = mm(painter.device(), CellPadding);
    if (shaded)
        painter.fillRect(cell, QColor(235, 235, 235));
    painter.drawRect(cell);
    if (text.isEmpty())
        return;
    const CellFit fit = fitCell(painter, text, cell.width(), font);
    painter.setFont(fit.font);
    // Fitted above, so nothing needs clipping; a clip could only ever hide part of a value.
    painter.drawText(cell.adjusted(pad, pad, -pad, -pad), int(alignment) | fit.flags | Qt::TextDontClip, text);
}

double GridPageRenderer::paintRow(QPainter &painter, double y, const QStringList &cells, const QFont &font, bool shaded,
                                  const Band &band, double height)
{
    double x = 0;
    for (int c : band) {
        const QString text = c < cells.size() ? cells.at(c) : QString();
        paintCell(painter, QRectF(x, y, m_widths.at(c), height), text, font,
                  shaded ? Qt::AlignCenter : m_data.columns.at(c).alignment, shaded);
        x += m_widths.at(c);
    }
    return height;
}

double GridPageRenderer::paintTitles(QPainter &painter, double y, const Band &band)
{
    QFont bold = m_font;
    bold.setBold(true);
    double x = 0;
    for (int i = 0; i < band.size();) {
        const TitleLevels title = levels(m_data.columns.at(band.at(i)).title);
        if (!title.twoLevels) {
            paintCell(painter, QRectF(x, y, m_widths.at(band.at(i)), m_titleHeight), title.lower, bold, Qt::AlignCenter, true);
            x += m_widths.at(band.at(i));
            ++i;
            continue;
        }
        // The upper text once over the run of neighbours that share it, each lower text below.
        double run = 0;
        for (; i < band.size(); ++i) {
            const TitleLevels next = levels(m_data.columns.at(band.at(i)).title);
            if (!next.twoLevels || next.upper != title.upper)
                break;
            paintCell(painter, QRectF(x + run, y + m_titleTopHeight, m_widths.at(band.at(i)), m_titleHeight - m_titleTopHeight),
                      next.lower, bold, Qt::AlignCenter, true);
            run += m_widths.at(band.at(i));
        }
        paintCell(painter, QRectF(x, y, run, m_titleTopHeight), title.upper, bold, Qt::AlignCenter, true);
        x += run;
    }
    return m_titleHeight;
}

void GridPageRenderer::paintPage(QPainter &painter, const QRectF &area, int index)
{
    const Page &page = m_pages.at(index);
    const Band &band = m_bands.at(page.band);
    const int pages = int(m_pages.size());
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(m_headerFont);
    const QRectF headerArea(area.left(), area.top(), area.width(), area.height());
    painter.drawText(headerArea, Qt::AlignLeft | Qt::AlignTop, lines(expandMacros(m_data.headerLeft, index + 1, pages)));
    painter.drawText(headerArea, Qt::AlignHCenter | Qt::AlignTop, lines(expandMacros(m_data.headerCentre, index + 1, pages)));
    painter.drawText(headerArea, Qt::AlignRight | Qt::AlignTop, lines(expandMacros(m_data.headerRight, index + 1, pages)));

    double y = area.top() + headerHeight(painter, pages);
    QFont bold = m_font;
    bold.setBold(true);
    if (page.rowCount > 0 || page.footer)
        y += paintTitles(painter, y, band);
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r)
        y += paintRow(painter, y, m_data.rows.at(r), m_font, false, band, m_rowHeights.at(r));
    if (page.footer)
        y += paintRow(painter, y, m_data.footer, bold, false, band, m_footerHeight);
    if (page.textAfter) {
        painter.setFont(printFont(BasePoints));
        painter.drawText(QRectF(area.left(), y + mm(painter.device(), 2), area.width(), area.bottom() - y),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines(m_data.textAfter));
    }
}

int GridPageRenderer::render(QPagedPaintDevice *device)
{
    // The print's own paper whatever a print dialog chose meanwhile: the dialog knows no custom
    // landscape-sized sheet and would fall back to its default paper, shrinking the print onto it.
    preparePage(device);
    QPainter painter(device);
    if (!painter.isActive())
        return 0;
    const QRectF area(0, 0, device->width(), device->height());
    layout(painter, area);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        paintPage(painter, area, i);
    }
    painter.end();
    return int(m_pages.size());
}

int GridPageRenderer::writePdf(const GridPrintData &data, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("qinghe"));
    GridPageRenderer renderer(data);
    renderer.preparePage(&writer);
    return renderer.render(&writer);
}
