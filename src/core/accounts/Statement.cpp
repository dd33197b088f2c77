/*
 * Builds the customer statement's line list and per-customer totals as BoundSql statements, and
 * runs the totals, sums and look-up queries. lines() and totalsStatement() share addCustomer(), so
 * both use the same customer test: a picked name matches whole, and typed text matches as a
 * substring, going through the customerTotals table when ScaleIndexes reports it. With a typed
 * name and a date range, lines() first calls periodIsNarrower() to choose which index leads.
 * totals() runs totalsStatement(), combined() adds up its rows, and lineSums() wraps a line list
 * in an aggregate.
 */
#include "core/accounts/Statement.h"

#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"

#include <QSqlQuery>

namespace Statement {

namespace {

// '' AS 月份 keeps a month column in the list's shape, though it is always empty here.
const QString lineColumns = QStringLiteral(
    "shd.送货单号, shd.客户名称, shd.送货车牌, '' AS 月份, shd.日期2, shd.状态, shd.业务员, shdsp.商品编号, "
    "shdsp.名称, shdsp.规格型号, shdsp.产地, shdsp.单位, shdsp.数量, shdsp.售价, shdsp.金额, shdsp.备注, "
    "shdsp.类别, shdsp.折扣, shdsp.条码, shdsp.散数, shdsp.散数单价, shdsp.其它1, shdsp.其它2, shdsp.其它3, "
    "shdsp.税率, shdsp.含税单价, shdsp.税额, shdsp.单位数量, shdsp.散数单位, shdsp.采购单号, shdsp.订单号, "
    "shdsp.长, shdsp.宽, shdsp.高, shdsp.参数1, shdsp.参数2, shdsp.平方价, shdsp.面积, shdsp.选择, shdsp.颜色");

// A note without a status is not void: it stays in lines and totals alike.
const QString notVoid = QStringLiteral("COALESCE(shd.状态, '') <> '已作废'");

// Turns the text into a LIKE substring pattern; any % or _ the user typed still acts as a
// wildcard.
QString contains(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The customer condition lines and totals share. byDate: the caller reads notes through the date
// index, so the names must not take the index over.
void addCustomer(BoundSql &statement, QStringList &parts, const StatementFilter &filter, const QSqlDatabase &db,
                 bool byDate = false)
{
    // An empty customer adds nothing, so the notes of every customer stay in.
    if (filter.customer.isEmpty())
        return;
    // A picked name is compared whole, with no wildcards, so a name that is part of a longer one
    // matches only itself.
    if (filter.customerPicked) {
        parts << QStringLiteral("shd.客户名称 = :skh");
        statement.bind(QStringLiteral(":skh"), filter.customer);
    } else if (ScaleIndexes::hasCustomerTotals(db)) {
        // Testing the names in use instead of every note lets the index fetch the matching names' notes.
        parts << QStringLiteral("%1shd.客户名称 IN (SELECT 客户名称 FROM %2 WHERE 客户名称 LIKE :skh)")
                     .arg(byDate ? QStringLiteral("+") : QString(), ScaleIndexes::customerTotals);
        // The "+" is added only when the date index should lead; it stops the name column's index
        // from taking over that choice.
        statement.bind(QStringLiteral(":skh"), contains(filter.customer));
    } else {
        parts << QStringLiteral("shd.客户名称 LIKE :skh");
        statement.bind(QStringLiteral(":skh"), contains(filter.customer));
    }
}

// A typed name may match thousands of customers: then the notes of the period are fewer than the
// notes of those customers, and the date index is the shorter way.
bool periodIsNarrower(const QSqlDatabase &db, const QString &customer, const BoundSql &dates)
{
    // Counts the matching customers' notes from their kept 单数 rather than from shd. The sum is 0
    // when no name matches.
    const qint64 customerNotes =
        Sql::scalar(db, QStringLiteral("SELECT COALESCE(SUM(单数), 0) FROM %1 WHERE 客户名称 LIKE :skh").arg(ScaleIndexes::customerTotals),
                    {{":skh", contains(customer)}})
            .toLongLong();
    BoundSql count = dates;
    // The period count stops at customerNotes + 1 rows. With 500 customer notes it reads at most
    // 501 notes of the period, enough to tell whether the period has more without counting all of
    // it.
    count.sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM shd WHERE %1 LIMIT %2) AS period")
                    .arg(dates.sql)
                    .arg(customerNotes + 1);
    QSqlQuery query = RegisterQuery::run(db, count);
    // The date index leads only when the period has no more notes than the customers do, with a
    // tie going to the date index. A query that yields no row counts as not narrower.
    return query.next() && query.value(0).toLongLong() <= customerNotes;
}

// The same date rule as the profit list: nothing unless both ends are given; half-open on the day
// after the end when both parse; the raw texts compared inclusively otherwise.
void addDates(BoundSql &statement, QStringList &parts, const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    const QDate first = RegisterQuery::parseDate(from);
    const QDate last = RegisterQuery::parseDate(to);
    if (first.isValid() && last.isValid()) {
        // The end day is counted whole even when 日期2 carries a time.
        parts << QStringLiteral("shd.日期2 >= :fd AND shd.日期2 < :td");
        statement.bind(QStringLiteral(":fd"), first.toString(Qt::ISODate));
        statement.bind(QStringLiteral(":td"), last.addDays(1).toString(Qt::ISODate));
    } else {
        parts << QStringLiteral("shd.日期2 >= :fd AND shd.日期2 <= :td");
        statement.bind(QStringLiteral(":fd"), from);
        statement.bind(QStringLiteral(":td"), to);
    }
}

QStringList names(const QSqlDatabase &db, const QString &sql)
{
    QStringList list;
    QSqlQuery query = Sql::exec(db, sql);
    while (query.next())
        list << query.value(0).toString();
    return list;
}

} // namespace

BoundSql lines(const StatementFilter &filter, const QSqlDatabase &db)
{
    BoundSql statement;
    QStringList parts{notVoid};
    addDates(statement, parts, filter.from, filter.to);
    bool byDate = false;
    // parts.size() > 1 means addDates added a range. Only typed text against the kept totals
    // offers a choice of index, because only that path builds the IN list over customerTotals.
    if (parts.size() > 1 && !filter.customer.isEmpty() && !filter.customerPicked && ScaleIndexes::hasCustomerTotals(db)) {
        BoundSql period = statement;
        // The date part is reused against shd alone, so its shd. prefixes are stripped; period
        // carries the :fd and :td bindings copied from statement.
        period.sql = QString(parts.last()).replace(QStringLiteral("shd."), QString());
        byDate = periodIsNarrower(db, filter.customer, period);
    }
    addCustomer(statement, parts, filter, db, byDate);
    // Product and specification are bound as given, with no % added, so the user's own wildcards
    // decide whether the match is partial.
    if (!filter.product.isEmpty()) {
        parts << QStringLiteral("shdsp.名称 LIKE :shp");
        statement.bind(QStringLiteral(":shp"), filter.product);
    }
    if (!filter.specification.isEmpty()) {
        parts << QStringLiteral("shdsp.规格型号 LIKE :sgg");
        statement.bind(QStringLiteral(":sgg"), filter.specification);
    }
    statement.sql = QStringLiteral("SELECT %1 FROM shd LEFT JOIN shdsp ON shd.送货单号 = shdsp.送货单号 WHERE %2")
                        .arg(lineColumns, parts.join(QStringLiteral(" AND ")));
    // The ordering is kept apart from sql so that lineSums() can wrap the statement without it.
    statement.orderBy = QStringLiteral("shd.送货单号, shdsp.id, shd.日期2, shd.客户名称");
    return statement;
}

// An empty filter adds no date, customer or product part, so the database argument is never
// consulted and the default one serves.
BoundSql allLines()
{
    return lines(StatementFilter());
}

BoundSql totalsStatement(const StatementFilter &filter, const QSqlDatabase &db)
{
    BoundSql statement;
    statement.orderBy = QStringLiteral("客户名称");
    // This path serves any filter without a picked name, an empty one included, and returns early.
    // A picked name, or a file without kept totals, sums shd below instead.
    if (!filter.customerPicked && ScaleIndexes::hasCustomerTotals(db)) {
        // Many customers: their kept totals less their void notes, instead of summing every note. The
        // void notes come through the status index (the "+" keeps the name index out of it).
        QString names;
        if (!filter.customer.isEmpty()) {
            names = QStringLiteral(" AND +客户名称 LIKE :skv");
            statement.bind(QStringLiteral(":skv"), contains(filter.customer));
            // The same pattern is bound twice because it is tested twice: once in the void
            // subquery and once on t.
            statement.bind(QStringLiteral(":skh"), contains(filter.customer));
        }
        // Worked case: kept totals of 1000 delivered and 600 received over 5 notes, with one void
        // note of 200 delivered and 0 received, give 发货金额 800, 收款金额 600 and 欠款金额 200. A customer
        // whose notes are all void has t.单数 equal to v.单数 and drops out.
        statement.sql = QStringLiteral(
                            "SELECT t.客户名称 AS 客户名称, t.总金额 - COALESCE(v.总金额, 0) AS 发货金额, "
                            "t.本次收款 - COALESCE(v.本次收款, 0) AS 收款金额, "
                            "(t.总金额 - COALESCE(v.总金额, 0)) - (t.本次收款 - COALESCE(v.本次收款, 0)) AS 欠款金额 "
                            "FROM %1 AS t LEFT JOIN (SELECT 客户名称, COALESCE(SUM(总金额), 0) AS 总金额, "
                            "COALESCE(SUM(本次收款), 0) AS 本次收款, COUNT(*) AS 单数 FROM shd WHERE 状态 = '已作废'%2 "
                            "GROUP BY +客户名称) AS v ON v.客户名称 = t.客户名称 "
                            "WHERE t.单数 > COALESCE(v.单数, 0)%3")
                            .arg(ScaleIndexes::customerTotals, names,
                                 names.isEmpty() ? QString() : QStringLiteral(" AND t.客户名称 LIKE :skh"));
        return statement;
    }
    QStringList parts{notVoid};
    // Sums the notes directly: GROUP BY yields no row for a customer whose notes are all void, and
    // rows come ordered by 客户名称 as set above.
    addCustomer(statement, parts, filter, db);
    statement.sql = QStringLiteral(
                        "SELECT shd.客户名称 AS 客户名称, COALESCE(SUM(shd.总金额), 0) AS 发货金额, COALESCE(SUM(shd.本次收款), 0) AS 收款金额, "
                        "COALESCE(SUM(shd.总金额), 0) - COALESCE(SUM(shd.本次收款), 0) AS 欠款金额 "
                        "FROM shd WHERE %1 GROUP BY shd.客户名称")
                        .arg(parts.join(QStringLiteral(" AND ")));
    return statement;
}

QList<CustomerTotals> totals(const QSqlDatabase &db, const StatementFilter &filter)
{
    QList<CustomerTotals> rows;
    QSqlQuery query = RegisterQuery::run(db, totalsStatement(filter, db));
    while (query.next())
        rows.append({query.value(0).toString(), {query.value(1).toDouble(), query.value(2).toDouble()}});
    return rows;
}

// An empty list gives zero totals.
StatementTexts::AccountTotals combined(const QList<CustomerTotals> &rows)
{
    StatementTexts::AccountTotals sum;
    for (const CustomerTotals &row : rows) {
        sum.delivered += row.totals.delivered;
        sum.received += row.totals.received;
    }
    return sum;
}

LineSums lineSums(const QSqlDatabase &db, const BoundSql &lineList)
{
    BoundSql sums = lineList;
    sums.orderBy.clear();
    // Wraps the unordered line sql so the bindings copied with lineList still apply; SUM skips
    // NULL quantities and amounts.
    sums.sql = QStringLiteral("SELECT SUM(数量), SUM(金额) FROM (%1) AS listed").arg(lineList.sql);
    QSqlQuery query = RegisterQuery::run(db, sums);
    if (!query.next())
        return {};
    return {Sql::toDouble(query.value(0)), Sql::toDouble(query.value(1))};
}

QStringList customerNames(const QSqlDatabase &db)
{
    return RegisterQuery::customerNames(db);
}

QStringList productNames(const QSqlDatabase &db)
{
    return names(db, QStringLiteral("SELECT DISTINCT 名称 FROM shdsp WHERE 名称 IS NOT NULL ORDER BY 名称"));
}

QStringList specifications(const QSqlDatabase &db)
{
    return names(db, QStringLiteral("SELECT DISTINCT 规格型号 FROM shdsp WHERE 规格型号 IS NOT NULL ORDER BY 规格型号"));
}

std::optional<Contact> contact(const QSqlDatabase &db, const QString &customer)
{
    // The name matches whole; if several cust rows share it, only the first row returned is used.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 联系电话, 传真, 联系人 FROM cust WHERE 客户名称 = :kh"),
                                {{":kh", customer}});
    if (!query.next())
        return std::nullopt;
    return Contact{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

} // namespace Statement
