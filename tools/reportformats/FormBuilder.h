/*
 * Accumulates a ReportTemplate in code. The constructor sets the title and page, band() appends a
 * band, and every item call appends an item to the band added most recently. band() must therefore
 * be called before any item. Items take the given name, or a generated "Memo" or "Line" name from
 * one counter shared across all bands. Each call returns a reference into a QList; a later append
 * may reallocate that list, so set a returned item's fields before adding more.
 */
#pragma once

#include "report/template/ReportTemplate.h"

// Builds the shipped templates in code, so their layout stays readable and easy to change.
class FormBuilder
{
public:
    FormBuilder(const QString &title, double width, double height, double left, double top, double right,
                double bottom, bool landscape = false)
    {
        m_report.title = title;
        m_report.page = PageSetup{width, height, landscape, left, top, right, bottom};
    }

    ReportTemplate result() const { return m_report; }
    // Callers measure all x offsets and column shares against this width.
    double width() const { return m_report.page.printableWidth(); }

    ReportBand &band(ReportBand::Type type, const QString &name, double height, const QString &dataSet = {})
    {
        ReportBand b;
        b.type = type;
        b.name = name;
        b.height = height;
        b.dataSet = dataSet;
        m_report.bands.append(b);
        return m_report.bands.last();
    }

    ReportItem &text(const QString &name, double x, double y, double w, double h, const QString &content,
                     double size = 9, ReportItem::HAlign align = ReportItem::HAlign::Left)
    {
        ReportItem item;
        // An empty name gets a generated one. For example, a first text call yields Memo1, and a
        // following line() yields Line2, because both use the same counter.
        item.name = name.isEmpty() ? nextName(QStringLiteral("Memo")) : name;
        item.x = x;
        item.y = y;
        item.width = w;
        item.height = h;
        item.text = content;
        item.fontSize = size;
        item.hAlign = align;
        return add(item);
    }

    ReportItem &cell(const QString &name, double x, double y, double w, double h, const QString &content, double size,
                     ReportItem::HAlign align, const QString &format = {})
    {
        // A cell is a text item framed on all four sides, with an optional number format.
        ReportItem &item = text(name, x, y, w, h, content, size, align);
        item.frameSides = ReportItem::FrameAll;
        item.numberFormat = format;
        return item;
    }

    ReportItem &picture(const QString &name, double x, double y, double w, double h)
    {
        ReportItem item;
        item.kind = ReportItem::Kind::Picture;
        item.name = name;
        item.x = x;
        item.y = y;
        item.width = w;
        item.height = h;
        return add(item);
    }

    ReportItem &barcode(const QString &name, double x, double y, double w, double h, const QString &content,
                        ReportItem::Symbology symbology = ReportItem::Symbology::Code128, bool showText = false)
    {
        ReportItem item;
        item.kind = ReportItem::Kind::Barcode;
        item.name = name;
        item.x = x;
        item.y = y;
        item.width = w;
        item.height = h;
        item.text = content;
        item.symbology = symbology;
        item.showBarcodeText = showText;
        // The barcode caption font is fixed at 7, whatever the surrounding fonts are.
        item.fontSize = 7;
        return add(item);
    }

    ReportItem &line(double x, double y, double w, double h, double width = 0.3)
    {
        ReportItem item;
        item.kind = ReportItem::Kind::Line;
        item.name = nextName(QStringLiteral("Line"));
        item.x = x;
        item.y = y;
        item.width = w;
        item.height = h;
        item.lineWidth = width;
        return add(item);
    }

private:
    ReportItem &add(const ReportItem &item)
    {
        // This requires at least one band; bands.last() on an empty list is not allowed.
        m_report.bands.last().items.append(item);
        return m_report.bands.last().items.last();
    }

    // Pre-increment makes the first generated name end in 1.
    QString nextName(const QString &prefix) { return prefix + QString::number(++m_counter); }

    ReportTemplate m_report;
    int m_counter = 0;
};
