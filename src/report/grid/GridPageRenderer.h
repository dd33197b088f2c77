#pragma once

#include "report/grid/GridPrintData.h"

#include <QFont>

class QPagedPaintDevice;
class QPainter;

// Lays a grid print out on pages and paints them: page header (left, centre, right) on every page,
// the column titles repeated on each page, rows as tall as their wrapped text, the footer row after
// the last row, then the text after the grid. Margins 1 mm, print font 宋体.
class GridPageRenderer
{
public:
    explicit GridPageRenderer(GridPrintData data);

    // Sets orientation, A4 and margins on the device; call before painting (QPrinter, QPdfWriter).
    void preparePage(QPagedPaintDevice *device) const;
    // Paints every page; returns the page count.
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
    };

    void layout(QPainter &painter, const QRectF &area);
    double rowHeight(QPainter &painter, const QStringList &cells, const QFont &font) const;
    double headerHeight(QPainter &painter, int pages) const;
    void paintPage(QPainter &painter, const QRectF &area, int index);
    double paintRow(QPainter &painter, double y, const QStringList &cells, const QFont &font, bool shaded);

    GridPrintData m_data;
    QFont m_font;
    QFont m_headerFont;
    QList<double> m_widths; // device units
    QList<double> m_rowHeights;
    double m_titleHeight = 0;
    double m_footerHeight = 0;
    double m_afterHeight = 0;
    QList<Page> m_pages;
};
