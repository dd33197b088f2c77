/*
 * Composes the header, footer and totals texts for statement-style prints, using "\r" as the line
 * break and &[Page] / &[Pages] as the page number and page count fields. headerCentre(),
 * headerLeft() and headerRight() fill the three header zones. The sign-off forms close the footer,
 * and statementTextAfter() chains totalsLine() with signOffA(). StatementExport::layout() starts
 * from the shared summary export layout and adds the account totals and signature cells.
 */
#include "core/accounts/StatementTexts.h"

#include "core/common/MoneyText.h"

namespace StatementTexts {

namespace {
const QString pages = QStringLiteral("第&[Page]页 共&[Pages]页");
}

QString headerCentre(const QString &firmName, const QString &title)
{
    return firmName + QLatin1Char('\r') + title;
}

QString headerLeft(const QString &label, const QString &filterText)
{
    return filterText.isEmpty() ? QString() : label + filterText;
}

QString pagesOnly()
{
    // The two leading breaks put the page text on the header's third line, where headerRight also
    // starts its dates.
    return QStringLiteral("\r\r") + pages;
}

QString headerRight(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return pagesOnly();
    return QStringLiteral("\r\r日期 从：") + from + QStringLiteral(" 到：") + to + QStringLiteral("  ") + pages;
}

QString signOffA(const QString &remark, const QString &preparedBy)
{
    if (!remark.isEmpty())
        return remark + QStringLiteral("\r\r制表: ") + preparedBy + QStringLiteral("                      审核:                    客户签章: ");
    return QStringLiteral("\r\r制表: ") + preparedBy + QStringLiteral("                       审核:                    客户签章: ");
}

QString signOffB(const QString &remark, const QString &preparedBy)
{
    return remark + QStringLiteral("\r\r制表人: ") + preparedBy
           + QStringLiteral("                                          审核人:                                         客户回签: ");
}

QString totalsLine(const AccountTotals &totals)
{
    return QStringLiteral("发货总额:￥") + MoneyText::twoDecimals(totals.delivered) + QStringLiteral(" 收款总额:￥")
           + MoneyText::twoDecimals(totals.received) + QStringLiteral(" 欠款总额:￥") + MoneyText::twoDecimals(totals.debt());
}

// With remark R, the text is the totals, a break, R, two breaks and then 制表…. Without a remark,
// the totals run straight into signOffA's own two breaks.
QString statementTextAfter(const AccountTotals &totals, const QString &remark, const QString &preparedBy)
{
    // With a remark the sign-off starts on its own line below the totals.
    return totalsLine(totals) + (remark.isEmpty() ? QString() : QStringLiteral("\r")) + signOffA(remark, preparedBy);
}

SheetExportLayout StatementExport::layout(bool wps) const
{
    SummaryExportTexts texts;
    texts.title = QStringLiteral("对账单(客户)");
    texts.filterLabel = QStringLiteral("客户:");
    texts.filterValue = customer;
    texts.fromDate = fromDate;
    texts.toDate = toDate;
    texts.quantitySum = quantitySum;
    texts.amountSum = amountSum;
    texts.quantityColumn = 8;
    texts.amountColumn = 11;
    texts.remark = remark;
    texts.preparedBy = preparedBy;
    texts.signatureMiddle = QStringLiteral("                              审核人:                                  ");
    SheetExportLayout sheet = texts.layout(wps);
    // The account totals line goes in the trailing cell at row offset 2, column 1.
    sheet.trailingCells.append({2, 1, totalsLine(totals)});
    // For Excel, whatever the summary layout put at row offset 5 is replaced by two cells: 制表人 in
    // column 1 and 审核人 in column 5. WPS keeps the summary's own row.
    if (!wps) {
        sheet.trailingCells.removeIf([](const SheetExportLayout::TrailingCell &cell) { return cell.rowOffset == 5; });
        sheet.trailingCells.append({5, 1, QStringLiteral("制表人: ") + preparedBy});
        sheet.trailingCells.append({5, 5, QStringLiteral("审核人: ")});
    }
    return sheet;
}

} // namespace StatementTexts
