#pragma once

#include "core/accounts/MonthCrosstab.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The summary tables: delivered quantity and amount of every note that is not void, per customer,
// vehicle, salesman or (customer and) product, over all time or spread over months. Read from the
// kept totals (SummaryTotals); partial months at the ends of a date range, and files without the
// totals, from the lines.
namespace SummaryQuery {

enum class Group { Customer, Vehicle, Salesman, Product };

struct Filter
{
    QString text;    // part of the group value (products: of the customer name); empty: any
    QString product; // part of the product name; products only
    QDate from;      // both valid: 日期2 within [from, to]; month summaries only
    QDate to;
    bool dated() const { return from.isValid() && to.isValid(); }
};

struct PlainRow
{
    QVariant group;    // the group value; for products the customer name
    QVariant product;  // products only: the product name
    QVariant quantity; // null when no line had one
    QVariant amount;
};

struct Plain
{
    QList<PlainRow> rows;
    double quantitySum = 0;
    double amountSum = 0;
};

// One total per group (products: per customer and product name), no date condition.
Plain plain(const QSqlDatabase &db, Group group, const Filter &filter);

// Per group and month. The grouped rows come from one query; progress(done, total) follows the
// building of the table.
MonthCrosstab byMonth(const QSqlDatabase &db, Group group, const Filter &filter,
                      const std::function<void(qint64, qint64)> &progress = {});

// The values offered by a filter's drop-down, in order: the group's values (customers, vehicles,
// salesmen) or, with productNames, the product names of the delivered lines.
QStringList choices(const QSqlDatabase &db, Group group, bool productNames = false);

// The SQL a summary runs, with its bindings, for plan checks.
struct Statement
{
    QString sql;
    QList<std::pair<QString, QVariant>> values;
};
Statement plainStatement(const QSqlDatabase &db, Group group, const Filter &filter);
Statement monthStatement(const QSqlDatabase &db, Group group, const Filter &filter);

} // namespace SummaryQuery
