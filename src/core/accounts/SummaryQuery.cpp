/*
 * Builds and runs the SQL behind the summary tables. Each query reads either the kept totals, when
 * SummaryTotals::available reports them, or the note headers shd joined with their lines shdsp,
 * skipping void notes. plainStatement and monthStatement only assemble SQL text and bindings; run
 * executes them, and readPlain and readMonths turn the rows into Plain and MonthCrosstab. Reader
 * fixes the grand sums and month columns first, then hands out the result one KeyRange at a time,
 * each found by nextRange in (空值, 分组值) order, the same order every statement sorts and bounds by.
 * plain and byMonth read a Reader until it is at its end.
 */
#include "core/accounts/SummaryQuery.h"

#include "core/db/Sql.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/NoteStatus.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace SummaryQuery {

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Product has no kind of its own and falls to Customer through the default, so product summaries
// are cut into runs and filtered by customer.
SummaryTotals::Kind kindOf(Group group)
{
    switch (group) {
    case Group::Vehicle:
        return SummaryTotals::Kind::Vehicle;
    case Group::Salesman:
        return SummaryTotals::Kind::Salesman;
    default:
        return SummaryTotals::Kind::Customer;
    }
}

QString like(const QString &text)
{
    // Matches the text anywhere in the value, so "ab" becomes "%ab%".
    return u'%' + text + u'%';
}

QString monthLabel(const QDate &date)
{
    // A four-digit year, a slash and a two-digit month; this text sorts in calendar order, which
    // the 月份 >= and <= conditions in monthStatement rely on.
    return date.toString(QStringLiteral("yyyy/MM"));
}

// The group values of a kind containing the text, from the totals (a few thousand rows at most).
QString matchingValues(const QString &parameter)
{
    // parameter is a placeholder name placed in the SQL text, not a value; the kind is always
    // Customer, so this serves customer-name filters.
    return QStringLiteral("(SELECT 分组值 FROM %1 WHERE 分组 = %2 AND 空值 = 0 AND 分组值 LIKE %3)")
        .arg(SummaryTotals::totalTable)
        .arg(int(SummaryTotals::Kind::Customer))
        .arg(parameter);
}

// A date range split into whole months (read from the kept totals) and the days before and after
// them (read from the lines).
struct Split
{
    // firstMonth and lastMonth are set together or not at all.
    QString firstMonth; // empty: no whole month
    QString lastMonth;
    // At most two inclusive day ranges: the tail of the first month and the head of the last.
    QList<std::pair<QDate, QDate>> partial;
};

Split split(const QDate &from, const QDate &to)
{
    Split s;
    // An inverted range yields no months and no partial days.
    if (from > to)
        return s;
    // From the 15th of month 1 to the 10th of month 3: wholeFrom is the 1st of month 2, wholeTo
    // the last day of month 2, so month 2 is whole and the partial ranges are the 15th to the end
    // of month 1 and the 1st to the 10th of month 3.
    const QDate wholeFrom = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate wholeTo = to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    // From the 5th to the 20th of one month, wholeFrom is the 1st of the next month and wholeTo
    // the last day of the previous one, so the whole range becomes partial.
    if (wholeFrom > wholeTo) {
        s.partial.append({from, to});
        return s;
    }
    s.firstMonth = monthLabel(wholeFrom);
    s.lastMonth = monthLabel(wholeTo);
    if (from < wholeFrom)
        s.partial.append({from, wholeFrom.addDays(-1)});
    if (wholeTo < to)
        s.partial.append({wholeTo.addDays(1), to});
    return s;
}

QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// The condition keeping (emptyFlag, value) inside a run; bind gives each value its placeholder.
QString rangeCondition(const KeyRange &range, const QString &emptyFlag, const QString &value,
                       const std::function<QString(const QString &, const QVariant &)> &bind)
{
    // The lower bound is exclusive and the upper inclusive, so consecutive runs whose bounds meet
    // never read a key twice; with neither bound the text is empty, so callers check isSet first.
    QStringList parts;
    if (range.hasLower) {
        parts << QStringLiteral("(%1, %2) > (%3, %4)")
                     .arg(emptyFlag, value, bind(QStringLiteral(":le"), range.lowerEmpty),
                          bind(QStringLiteral(":lv"), range.lowerValue));
    }
    if (range.hasUpper) {
        parts << QStringLiteral("(%1, %2) <= (%3, %4)")
                     .arg(emptyFlag, value, bind(QStringLiteral(":ue"), range.upperEmpty),
                          bind(QStringLiteral(":uv"), range.upperValue));
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

Statement plainStatement(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range)
{
    // Each placeholder appears at most once in these statements, so fixed names such as :p and :pp
    // are enough; bind records the value and returns its name unchanged.
    Statement s;
    const bool kept = SummaryTotals::available(db);
    const auto bind = [&s](const QString &name, const QVariant &value) {
        s.values.append({name, value});
        return name;
    };
    if (!filter.text.isEmpty())
        s.values.append({QStringLiteral(":p"), like(filter.text)});
    if (group == Group::Product) {
        if (!filter.product.isEmpty())
            s.values.append({QStringLiteral(":pp"), like(filter.product)});
        if (kept) {
            // The constant true condition lets every later clause begin with AND.
            QString where = QStringLiteral("1 = 1");
            // Within a run the customers' own names are tested: the run's key range does the seeking.
            if (!filter.text.isEmpty()) {
                where += range.isSet() ? QStringLiteral(" AND 客户空值 = 0 AND 客户名称 LIKE :p")
                                       : QStringLiteral(" AND 客户空值 = 0 AND 客户名称 IN %1").arg(matchingValues(QStringLiteral(":p")));
            }
            if (!filter.product.isEmpty())
                where += QStringLiteral(" AND 名称空值 = 0 AND 名称 LIKE :pp");
            if (range.isSet())
                where += QStringLiteral(" AND ") + rangeCondition(range, QStringLiteral("客户空值"), QStringLiteral("客户名称"), bind);
            // A sum is shown only when its count column (数量个数, 金额个数) totals more than zero;
            // otherwise the CASE yields NULL. The flag columns turn stored keys back into NULL,
            // and the flag-first order matches the order nextRange cuts runs in.
            s.sql = QStringLiteral("SELECT CASE WHEN 客户空值 = 1 THEN NULL ELSE 客户名称 END, CASE WHEN 名称空值 = 1 THEN NULL ELSE 名称 END, "
                                   "CASE WHEN SUM(数量个数) > 0 THEN SUM(数量) END, CASE WHEN SUM(金额个数) > 0 THEN SUM(金额) END "
                                   "FROM %1 WHERE %2 GROUP BY 客户空值, 客户名称, 名称空值, 名称 ORDER BY 客户空值, 客户名称, 名称空值, 名称")
                        .arg(SummaryTotals::productTable, where);
            return s;
        }
        // Without the totals, every note that is not void counts, and the LEFT JOIN keeps a note
        // without lines as a row with a null product and null sums.
        QString where = QStringLiteral("h.状态 <> :void");
        if (!filter.text.isEmpty())
            where += QStringLiteral(" AND h.客户名称 LIKE :p");
        if (!filter.product.isEmpty())
            where += QStringLiteral(" AND l.名称 LIKE :pp");
        s.values.append({QStringLiteral(":void"), NoteStatus::voided});
        // Sorting on IS NULL first puts the null customer and the null product last.
        s.sql = QStringLiteral("SELECT h.客户名称, l.名称, SUM(l.数量), SUM(l.金额) FROM shd h LEFT JOIN shdsp l ON l.送货单号 = h.送货单号 "
                               "WHERE %1 GROUP BY h.客户名称, l.名称 ORDER BY h.客户名称 IS NULL, h.客户名称, l.名称 IS NULL, l.名称")
                    .arg(where);
        return s;
    }
    const SummaryTotals::Kind kind = kindOf(group);
    if (kept) {
        // The totals hold one row per kind and value, so this statement needs no GROUP BY.
        s.values.append({QStringLiteral(":k"), int(kind)});
        QString where = filter.text.isEmpty() ? QString() : QStringLiteral(" AND 空值 = 0 AND 分组值 LIKE :p");
        if (range.isSet())
            where += QStringLiteral(" AND ") + rangeCondition(range, QStringLiteral("空值"), QStringLiteral("分组值"), bind);
        s.sql = QStringLiteral("SELECT CASE WHEN 空值 = 1 THEN NULL ELSE 分组值 END, NULL, CASE WHEN 数量个数 > 0 THEN 数量 END, "
                               "CASE WHEN 金额个数 > 0 THEN 金额 END FROM %1 WHERE 分组 = :k%2 ORDER BY 空值, 分组值")
                    .arg(SummaryTotals::totalTable, where);
        return s;
    }
    const QString column = QStringLiteral("h.") + SummaryTotals::column(kind);
    s.values.append({QStringLiteral(":void"), NoteStatus::voided});
    s.sql = QStringLiteral("SELECT %1, NULL, SUM(l.数量), SUM(l.金额) FROM shd h LEFT JOIN shdsp l ON l.送货单号 = h.送货单号 "
                           "WHERE h.状态 <> :void%2 GROUP BY %1 ORDER BY %1 IS NULL, %1")
                .arg(column, filter.text.isEmpty() ? QString() : QStringLiteral(" AND %1 LIKE :p").arg(column));
    return s;
}

// Joins several sources with UNION ALL: whole months from a totals table and each partial day
// range from the lines. All of them give the same seven columns, which are then summed per key and
// month.
Statement monthStatement(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range)
{
    Statement s;
    const bool kept = SummaryTotals::available(db);
    const bool product = group == Group::Product;
    const SummaryTotals::Kind kind = kindOf(group);
    const QString cellColumns = QStringLiteral("数量, 金额, 数量个数, 金额个数");
    // For products, the name flag and name are renamed to 空值 and 分组值, so the outer query is the
    // same for every group and products are keyed by name.
    const QString keptColumns = product ? QStringLiteral("名称空值 AS 空值, 名称 AS 分组值, 月份, ") + cellColumns
                                        : QStringLiteral("空值, 分组值, 月份, ") + cellColumns;

    Split parts;
    // Without the totals, any date range goes to the lines whole; with them, it is split so that
    // whole months come from the totals.
    if (!kept) {
        if (filter.dated())
            parts.partial.append({filter.from, filter.to});
    } else if (filter.dated()) {
        parts = split(filter.from, filter.to);
    }
    // The totals are read when there are no dates at all, or when the dates cover at least one
    // whole month.
    const bool whole = kept && (!filter.dated() || !parts.firstMonth.isEmpty());
    const bool derivedWithoutDates = !kept && !filter.dated();

    QStringList sources;
    // Each placeholder once: every part binds its own copies.
    const auto bind = [&s](const QString &name, const QVariant &value) {
        // The number of values already bound is added to the name: :p becomes :p3 after three
        // values. This way the same filter in the totals part and in each line part gets its own
        // placeholder.
        const QString unique = QStringLiteral("%1%2").arg(name).arg(s.values.size());
        s.values.append({unique, value});
        return unique;
    };
    if (whole) {
        // Products with a null or empty name are left out, matching the l.名称 <> '' condition on
        // the lines side.
        QString where = product ? QStringLiteral("名称空值 = 0 AND 名称 <> ''")
                                : QStringLiteral("分组 = %1").arg(bind(QStringLiteral(":k"), int(kind)));
        if (!parts.firstMonth.isEmpty()) {
            where += QStringLiteral(" AND 月份 >= %1").arg(bind(QStringLiteral(":mf"), parts.firstMonth));
            where += QStringLiteral(" AND 月份 <= %1").arg(bind(QStringLiteral(":mt"), parts.lastMonth));
        }
        if (!filter.text.isEmpty()) {
            const QString p = bind(QStringLiteral(":p"), like(filter.text));
            // Product totals are keyed by product name, so the customer filter goes through the
            // totals table's customer values.
            if (product)
                where += QStringLiteral(" AND 客户空值 = 0 AND 客户名称 IN %1").arg(matchingValues(p));
            else if (range.isSet())
                where += QStringLiteral(" AND 空值 = 0 AND 分组值 LIKE %1").arg(p);
            else
                where += QStringLiteral(" AND 空值 = 0 AND 分组值 IN (SELECT 分组值 FROM %1 WHERE 分组 = %2 AND 空值 = 0 "
                                        "AND 分组值 LIKE %3)")
                             .arg(SummaryTotals::totalTable, bind(QStringLiteral(":k"), int(kind)), p);
        }
        // Month summaries only run in ranges for customers, so products never get a range
        // condition here.
        if (range.isSet() && !product)
            where += QStringLiteral(" AND ") + rangeCondition(range, QStringLiteral("空值"), QStringLiteral("分组值"), bind);
        if (product && !filter.product.isEmpty())
            where += QStringLiteral(" AND 名称 LIKE %1").arg(bind(QStringLiteral(":pp"), like(filter.product)));
        // Without a customer condition the per-name totals answer for products: a few rows per name.
        const bool byName = product && filter.text.isEmpty();
        // Per-name totals when there is no customer filter, per-customer product totals when there
        // is one, and the month totals for the other groups.
        sources << QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                       .arg(keptColumns,
                            byName ? SummaryTotals::nameTable : product ? SummaryTotals::productTable : SummaryTotals::monthTable,
                            where);
    }
    // The days outside whole months, or everything when the totals are not kept, from the lines.
    QList<std::pair<QDate, QDate>> ranges = parts.partial;
    // An invalid date pair stands for one pass over all lines without dates; the loop adds no date
    // condition for it.
    if (derivedWithoutDates)
        ranges.append({QDate(), QDate()});
    // Numbers the derived tables d0, d1 and so on, because each subquery in the union needs its
    // own alias.
    int n = 0;
    for (const auto &[from, to] : ranges) {
        QStringList conditions;
        if (from.isValid()) {
            conditions << QStringLiteral("h.日期2 >= %1").arg(bind(QStringLiteral(":df"), iso(from)));
            conditions << QStringLiteral("h.日期2 <= %1").arg(bind(QStringLiteral(":dt"), iso(to)));
        }
        if (!filter.text.isEmpty())
            conditions << QStringLiteral("h.%1 LIKE %2").arg(SummaryTotals::column(kind), bind(QStringLiteral(":p"), like(filter.text)));
        // Rebuilds the (空值, 分组值) key from the line column, turning NULL into flag 1 with an empty
        // value, so lines fall into the same runs as the totals rows.
        if (range.isSet() && !product) {
            const QString value = QStringLiteral("h.") + SummaryTotals::column(kind);
            conditions << rangeCondition(range, QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END").arg(value),
                                         QStringLiteral("COALESCE(%1, '')").arg(value), bind);
        }
        if (product) {
            // A NULL name also fails this test, so nameless lines are dropped, as on the totals
            // side.
            conditions << QStringLiteral("l.名称 <> ''");
            if (!filter.product.isEmpty())
                conditions << QStringLiteral("l.名称 LIKE %1").arg(bind(QStringLiteral(":pp"), like(filter.product)));
        }
        const QString condition = conditions.join(QStringLiteral(" AND "));
        sources << (product ? QStringLiteral("SELECT 名称空值 AS 空值, 名称 AS 分组值, 月份, %1 FROM (%2) AS d%3")
                                  .arg(cellColumns, SummaryTotals::derivedProducts(condition, true))
                                  .arg(n)
                            : QStringLiteral("SELECT 空值, 分组值, 月份, %1 FROM (%2) AS d%3")
                                  .arg(cellColumns, SummaryTotals::derivedMonths(kind, condition))
                                  .arg(n));
        ++n;
    }
    // Only reached with the totals present and from after to; the empty select keeps the
    // seven-column shape, so the reader just gets no rows.
    if (sources.isEmpty()) {
        s.sql = QStringLiteral("SELECT NULL, NULL, NULL, 0, 0, 0, 0 WHERE 1 = 0");
        return s;
    }
    // With a customer filter, products come from the per-customer table, where several customers
    // give rows for the same name and month that must still be summed.
    if (sources.size() == 1 && whole && !(product && !filter.text.isEmpty())) {
        // One row per key already, read in key order: no grouping, no sorting.
        s.sql = sources.first() + QStringLiteral(" ORDER BY 空值, 分组值, 月份");
        return s;
    }
    // UNION ALL keeps identical rows from different parts, so whole-month totals and partial-day
    // totals add up instead of collapsing.
    s.sql = QStringLiteral("SELECT 空值, 分组值, 月份, SUM(数量), SUM(金额), SUM(数量个数), SUM(金额个数) FROM (%1) AS c "
                           "GROUP BY 空值, 分组值, 月份 ORDER BY 空值, 分组值, 月份")
                .arg(sources.join(QStringLiteral(" UNION ALL ")));
    return s;
}

namespace {

QSqlQuery run(const QSqlDatabase &db, const Statement &statement)
{
    // Binds every recorded value by its name, then executes the prepared statement.
    QSqlQuery query = Sql::prepare(db, statement.sql);
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    return query;
}

} // namespace

namespace {

Plain readPlain(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range)
{
    Plain result;
    QSqlQuery query = run(db, plainStatement(db, group, filter, range));
    while (query.next()) {
        PlainRow row{query.value(0), query.value(1), query.value(2), query.value(3)};
        // A null sum converts to 0, so rows without a quantity or amount add nothing.
        result.quantitySum += row.quantity.toDouble();
        result.amountSum += row.amount.toDouble();
        result.rows.append(row);
    }
    return result;
}

MonthCrosstab readMonths(const QSqlDatabase &db, Group group, const Filter &filter, const KeyRange &range,
                         const QStringList &columns, const std::function<void(qint64, qint64)> &progress)
{
    QSqlQuery query = run(db, monthStatement(db, group, filter, range));
    MonthCrosstab::Builder table;
    while (query.next()) {
        // Both paths keep a null value apart from an empty one through 空值.
        table.add(query.value(0).toInt() == 1 ? QVariant() : query.value(1), query.value(2).toString(), query.value(3).toDouble(),
                  query.value(4).toDouble(), query.value(5).toLongLong() > 0, query.value(6).toLongLong() > 0);
    }
    // The Reader passes its months so every run has the whole result's columns; the constructor
    // passes none.
    return table.finish(progress, columns);
}

// The two sums of the kept totals matching a condition.
std::pair<double, double> keptSums(const QSqlDatabase &db, const QString &table, const QString &where,
                                   const QList<std::pair<QString, QVariant>> &values)
{
    // COALESCE gives 0 instead of NULL when no row matches; only the placeholders that appear in
    // where are bound.
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT COALESCE(SUM(数量), 0), COALESCE(SUM(金额), 0) FROM %1 WHERE %2")
                                           .arg(table, where));
    for (const auto &[name, value] : values) {
        if (where.contains(name))
            query.bindValue(name, value);
    }
    Sql::execPrepared(query);
    // An aggregate without GROUP BY always returns one row, so next() lands on it.
    query.next();
    return {query.value(0).toDouble(), query.value(1).toDouble()};
}

} // namespace

Reader::Reader(const QSqlDatabase &db, Group group, const Filter &filter, bool byMonth, int firstRun,
               const std::function<void(qint64, qint64)> &progress)
    : m_db(db), m_group(group), m_filter(filter), m_byMonth(byMonth)
{
    const bool kept = SummaryTotals::available(db);
    const bool product = group == Group::Product;
    // By month only the customers are many: vehicles and salesmen are a handful, products a few
    // hundred names, and a typed customer name leaves a few thousand at most.
    m_inRuns = kept && (byMonth ? group == Group::Customer && filter.text.isEmpty() : true);
    if (!m_inRuns) {
        if (byMonth) {
            m_wholeTable = readMonths(db, group, filter, {}, {}, progress);
            m_months = m_wholeTable.months();
            m_quantitySum = m_wholeTable.quantitySum();
            m_amountSum = m_wholeTable.amountSum();
        } else {
            m_wholePlain = readPlain(db, group, filter, {});
            m_quantitySum = m_wholePlain.quantitySum;
            m_amountSum = m_wholePlain.amountSum;
        }
        return;
    }
    // Plain customers start at 500 keys and double per run (500, 1000, 2000, 4000, 8000, then 8000
    // each); products go from 20 up to 2000, month tables from 100 up to 3200. std::max keeps the
    // limit from falling below a larger firstRun.
    m_run = firstRun > 0 ? firstRun : byMonth ? 100 : product ? 20 : 500;
    m_runLimit = std::max(m_run, byMonth ? 3200 : product ? 2000 : 8000);

    const auto p = like(filter.text);
    if (byMonth) {
        // Every note counts once per kind: the same notes split by vehicle, a handful of rows, have
        // the same months and the same sums as the twenty thousand customer rows.
        const MonthCrosstab overview = readMonths(db, Group::Vehicle, {QString(), QString(), filter.from, filter.to}, {}, {}, {});
        m_months = overview.months();
        m_quantitySum = overview.quantitySum();
        m_amountSum = overview.amountSum();
        return;
    }
    std::pair<double, double> sums;
    if (!product) {
        sums = keptSums(db, SummaryTotals::totalTable,
                        filter.text.isEmpty() ? QStringLiteral("分组 = :k") : QStringLiteral("分组 = :k AND 空值 = 0 AND 分组值 LIKE :p"),
                        {{QStringLiteral(":k"), int(kindOf(group))}, {QStringLiteral(":p"), p}});
    } else if (filter.product.isEmpty()) {
        // Every line of a customer has a product row: the customers' totals are the rows' sums.
        sums = keptSums(db, SummaryTotals::totalTable,
                        filter.text.isEmpty() ? QStringLiteral("分组 = :k") : QStringLiteral("分组 = :k AND 空值 = 0 AND 分组值 LIKE :p"),
                        {{QStringLiteral(":k"), int(SummaryTotals::Kind::Customer)}, {QStringLiteral(":p"), p}});
    } else if (filter.text.isEmpty()) {
        // A product filter without a customer filter is answered by the per-name totals alone.
        sums = keptSums(db, SummaryTotals::nameTable, QStringLiteral("名称空值 = 0 AND 名称 LIKE :pp"),
                        {{QStringLiteral(":pp"), like(filter.product)}});
    } else {
        sums = keptSums(db, SummaryTotals::productTable,
                        QStringLiteral("客户空值 = 0 AND 客户名称 IN %1 AND 名称空值 = 0 AND 名称 LIKE :pp").arg(matchingValues(QStringLiteral(":p"))),
                        {{QStringLiteral(":p"), p}, {QStringLiteral(":pp"), like(filter.product)}});
    }
    m_quantitySum = sums.first;
    m_amountSum = sums.second;
}

// Finds the m_run-th key after the current lower bound (OFFSET m_run - 1, LIMIT 1; with a run of
// 500 it picks the 500th key). That key is this run's inclusive upper bound and the next run's
// exclusive lower bound, and the run size then doubles. When no such key exists, the range keeps
// only its lower bound, so it reads every remaining key, and the reader is at its end.
KeyRange Reader::nextRange()
{
    KeyRange range;
    range.hasLower = m_hasLower;
    range.lowerEmpty = m_lowerEmpty;
    range.lowerValue = m_lowerValue;
    // The run ends at the run's last group value of the kind (products: of the customers).
    const SummaryTotals::Kind kind = m_group == Group::Product ? SummaryTotals::Kind::Customer : kindOf(m_group);
    QString where = QStringLiteral("分组 = :k");
    // Uses the same text filter as the statements, so each run counts only keys that can appear in
    // the result.
    if (!m_filter.text.isEmpty())
        where += QStringLiteral(" AND 空值 = 0 AND 分组值 LIKE :p");
    if (m_hasLower)
        where += QStringLiteral(" AND (空值, 分组值) > (:le, :lv)");
    QSqlQuery query = Sql::prepare(m_db, QStringLiteral("SELECT 空值, 分组值 FROM %1 WHERE %2 ORDER BY 空值, 分组值 LIMIT 1 OFFSET :n")
                                             .arg(SummaryTotals::totalTable, where));
    query.bindValue(QStringLiteral(":k"), int(kind));
    if (!m_filter.text.isEmpty())
        query.bindValue(QStringLiteral(":p"), like(m_filter.text));
    if (m_hasLower) {
        query.bindValue(QStringLiteral(":le"), m_lowerEmpty);
        query.bindValue(QStringLiteral(":lv"), m_lowerValue);
    }
    query.bindValue(QStringLiteral(":n"), m_run - 1);
    Sql::execPrepared(query);
    if (query.next()) {
        range.hasUpper = true;
        range.upperEmpty = query.value(0).toInt();
        range.upperValue = query.value(1).toString();
        m_hasLower = true;
        m_lowerEmpty = range.upperEmpty;
        m_lowerValue = range.upperValue;
        m_run = std::min(m_run * 2, m_runLimit);
    } else {
        m_atEnd = true;
    }
    return range;
}

QList<PlainRow> Reader::nextPlain()
{
    if (m_atEnd)
        return {};
    if (!m_inRuns) {
        m_atEnd = true;
        // std::exchange hands the rows over and leaves the held copy empty.
        return std::exchange(m_wholePlain, {}).rows;
    }
    return readPlain(m_db, m_group, m_filter, nextRange()).rows;
}

MonthCrosstab Reader::nextMonths()
{
    // Past the end, an empty table still carries the whole result's month columns.
    if (m_atEnd)
        return MonthCrosstab::Builder().finish({}, m_months);
    if (!m_inRuns) {
        m_atEnd = true;
        return std::exchange(m_wholeTable, {});
    }
    return readMonths(m_db, m_group, m_filter, nextRange(), m_months, {});
}

Plain plain(const QSqlDatabase &db, Group group, const Filter &filter)
{
    Reader reader(db, group, filter, false);
    Plain result;
    // The sums come from the constructor, not from adding up the rows.
    result.quantitySum = reader.quantitySum();
    result.amountSum = reader.amountSum();
    while (!reader.atEnd())
        result.rows += reader.nextPlain();
    return result;
}

MonthCrosstab byMonth(const QSqlDatabase &db, Group group, const Filter &filter,
                      const std::function<void(qint64, qint64)> &progress)
{
    Reader reader(db, group, filter, true, 0, progress);
    // The first table is taken before atEnd is checked, so the result has the month columns even
    // when no rows come.
    MonthCrosstab table = reader.nextMonths();
    while (!reader.atEnd())
        table.append(reader.nextMonths());
    return table;
}

QStringList choices(const QSqlDatabase &db, Group group, bool productNames)
{
    QString sql;
    const bool kept = SummaryTotals::available(db);
    if (productNames) {
        // A name has several rows in the per-name totals, so GROUP BY lists it once.
        sql = kept ? QStringLiteral("SELECT 名称 FROM %1 WHERE 名称空值 = 0 GROUP BY 名称 ORDER BY 名称").arg(SummaryTotals::nameTable)
                   : QStringLiteral("SELECT DISTINCT 名称 FROM shdsp WHERE 名称 IS NOT NULL ORDER BY 名称");
    } else if (kept) {
        // The values of counted notes: a value only void notes bear finds nothing.
        sql = QStringLiteral("SELECT 分组值 FROM %1 WHERE 分组 = %2 AND 空值 = 0 ORDER BY 分组值")
                  .arg(SummaryTotals::totalTable)
                  .arg(int(kindOf(group == Group::Product ? Group::Customer : group)));
    } else {
        // Without the totals, values of void notes are offered as well, since shd is read without
        // a status condition.
        const QString column = SummaryTotals::column(kindOf(group == Group::Product ? Group::Customer : group));
        sql = QStringLiteral("SELECT DISTINCT %1 FROM shd WHERE %1 IS NOT NULL ORDER BY %1").arg(column);
    }
    QStringList values;
    QSqlQuery query = Sql::exec(db, sql);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace SummaryQuery
