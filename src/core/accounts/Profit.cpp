/*
 * Builds the profit line list as a BoundSql and sums it, leaving the line list's execution to the
 * caller. lines() turns a ProfitFilter into WHERE parts joined by AND. It binds each parameter in
 * the same step that adds its part, so the SQL text and the bindings stay in step. sums() reuses
 * those bindings, drops the ordering and wraps the same statement in an aggregate. The look-up
 * lists read the distinct non-null values of one shd column for the filter boxes.
 */
#include "core/accounts/Profit.h"

#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"

#include <QSqlQuery>

namespace Profit {

namespace {

// The column name is pasted into the SQL text rather than bound; both callers pass a fixed name.
// NULLs are left out and the engine sorts the list.
QStringList distinctValues(const QSqlDatabase &db, const QString &column)
{
    QStringList list;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT DISTINCT %1 FROM shd WHERE %1 IS NOT NULL ORDER BY %1").arg(column));
    while (query.next())
        list << query.value(0).toString();
    return list;
}

} // namespace

BoundSql lines(const ProfitFilter &filter)
{
    BoundSql statement;
    // A note without a status is neither void nor unprinted.
    QStringList parts{QStringLiteral("COALESCE(shd.状态, '') <> '已作废'"), QStringLiteral("COALESCE(shd.状态, '') <> '未打印'")};
    // Both ends must be given: a single end adds no date condition at all.
    if (!filter.from.isEmpty() && !filter.to.isEmpty()) {
        const QDate first = RegisterQuery::parseDate(filter.from);
        const QDate last = RegisterQuery::parseDate(filter.to);
        // When both ends parse as dates, the range is half-open and ends on the day after the end
        // day. From day D to day E binds :trq as E plus one, so a time late on E still matches.
        // When either end fails to parse, the raw texts are bound and compared inclusively.
        const bool dates = first.isValid() && last.isValid();
        // The end day is counted whole even when 日期2 carries a time.
        parts << (dates ? QStringLiteral("shd.日期2 >= :frq AND shd.日期2 < :trq")
                        : QStringLiteral("shd.日期2 >= :frq AND shd.日期2 <= :trq"));
        statement.bind(QStringLiteral(":frq"), dates ? first.toString(Qt::ISODate) : filter.from);
        statement.bind(QStringLiteral(":trq"), dates ? last.addDays(1).toString(Qt::ISODate) : filter.to);
    }
    // Adds a substring match only for a non-empty text, wrapped in % on both sides, so "ab"
    // matches any value containing ab. An empty text adds neither a condition nor a binding.
    const auto contains = [&](const QString &text, const char *column, const char *param) {
        if (text.isEmpty())
            return;
        parts << QStringLiteral("%1 LIKE %2").arg(QString::fromUtf8(column), QLatin1String(param));
        statement.bind(QLatin1String(param), QLatin1Char('%') + text + QLatin1Char('%'));
    };
    contains(filter.customer, "shd.客户名称", ":skh");
    // The product test is on shdsp, so it also drops notes whose left join found no line: a NULL
    // 名称 never satisfies LIKE.
    contains(filter.product, "shdsp.名称", ":shp");
    contains(filter.vehicle, "shd.送货车牌", ":scp");
    contains(filter.status, "shd.状态", ":szt");
    contains(filter.salesman, "shd.业务员", ":syw");
    // Worked 利润: 数量 2, 售价 10, 折扣 90 and 其它3 7 give a factor of 0.9 and a profit of 2 × (9 − 7) =
    // 4. The 100.0 keeps the division in floating point.
    statement.sql = QStringLiteral(
                        "SELECT shd.日期2, shd.送货单号, shd.客户名称, shd.送货车牌, shd.业务员, shd.状态, shdsp.商品编号, "
                        "shdsp.名称, shdsp.数量, shdsp.其它3 AS 进价, shdsp.售价, shdsp.折扣, "
                        "shdsp.数量 * (shdsp.售价 * COALESCE(shdsp.折扣 / 100.0, 1) - shdsp.其它3) AS 利润 "
                        "FROM shd LEFT JOIN shdsp ON shd.送货单号 = shdsp.送货单号 WHERE %1")
                        .arg(parts.join(QStringLiteral(" AND ")));
    // The ordering is kept apart from sql so that sums() can wrap the statement without it.
    statement.orderBy = QStringLiteral("shd.送货单号, shdsp.spid, shd.客户名称");
    return statement;
}

// Totals cover exactly the rows the list shows because the list statement becomes a subquery; SQL
// SUM skips NULL profits, and when no row comes back both sums stay zero.
Sums sums(const QSqlDatabase &db, const BoundSql &lineList)
{
    BoundSql statement = lineList;
    statement.orderBy.clear();
    // Wraps the unordered sql text, so its named parameters still match the bindings copied with
    // lineList.
    statement.sql = QStringLiteral("SELECT SUM(数量), SUM(利润) FROM (%1) AS listed").arg(lineList.sql);
    QSqlQuery query = RegisterQuery::run(db, statement);
    if (!query.next())
        return {};
    return {Sql::toDouble(query.value(0)), Sql::toDouble(query.value(1))};
}

QStringList vehicles(const QSqlDatabase &db)
{
    return distinctValues(db, QStringLiteral("送货车牌"));
}

QStringList salesmen(const QSqlDatabase &db)
{
    return distinctValues(db, QStringLiteral("业务员"));
}

} // namespace Profit
