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

// A run of group values, (空值, 分组值) of summary_totals, lower bound excluded, upper included; an
// unset bound is open. Products are cut by their customer.
struct KeyRange
{
    bool hasLower = false;
    int lowerEmpty = 0;
    QString lowerValue;
    bool hasUpper = false;
    int upperEmpty = 0;
    QString upperValue;
    bool isSet() const { return hasLower || hasUpper; }
};

// A summary read a run of group values at a time, so a grid shows its first rows at once however many
// the whole result has (twenty thousand customers by month, millions of customer and product pairs).
// The sums and, by month, the month columns of the whole result are known from the start. Files
// without the kept totals are read whole in the first run.
class Reader
{
public:
    // firstRun: how many group values the first run takes (0: a size that suits the summary); each
    // later run takes twice as many as the one before, up to a limit, so reading everything takes
    // a handful of statements. progress follows the building of a month table read whole.
    Reader(const QSqlDatabase &db, Group group, const Filter &filter, bool byMonth, int firstRun = 0,
           const std::function<void(qint64, qint64)> &progress = {});

    bool atEnd() const { return m_atEnd; }
    double quantitySum() const { return m_quantitySum; }
    double amountSum() const { return m_amountSum; }
    // By month: the month columns of the whole result.
    const QStringList &months() const { return m_months; }

    QList<PlainRow> nextPlain();
    // By month: the next rows, with months() as their columns.
    MonthCrosstab nextMonths();

private:
    KeyRange nextRange();

    QSqlDatabase m_db;
    Group m_group;
    Filter m_filter;
    bool m_byMonth;
    bool m_inRuns = false;
    int m_run = 0;
    int m_runLimit = 0;
    bool m_atEnd = false;
    bool m_hasLower = false;
    int m_lowerEmpty = 0;
    QString m_lowerValue;
    double m_quantitySum = 0;
    double m_amountSum = 0;
    QStringList m_months;
    Plain m_wholePlain;
    MonthCrosstab m_wholeTable;
};

// One total per group (products: per customer and product name), no date condition; every row.
Plain plain(const QSqlDatabase &db, Group group, const Filter &filter);

// Per group and month, every row. The grouped rows come from one query per run; progress(done,
// total) follows the building of the table.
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
// Limited to a run of group values when range is set.
Statement plainStatement(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range = {});
Statement monthStatement(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range = {});

} // namespace SummaryQuery
