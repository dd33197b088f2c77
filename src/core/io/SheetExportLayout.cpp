/*
 * Builds SheetExportLayout values for the screens' exports. titledList starts from plainList and
 * moves the header and data down one row for a title. SummaryExportTexts::layout adds filter and
 * date cells, and trailing sums, remark and signature. The wps flag keeps blanks in titles and
 * writes no file for an empty list.
 */
#include "core/io/SheetExportLayout.h"

#include "core/common/MoneyText.h"
#include "core/io/SheetCell.h"

SheetExportLayout SheetExportLayout::plainList(bool wps)
{
    SheetExportLayout layout;
    layout.headerRow = 1;
    layout.firstDataRow = 2;
    layout.removeBlanksFromTitles = !wps;
    layout.nothingWhenEmpty = wps;
    return layout;
}

SheetExportLayout SheetExportLayout::titledList(const QString &title, bool wps)
{
    SheetExportLayout layout = plainList(wps);
    layout.leadingCells.append({1, 3, title});
    layout.headerRow = 2;
    layout.firstDataRow = 3;
    return layout;
}

SheetExportLayout SummaryExportTexts::layout(bool wps) const
{
    SheetExportLayout layout;
    layout.leadingCells.append({1, 3, title});
    if (!filterValue.isEmpty())
        layout.leadingCells.append({2, 1, (wps ? filterLabel + QLatin1Char(' ') : filterLabel) + filterValue});
    if (!fromDate.isEmpty() && !toDate.isEmpty())
        layout.leadingCells.append({2, wps ? 6 : 7, QStringLiteral("日期 从: ") + fromDate + QStringLiteral("到: ") + toDate});
    layout.headerRow = 3;
    layout.firstDataRow = 4;
    layout.removeBlanksFromTitles = !wps;
    layout.titlesOnlyWithRows = true;
    layout.nothingWhenEmpty = wps;
    // Trailing offsets 1, 3 and 5 count from L, the first row after the data, so the sums come
    // first, then the remark and then the signature line.
    layout.trailingCells.append({1, quantityColumn, QStringLiteral("合计  数量：") + SheetCell::formatSum(quantitySum)});
    // Money to the cent, as the grid's footer shows it; a quantity as the shortest text of its sum.
    layout.trailingCells.append({1, amountColumn, QStringLiteral("金额： ￥") + MoneyText::twoDecimals(amountSum)});
    layout.trailingCells.append({3, 1, remark});
    // The signature line joins the preparer, signatureMiddle and the customer's countersign label
    // in one cell in column 1.
    layout.trailingCells.append({5, 1, QStringLiteral("制表人: ") + preparedBy + signatureMiddle + QStringLiteral("客户回签: ")});
    return layout;
}
