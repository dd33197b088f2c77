#pragma once

#include "report/data/DataSet.h"
#include "report/render/RenderedPage.h"
#include "report/template/ReportTemplate.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSqlDatabase>
#include <algorithm>
#include <optional>

// A loaded report ready to be filled and printed. Typical use for a delivery note:
//   auto doc = ReportDocument::fromBbmc(db, formatName);   // nothing: the format has no template
//   doc->setDataSet("xhbdbst", headerRows); doc->setDataSet("sdbst", lineRows);
//   doc->setText("shdno", number); doc->setVisible("memo22", false);
//   ReportPrinter::printDirect(*doc);   // or renderToPdf(path), or render() to show its pages
// Setting an item that the template lacks does nothing and returns false.
class ReportDocument
{
public:
    ReportDocument() = default;
    explicit ReportDocument(const ReportTemplate &report) : m_template(report) {}

    // The first bbmc row of that name (newest first); nothing when there is none or its
    // template is empty. A template that cannot be read throws CoreError.
    static std::optional<ReportDocument> fromBbmc(const QSqlDatabase &db, const QString &name,
                                                  Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
    static ReportDocument fromXml(const QByteArray &xml);
    static ReportDocument fromFile(const QString &path);

    ReportTemplate &reportTemplate() { return m_template; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    void setDataSet(const QString &name, const DataSet &dataSet) { m_dataSets.insert(name, dataSet); }
    void setDataSet(const QString &name, const QList<QVariantMap> &rows) { m_dataSets.insert(name, DataSet(rows)); }
    const QHash<QString, DataSet> &dataSets() const { return m_dataSets; }

    bool hasItem(const QString &name) const { return m_template.findItem(name) != nullptr; }
    ReportItem *item(const QString &name) { return m_template.findItem(name); }
    bool setText(const QString &name, const QString &text);
    bool setVisible(const QString &name, bool visible);
    // The picture from encoded bytes as kept in a blob (PNG, JPEG, BMP …).
    bool setPicture(const QString &name, const QByteArray &encodedImage);
    bool setPicture(const QString &name, const QImage &image);
    // "%2.1n" … "%2.8n": thousands separators and that many decimals.
    bool setNumberFormat(const QString &name, const QString &format);

    QList<RenderedPage> render() const;
    // What a printer gets: every copy the format asks for, one after the other, each with its
    // copy's name in the copy label (存根, 客户, 回单). One copy unless the format says more.
    QList<RenderedPage> renderCopies() const;
    // How many copies one print job makes, and the pages of one of them (0 is the first).
    int copyCount() const { return std::max(1, m_template.print.copies); }
    QList<RenderedPage> renderCopy(int copy) const;
    void renderToPdf(const QString &path) const;

private:
    ReportTemplate m_template;
    QHash<QString, DataSet> m_dataSets;
};
