#pragma once

#include "core/io/SheetExportLayout.h"

#include <QString>

// The texts that frame a statement-style grid print and export: the page header (firm name over
// the title, the filter on the left, dates and pages on the right) and the sign-off after the grid.
// Shared by the customer statement, the summary tables, profit and stock alarm.
namespace StatementTexts {

inline const QString statementTitle = QStringLiteral("对 账 单");

// The firm's name, a line break, then the title.
QString headerCentre(const QString &firmName, const QString &title = statementTitle);
// label + text when the filter text is given (label as "\r\r客户名称:"), else empty.
QString headerLeft(const QString &label, const QString &filterText);
// "\r\r日期 从：… 到：…  第&[Page]页 共&[Pages]页" with both dates, else the pages alone.
QString headerRight(const QString &from, const QString &to);
QString pagesOnly();

// Sign-off form A: the remark (when there is one), then 制表 / 审核 / 客户签章.
QString signOffA(const QString &remark, const QString &preparedBy);
// Sign-off form B: the remark, then 制表人 / 审核人 / 客户回签 (the remark is joined even when empty).
QString signOffB(const QString &remark, const QString &preparedBy);

// A customer's account over the notes a statement covers.
struct AccountTotals
{
    double delivered = 0; // 发货金额: the sum of 总金额
    double received = 0;  // 收款金额: the sum of 本次收款
    double debt() const { return delivered - received; } // 欠款金额
};

// "发货总额:￥… 收款总额:￥… 欠款总额:￥…", each with two decimals.
QString totalsLine(const AccountTotals &totals);
// What a statement's grid print shows after the grid: the totals line, then sign-off form A.
QString statementTextAfter(const AccountTotals &totals, const QString &remark, const QString &preparedBy);

// The statement export: the summary layout with the sums under the quantity (column 8) and amount
// (column 11) columns, the account totals below them, the remark, and the signature line
// (Excel: 制表人 in column 1 and 审核人 in column 5; WPS: one cell ending in 客户回签).
struct StatementExport
{
    QString customer; // the first line's 客户名称 when a customer was given, else empty
    QString fromDate;
    QString toDate;
    double quantitySum = 0;
    double amountSum = 0;
    AccountTotals totals;
    QString remark;     // 对账单备注
    QString preparedBy; // 开单人

    SheetExportLayout layout(bool wps) const;
};

} // namespace StatementTexts
