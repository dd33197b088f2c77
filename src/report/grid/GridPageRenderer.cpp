#include "report/grid/GridPageRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

constexpr double MarginMm = 1.0;
constexpr double CellPadding = 0.6; // mm, inside each cell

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
    : m_data(std::move(data)), m_font(printFont(9)), m_headerFont(printFont(12)) // header 16 px = 12 pt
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
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      m_data.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
}

double GridPageRenderer::rowHeight(QPainter &painter, const QStringList &cells, const QFont &font) const
{
    painter.setFont(font);
    const double pad = mm(painter.device(), CellPadding);
    double height = QFontMetricsF(font, painter.device()).height();
    for (int c = 0; c < m_widths.size(); ++c) {
        const QString text = c < cells.size() ? cells.at(c) : QString();
        if (text.isEmpty())
            continue;
        const QRectF bounds = painter.boundingRect(QRectF(0, 0, std::max(1.0, m_widths.at(c) - 2 * pad), 1e6),
                                                   Qt::TextWordWrap, text);
        height = std::max(height, bounds.height());
    }
    return height + 2 * pad;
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
    // Column widths follow the screen, shrunk together when the page is narrower.
    const double pixelToDevice = painter.device()->logicalDpiX() / 96.0;
    double total = 0;
    for (const auto &column : m_data.columns)
        total += std::max(1, column.width) * pixelToDevice;
    const double scale = total > area.width() ? area.width() / total : 1.0;
    m_widths.clear();
    for (const auto &column : m_data.columns)
        m_widths.append(std::max(1, column.width) * pixelToDevice * scale);

    QStringList titles;
    for (const auto &column : m_data.columns)
        titles.append(column.title);
    QFont bold = m_font;
    bold.setBold(true);
    m_titleHeight = rowHeight(painter, titles, bold);
    m_rowHeights.clear();
    for (const QStringList &row : m_data.rows)
        m_rowHeights.append(rowHeight(painter, row, m_font));
    const bool hasFooter = std::any_of(m_data.footer.cbegin(), m_data.footer.cend(), [](const QString &t) { return !t.isEmpty(); });
    m_footerHeight = hasFooter ? rowHeight(painter, m_data.footer, bold) : 0;
    m_afterHeight = 0;
    if (!m_data.textAfter.isEmpty()) {
        painter.setFont(m_font);
        m_afterHeight = painter.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, lines(m_data.textAfter)).height()
            + mm(painter.device(), 2);
    }

    // The header height can depend on the page count only through its digits: lay out twice.
    int pages = 1;
    for (int pass = 0; pass < 2; ++pass) {
        const double bodyTop = headerHeight(painter, std::max(pages, 1));
        const double room = area.height() - bodyTop;
        m_pages.clear();
        Page page;
        double used = m_titleHeight;
        for (int r = 0; r < m_rowHeights.size(); ++r) {
            if (used + m_rowHeights.at(r) > room && page.rowCount > 0) {
                m_pages.append(page);
                page = Page{r, 0, false, false};
                used = m_titleHeight;
            }
            used += m_rowHeights.at(r);
            ++page.rowCount;
        }
        if (hasFooter) {
            if (used + m_footerHeight > room && page.rowCount > 0) {
                m_pages.append(page);
                page = Page{int(m_rowHeights.size()), 0, false, false};
                used = m_titleHeight;
            }
            page.footer = true;
            used += m_footerHeight;
        }
        if (m_afterHeight > 0) {
            if (used + m_afterHeight > room && (page.rowCount > 0 || page.footer)) {
                m_pages.append(page);
                page = Page{int(m_rowHeights.size()), 0, false, false};
            }
            page.textAfter = true;
        }
        m_pages.append(page);
        pages = int(m_pages.size());
    }
}

double GridPageRenderer::paintRow(QPainter &painter, double y, const QStringList &cells, const QFont &font, bool shaded)
{
    const double height = rowHeight(painter, cells, font);
    const double pad = mm(painter.device(), CellPadding);
    painter.setFont(font);
    double x = 0;
    for (int c = 0; c < m_widths.size(); ++c) {
        const QRectF cell(x, y, m_widths.at(c), height);
        if (shaded)
            painter.fillRect(cell, QColor(235, 235, 235));
        painter.drawRect(cell);
        const Qt::Alignment alignment = shaded ? Qt::AlignCenter : m_data.columns.at(c).alignment;
        painter.drawText(cell.adjusted(pad, pad, -pad, -pad), int(alignment) | Qt::TextWordWrap,
                         c < cells.size() ? cells.at(c) : QString());
        x += m_widths.at(c);
    }
    return height;
}

void GridPageRenderer::paintPage(QPainter &painter, const QRectF &area, int index)
{
    const Page &page = m_pages.at(index);
    const int pages = int(m_pages.size());
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(m_headerFont);
    const QRectF headerArea(area.left(), area.top(), area.width(), area.height());
    painter.drawText(headerArea, Qt::AlignLeft | Qt::AlignTop, lines(expandMacros(m_data.headerLeft, index + 1, pages)));
    painter.drawText(headerArea, Qt::AlignHCenter | Qt::AlignTop, lines(expandMacros(m_data.headerCentre, index + 1, pages)));
    painter.drawText(headerArea, Qt::AlignRight | Qt::AlignTop, lines(expandMacros(m_data.headerRight, index + 1, pages)));

    double y = area.top() + headerHeight(painter, pages);
    QStringList titles;
    for (const auto &column : m_data.columns)
        titles.append(column.title);
    QFont bold = m_font;
    bold.setBold(true);
    if (page.rowCount > 0 || page.footer)
        y += paintRow(painter, y, titles, bold, true);
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r)
        y += paintRow(painter, y, m_data.rows.at(r), m_font, false);
    if (page.footer)
        y += paintRow(painter, y, m_data.footer, bold, false);
    if (page.textAfter) {
        painter.setFont(m_font);
        painter.drawText(QRectF(area.left(), y + mm(painter.device(), 2), area.width(), area.bottom() - y),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines(m_data.textAfter));
    }
}

int GridPageRenderer::render(QPagedPaintDevice *device)
{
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
