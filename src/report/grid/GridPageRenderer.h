#pragma once

#include "report/grid/GridPrintData.h"

#include <QFont>

class QPagedPaintDevice;
class QPainter;

// Lays a grid print out on pages and paints them: page header (left, centre, right) on every page,
// the column titles repeated on each page, rows as tall as their wrapped text, the footer row after
// the last row, then the text after the grid. Margins 1 mm, print font 宋体.
// Text is never cut: when the columns shrink to fit the page the font shrinks with them (down to a
// readable size); a cell whose longest word still does not fit gets a smaller font of its own, and
// only below that is the word broken across lines. Columns that cannot fit at the smallest font
// spill onto further page widths, printed one after the other for the same rows; each further
// width repeats the first column so that its rows can still be told apart. A title "上|下" prints on
// two levels: 上 once over the neighbouring columns it heads, 下 below it (months over 数量 and 金额).
class GridPageRenderer
{
public:
    explicit GridPageRenderer(GridPrintData data);

    // Sets orientation, A4 and margins on the device; call before painting (QPrinter, QPdfWriter).
    void preparePage(QPagedPaintDevice *device) const;
    // Paints every page on the print's own paper (preparePage first); returns the page count.
    int render(QPagedPaintDevice *device);
    int pageCount() const { return int(m_pages.size()); }

    // Writes the print to a PDF file (tests and "save as PDF").
    static int writePdf(const GridPrintData &data, const QString &path);
    static QString expandMacros(const QString &text, int page, int pages);

private:
    struct Page
    {
        int firstRow = 0;
        int rowCount = 0;
        bool footer = false;
        bool textAfter = false;
        int band = 0; // which page width of columns
    };
    // The columns printed on one page width, in order.
    using Band = QList<int>;
    // How one cell's text is drawn so that all of it shows.
    struct CellFit
    {
        QFont font;
        int flags = 0;
        double height = 0; // of the text, without padding
    };

    void layout(QPainter &painter, const QRectF &area);
    CellFit fitCell(QPainter &painter, const QString &text, double width, const QFont &font) const;
    double rowHeight(QPainter &painter, const QStringList &cells, const QFont &font) const;
    double headerHeight(QPainter &painter, int pages) const;
    void paintPage(QPainter &painter, const QRectF &area, int index);
    double paintRow(QPainter &painter, double y, const QStringList &cells, const QFont &font, bool shaded,
                    const Band &band, double height);
    void paintCell(QPainter &painter, const QRectF &cell, const QString &text, const QFont &font, Qt::Alignment alignment,
                   bool shaded);
    double paintTitles(QPainter &painter, double y, const Band &band);

    GridPrintData m_data;
    QFont m_font;
    QFont m_headerFont;
    QList<double> m_widths; // device units
    QList<Band> m_bands;
    QList<double> m_rowHeights;
    double m_titleHeight = 0;
    double m_titleTopHeight = 0; // the upper level of two-level titles; 0 when there are none
    double m_footerHeight = 0;
    double m_afterHeight = 0;
    QList<Page> m_pages;
};
