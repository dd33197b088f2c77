#pragma once

#include "report/ReportDocument.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// One page of barcode labels for one product, laid out by the label page file sptm.fr3: 60 cells,
// cell n made of the objects barcode<n>, sj<n>, je<n>, y<n> and mc<n>, reading the product from the
// data set tmbdst. A half-used sheet is used up by starting at a later cell.
namespace LabelSheet {

inline constexpr int cellCount = 60;
inline const QString fileName = QStringLiteral("sptm.fr3");
inline const QString dataSetName = QStringLiteral("tmbdst");
inline const QString emptyCountMessage = QStringLiteral("请先输入打印条码数量!");

// The objects that make up cell n.
QStringList cellItems(int cell);

struct Request
{
    int count = 0;     // labels to print
    int firstCell = 1; // cells before it stay blank
};

// Reads the count box and the first cell. Returns the message to show when they cannot be used:
// an empty count, a count that is not a whole number 0–60, or more labels than the sheet has
// cells left from the first one.
QString read(const QString &countText, int firstCell, Request *request);

// The label page with the product published as tmbdst, cells firstCell … firstCell+count−1
// printing and every other cell hidden. A page file that cannot be read throws CoreError.
ReportDocument prepare(const QString &templatePath, const QVariantMap &product, const Request &request);

// Why labels of these pages would print without their barcode (data the symbology cannot take),
// one line per different fault; empty when every barcode prints.
QStringList barcodeProblems(const QList<RenderedPage> &pages);

} // namespace LabelSheet
