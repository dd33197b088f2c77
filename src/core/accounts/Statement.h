#pragma once

#include "core/accounts/StatementTexts.h"
#include "core/delivery/BoundSql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The customer statement: every line of every note that is not void, for a period, a customer and
// optionally a product, and the customers' account totals over the same notes' customers.
// Lines and totals leave void notes out alike and cover the same customers: a name picked from the
// list matches whole in both, a typed text matches as part of a name in both.
struct StatementFilter
{
    QString from;            // the range applies only when both ends are given; the end day counts whole
    QString to;
    QString customer;
    bool customerPicked = false;
    QString product;         // 名称, matched with LIKE as given
    QString specification;   // 规格型号, likewise
};

namespace Statement {

struct CustomerTotals
{
    QString customer;
    StatementTexts::AccountTotals totals;
};

struct LineSums
{
    double quantity = 0;
    double amount = 0;
};

struct Contact
{
    QString phone;   // 联系电话
    QString fax;     // 传真
    QString person;  // 联系人
};

// The line list in note order (a note without lines gives one row with empty line columns).
BoundSql lines(const StatementFilter &filter, const QSqlDatabase &db = QSqlDatabase());
// "全部": every line of every note that is not void.
BoundSql allLines();
// One row per customer: 客户名称, 发货金额, 收款金额, 欠款金额, over all dates; void notes left out.
BoundSql totalsStatement(const StatementFilter &filter, const QSqlDatabase &db = QSqlDatabase());
QList<CustomerTotals> totals(const QSqlDatabase &db, const StatementFilter &filter);
// The totals of several customers together (what a statement over a partial name shows).
StatementTexts::AccountTotals combined(const QList<CustomerTotals> &rows);
// The footer sums of 数量 and 金额 over the listed lines, from one aggregate statement.
LineSums lineSums(const QSqlDatabase &db, const BoundSql &lineList);

// The look-up lists: customers of the notes, product names and specifications of the lines.
QStringList customerNames(const QSqlDatabase &db);
QStringList productNames(const QSqlDatabase &db);
QStringList specifications(const QSqlDatabase &db);
// The customer's contact texts for the printed statement; nothing for an unknown name.
std::optional<Contact> contact(const QSqlDatabase &db, const QString &customer);

} // namespace Statement
