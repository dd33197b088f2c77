/*
 * Handles a sheet of barcode labels laid out as numbered cells, each cell being the five items
 * named by a prefix plus its number. read checks the count and start cell the user typed. prepare
 * loads the template with the product as its only data row and hides every cell outside the chosen
 * run. barcodeProblems checks the rendered barcodes before printing.
 */
#include "report/LabelSheet.h"

#include "report/barcode/BarcodePainter.h"

namespace LabelSheet {

namespace {

const char *const cellPrefixes[] = {"barcode", "sj", "je", "y", "mc"};

QString symbologyName(ReportItem::Symbology symbology)
{
    switch (symbology) {
    case ReportItem::Symbology::Ean13: return QStringLiteral("EAN-13");
    case ReportItem::Symbology::QrCode: return QStringLiteral("QR");
    // Code128, and any other value, fall through to the Code128 name.
    case ReportItem::Symbology::Code128: break;
    }
    return QStringLiteral("Code128");
}

} // namespace

QStringList cellItems(int cell)
{
    QStringList names;
    for (const char *prefix : cellPrefixes)
        names << QLatin1String(prefix) + QString::number(cell);
    return names;
}

QString read(const QString &countText, int firstCell, Request *request)
{
    const QString text = countText.trimmed();
    if (text.isEmpty())
        return emptyCountMessage;
    bool whole = false;
    // Parses in base 10 on the trimmed text, so " 5 " is accepted while "5a" and "0x5" are not.
    const int count = text.toInt(&whole, 10);
    if (!whole || count < 0 || count > cellCount)
        return QStringLiteral("打印条码数量“%1”不对：请输入 0 到 %2 之间的整数。").arg(text).arg(cellCount);
    if (firstCell < 1 || firstCell > cellCount)
        return QStringLiteral("开始位置请输入 1 到 %1 之间的整数。").arg(cellCount);
    // Counts the cells from firstCell to the last one: starting at cell 5 leaves cellCount minus
    // 4.
    const int room = cellCount - firstCell + 1;
    if (count > room)
        return QStringLiteral("从第 %1 个开始，这一页最多还能打印 %2 个条码。").arg(firstCell).arg(room);
    // The request is written only when every check passes; an empty return means success.
    request->count = count;
    request->firstCell = firstCell;
    return {};
}

ReportDocument prepare(const QString &templatePath, const QVariantMap &product, const Request &request)
{
    ReportDocument document = ReportDocument::fromFile(templatePath);
    document.setDataSet(dataSetName, QList<QVariantMap>{product});
    // A count of 0 puts last just before firstCell, so every cell is hidden.
    const int last = request.firstCell + request.count - 1;
    for (int cell = 1; cell <= cellCount; ++cell) {
        if (cell >= request.firstCell && cell <= last)
            continue; // printed as the layout has it
        for (const QString &name : cellItems(cell))
            document.setVisible(name, false);
    }
    return document;
}

QStringList barcodeProblems(const QList<RenderedPage> &pages)
{
    QStringList problems;
    for (const RenderedPage &page : pages) {
        for (const ReportItem &element : page.elements) {
            if (element.kind != ReportItem::Kind::Barcode)
                continue;
            const QString reason = BarcodePainter::check(element.symbology, element.text);
            const QString data = element.text.trimmed();
            if (reason.isEmpty())
                continue;
            // An empty code gets its own message. The same message from several pages or cells is
            // listed only once.
            const QString line = data.isEmpty()
                ? QStringLiteral("该产品没有条码，无法打印 %1 条码。").arg(symbologyName(element.symbology))
                : QStringLiteral("条码“%1”不能打印成 %2（%3）。").arg(data, symbologyName(element.symbology), reason);
            if (!problems.contains(line))
                problems << line;
        }
    }
    return problems;
}

} // namespace LabelSheet
