/*
 * Renders in two passes. Layout first decides, without evaluating anything, which band prints on
 * which page, at what height and for which data row. Only then is the page count known, so render
 * parses each item's text and evaluates it through Context, whose position is set for every
 * placement before that band's items are filled in.
 */
#include "report/render/Renderer.h"

#include "core/common/CoreError.h"
#include "report/render/Expression.h"

#include <QStringList>

// Only Text and Barcode items carry evaluated text, so pictures, lines and rectangles are left
// out.
QStringList RenderedPage::texts() const
{
    QStringList list;
    for (const ReportItem &element : elements) {
        if (element.kind == ReportItem::Kind::Text || element.kind == ReportItem::Kind::Barcode)
            list << element.text;
    }
    return list;
}

namespace Renderer {

namespace {

// One band printed at a place: which band, where, and for which row of its data set.
struct Placement
{
    int band = 0;
    double top = 0;
    // -1 means the band is printed for no particular row.
    qsizetype row = -1;
};

class Layout
{
public:
    Layout(const ReportTemplate &report, const QHash<QString, DataSet> &dataSets)
        : m_report(report), m_dataSets(dataSets)
    {
    }

    // Bands print in this order: report title on page one, page headers, each MasterData band in
    // template order for every row, Summary bands, and page footers on each page. Footer space is
    // reserved at the bottom: on 297 mm paper with a 10 mm bottom margin and 15 mm of footers, the
    // body must end by 272 mm.
    QList<QList<Placement>> run()
    {
        const PageSetup &page = m_report.page;
        m_top = page.marginTop;
        double footers = 0;
        for (const ReportBand &band : m_report.bands) {
            if (band.type == ReportBand::Type::PageFooter)
                footers += band.height;
        }
        m_footerTop = page.paperSize().height() - page.marginBottom - footers;

        startPage(true);
        for (int i = 0; i < m_report.bands.size(); ++i) {
            const ReportBand &band = m_report.bands.at(i);
            if (band.type != ReportBand::Type::MasterData)
                continue;
            if (band.dataSet.isEmpty()) {
                place(i, -1);
                continue;
            }
            const qsizetype rows = m_dataSets.value(band.dataSet).rowCount();
            for (qsizetype row = 0; row < rows; ++row)
                place(i, row);
        }
        for (int i = 0; i < m_report.bands.size(); ++i) {
            if (m_report.bands.at(i).type == ReportBand::Type::Summary)
                place(i, -1);
        }
        finishPage();
        return m_pages;
    }

private:
    // Headers and footers are stacked in template order with no overflow check.
    void placeAll(ReportBand::Type type)
    {
        for (int i = 0; i < m_report.bands.size(); ++i) {
            const ReportBand &band = m_report.bands.at(i);
            if (band.type == type) {
                m_current.append({i, m_y, -1});
                m_y += band.height;
            }
        }
    }

    // m_pages counts finished pages, so the throw comes when a page would be started after
    // maxPages are already done.
    void startPage(bool first)
    {
        if (m_pages.size() >= maxPages)
            throw CoreError(QStringLiteral("报表超过 %1 页，已停止。").arg(maxPages));
        m_y = m_top;
        if (first)
            placeAll(ReportBand::Type::ReportTitle);
        placeAll(ReportBand::Type::PageHeader);
        // Recorded so place can tell an empty body from a partly filled one.
        m_bodyTop = m_y;
    }

    // Footers always start at the fixed m_footerTop, however little of the body was used.
    void finishPage()
    {
        m_y = m_footerTop;
        placeAll(ReportBand::Type::PageFooter);
        m_pages.append(m_current);
        m_current.clear();
    }

    // A band that does not fit goes to a new page; one taller than an empty page prints anyway.
    void place(int band, qsizetype row)
    {
        const double height = m_report.bands.at(band).height;
        // With m_y at 260 and m_footerTop at 272, a 15 mm band ends at 275 and moves to a new
        // page. On an empty body it prints anyway, which keeps an oversized band from starting
        // pages forever; the 1e-6 allows for rounding in summed heights.
        if (m_y + height > m_footerTop + 1e-6 && m_y > m_bodyTop + 1e-6) {
            finishPage();
            startPage(false);
        }
        m_current.append({band, m_y, row});
        m_y += height;
    }

    const ReportTemplate &m_report;
    const QHash<QString, DataSet> &m_dataSets;
    QList<QList<Placement>> m_pages;
    QList<Placement> m_current;
    double m_top = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_footerTop = 0;
};

class Context : public ExpressionContext
{
public:
    Context(const QHash<QString, DataSet> &dataSets, int totalPages)
        : m_dataSets(dataSets), m_totalPages(totalPages)
    {
    }

    void setPosition(int page, const QString &dataSet, qsizetype row)
    {
        m_page = page;
        m_dataSet = dataSet;
        m_row = row;
    }

    QVariant field(const QString &dataSet, const QString &field) const override
    {
        const auto it = m_dataSets.constFind(dataSet);
        if (it == m_dataSets.constEnd())
            return {};
        // A band's own data set is read at its placement row; other data sets, and bands without a
        // row, use DataSet::currentValue. The names must match exactly.
        if (m_row >= 0 && dataSet == m_dataSet)
            return it->value(m_row, field);
        return it->currentValue(field);
    }
    double sum(const QString &dataSet, const QString &field) const override
    {
        // Sums over the whole data set, not just the rows on the current page.
        return m_dataSets.value(dataSet).sum(field);
    }
    int count(const QString &dataSet) const override { return int(m_dataSets.value(dataSet).rowCount()); }
    int page() const override { return m_page; }
    int totalPages() const override { return m_totalPages; }
    int line() const override { return m_row >= 0 ? int(m_row) + 1 : 0; }

private:
    const QHash<QString, DataSet> &m_dataSets;
    int m_totalPages = 0;
    int m_page = 0;
    QString m_dataSet;
    qsizetype m_row = -1;
};

} // namespace

QList<RenderedPage> render(const ReportTemplate &report, const QHash<QString, DataSet> &dataSets)
{
    const QList<QList<Placement>> layout = Layout(report, dataSets).run();

    // Parse each item's text once; the same item prints on many rows and pages.
    QList<QList<TextExpression>> expressions;
    // Entries stay parallel to band.items, with empty expressions for items that are not
    // evaluated, so expressions.at(band).at(i) always matches its item. A parse error throws here,
    // after layout and before any page is built.
    for (const ReportBand &band : report.bands) {
        QList<TextExpression> parsed;
        for (const ReportItem &item : band.items) {
            const bool evaluated = item.visible
                && (item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Barcode);
            parsed.append(evaluated ? TextExpression::parse(item.text) : TextExpression());
        }
        expressions.append(parsed);
    }

    // The total is the number of pages the layout produced.
    Context context(dataSets, int(layout.size()));
    QList<RenderedPage> pages;
    // Item positions are relative to their band: x is shifted by the left margin, and y by the
    // placement's top, which already includes the top margin.
    const double left = report.page.marginLeft;
    for (int p = 0; p < layout.size(); ++p) {
        RenderedPage page;
        page.paperSize = report.page.paperSize();
        for (const Placement &placement : layout.at(p)) {
            const ReportBand &band = report.bands.at(placement.band);
            // Page numbers start at 1.
            context.setPosition(p + 1, band.dataSet, placement.row);
            for (int i = 0; i < band.items.size(); ++i) {
                const ReportItem &item = band.items.at(i);
                if (!item.visible)
                    continue;
                ReportItem element = item;
                element.x += left;
                element.y += placement.top;
                if (item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Barcode)
                    element.text = expressions.at(placement.band).at(i).evaluate(context, item.numberFormat);
                page.elements.append(element);
            }
        }
        pages.append(page);
    }
    return pages;
}

} // namespace Renderer
