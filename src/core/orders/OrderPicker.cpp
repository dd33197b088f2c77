/*
 * Lists sales orders or goods receipts that still have open lines, and copies ticked lines into an
 * owner's working rows in cust_sp. A Source names the header and line tables, an optional owner
 * filter column, an optional searched party column, the cust_sp column the copy links through, and
 * the line columns read as 类别 and 产地. ordersStatement and linesStatement build the queries a
 * picker shows. copy first removes the owner's rows that have neither 名称 nor 规格型号, then inserts
 * each ticked open line priced at the chosen level, all in one transaction.
 */
#include "core/orders/OrderPicker.h"

#include "core/common/CoreError.h"
#include "core/common/Rounding.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineArithmetic.h"
#include "core/delivery/QuickInput.h"
#include "core/masterdata/PriceLevels.h"

#include <QSet>

namespace OrderPicker {

namespace {
// A line is open while 数量 minus 送货数量 is above zero, with NULL counted as 0. For example, 10 and 4
// leave 6 open, 10 and 10 are closed, and two NULLs are closed.
const QString openLine = QStringLiteral("COALESCE(l.数量, 0) - COALESCE(l.送货数量, 0) > 0");
}

// Table and column names below come from the two fixed sources, never from typed text.

const Source &Source::salesOrders()
{
    // Built once on first call and shared by const reference.
    static const Source source{QStringLiteral("xdm"),    QStringLiteral("xdd"),  QStringLiteral("客户名称"), QString(),
                               QStringLiteral("订单号"), QStringLiteral("项次"), QStringLiteral("产品料号")};
    return source;
}

const Source &Source::goodsReceipts()
{
    static const Source source{QStringLiteral("cginM"),    QStringLiteral("cginD"), QString(), QStringLiteral("供应商名称"),
                               QStringLiteral("入库单号"), QStringLiteral("类别"),  QStringLiteral("产地")};
    return source;
}

BoundSql ordersStatement(const QString &customerName, const QString &search, const Source &source)
{
    BoundSql statement;
    // A header is listed only when at least one of its lines is still open.
    statement.sql = QStringLiteral("SELECT h.* FROM %1 h WHERE EXISTS (SELECT 1 FROM %2 l WHERE l.订单号 = h.订单号 AND %3)")
                        .arg(source.headerTable, source.lineTable, openLine);
    // Without an owner column, customerName is ignored and every document with an open line is
    // listed.
    if (!source.ownerColumn.isEmpty()) {
        statement.sql += QStringLiteral(" AND h.%1 = :kh").arg(source.ownerColumn);
        statement.bind(QStringLiteral(":kh"), customerName);
    }
    if (!search.isEmpty()) {
        statement.sql += source.searchParty.isEmpty()
                             ? QStringLiteral(" AND h.订单号 LIKE :bh")
                             : QStringLiteral(" AND (h.订单号 LIKE :bh OR h.%1 LIKE :mc)").arg(source.searchParty);
        // The search matches anywhere in the text: "A1" binds "%A1%".
        statement.bind(QStringLiteral(":bh"), u'%' + search + u'%');
        // When a party column is searched, the same pattern is bound a second time under :mc.
        if (!source.searchParty.isEmpty())
            statement.bind(QStringLiteral(":mc"), u'%' + search + u'%');
    }
    statement.orderBy = QStringLiteral("h.订单号, h.ID");
    return statement;
}

BoundSql linesStatement(const QString &orderNumber, const Source &source)
{
    BoundSql statement;
    // 0 AS 选择 supplies an unticked tick column. Every line is listed, closed ones included; copy
    // later skips those that are not open.
    statement.sql = QStringLiteral("SELECT ID, 0 AS 选择, 产品编号, 产品名称, 规格, 颜色, 单位, 数量, 送货数量, 剩余数量, 备注, "
                                   "%1, %2 FROM %3 WHERE 订单号 = :ddh")
                        .arg(source.category, source.origin, source.lineTable);
    statement.bind(QStringLiteral(":ddh"), orderNumber);
    statement.orderBy = QStringLiteral("ID");
    return statement;
}

QList<qint64> linesOf(const QSqlDatabase &db, const QString &orderNumber, const Source &source)
{
    // Returns the IDs of every line of the number in ascending order, open or not.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT ID FROM %1 WHERE 订单号 = :ddh ORDER BY ID").arg(source.lineTable),
                                {{":ddh", orderNumber}});
    QList<qint64> keys;
    while (query.next())
        keys.append(query.value(0).toLongLong());
    return keys;
}

int copy(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QString &levelName, const QString &orderNumber,
         const QList<qint64> &tickedLines, const Source &source)
{
    // An empty level name throws, while a name that PriceLevels does not know returns 0 before
    // anything is deleted.
    if (levelName.isEmpty())
        throw CoreError(QuickInput::priceLevelMissing);
    const std::optional<int> level = PriceLevels::levelOf(PriceLevels::names(db), levelName);
    if (!level)
        return 0;
    const QString price = PriceLevels::priceColumn(*level);
    const QString cost = PriceLevels::costColumn(levelName);

    TransactionGuard guard(db);
    // The delete and the inserts share the guard, so the owner's rows are cleared only if the
    // whole copy commits.
    QSqlQuery remove = Sql::prepare(db, QStringLiteral("DELETE FROM cust_sp WHERE %1 AND 名称 IS NULL AND 规格型号 IS NULL")
                                            .arg(WorkingLines::ownerCondition(owner)));
    WorkingLines::bindOwner(remove, owner);
    Sql::execPrepared(remove);

    // Price and cost columns come from the fixed level table. A code stored with spaces around it
    // (an older file) still finds its product, and the note takes the code the product has.
    QSqlQuery line = Sql::prepare(
        db, QStringLiteral("SELECT l.订单号, TRIM(l.产品编号) AS 产品编号, l.产品名称, l.规格, l.颜色, l.%4 AS 类别, l.%5 AS 产地, "
                           "l.单位, l.备注, COALESCE(l.数量, 0) - COALESCE(l.送货数量, 0) AS 剩余, l.数量 AS 订单数量, "
                           "COALESCE(p.%1, l.单价) AS 售价, p.%2 AS 进价 "
                           "FROM %6 l LEFT JOIN sp p ON p.编号 = (SELECT MIN(s.编号) FROM sp s WHERE s.商品编号 = TRIM(l.产品编号)) "
                           "WHERE l.ID = :id AND l.订单号 = :ddh AND %3")
                .arg(price, cost, openLine, source.category, source.origin, source.lineTable));
    QSqlQuery insert = Sql::prepare(
        db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, desk, %1, 商品编号, 名称, 规格型号, 颜色, 类别, 产地, 单位, 数量, "
                           "售价, 其它3, 金额, 备注, 面积) VALUES (:psid, :kmc, :desk, :ddh, :bh, :mc, :gg, :ys, :lb, :cd, :dw, :sl, "
                           ":sj, :cost, :je, :bz, :mj)")
                .arg(source.linkColumn));
    // Sorting and removing duplicates copies each ticked line once, in ascending ID order.
    QList<qint64> ordered = tickedLines;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    int added = 0;
    for (const qint64 id : std::as_const(ordered)) {
        line.bindValue(QStringLiteral(":id"), id);
        line.bindValue(QStringLiteral(":ddh"), orderNumber);
        Sql::execPrepared(line);
        if (!line.next())
            continue; // another order's tick, or nothing left to deliver
        const QVariantMap row = Sql::rowMap(line);
        // Only the remaining quantity is copied. For example, 数量 10 with 送货数量 4 copies 6, and the
        // full 10 goes into 面积 through 订单数量.
        const double quantity = row.value(QStringLiteral("剩余")).toDouble();
        const QVariant unitPrice = row.value(QStringLiteral("售价"));
        // A NULL 售价 reaches exactAmount as no price rather than as 0.
        const double amount = round2(LineArithmetic::exactAmount(
            unitPrice.isNull() ? std::nullopt : std::optional<double>(unitPrice.toDouble()), quantity, std::nullopt));
        insert.bindValue(QStringLiteral(":psid"), owner.psid);
        insert.bindValue(QStringLiteral(":kmc"), owner.name);
        insert.bindValue(QStringLiteral(":desk"), owner.desk);
        insert.bindValue(QStringLiteral(":ddh"), row.value(QStringLiteral("订单号")));
        insert.bindValue(QStringLiteral(":bh"), row.value(QStringLiteral("产品编号")));
        insert.bindValue(QStringLiteral(":mc"), row.value(QStringLiteral("产品名称")));
        insert.bindValue(QStringLiteral(":gg"), row.value(QStringLiteral("规格")));
        insert.bindValue(QStringLiteral(":ys"), row.value(QStringLiteral("颜色")));
        insert.bindValue(QStringLiteral(":lb"), row.value(QStringLiteral("类别")));
        insert.bindValue(QStringLiteral(":cd"), row.value(QStringLiteral("产地")));
        insert.bindValue(QStringLiteral(":dw"), row.value(QStringLiteral("单位")));
        insert.bindValue(QStringLiteral(":sl"), quantity);
        insert.bindValue(QStringLiteral(":sj"), unitPrice);
        insert.bindValue(QStringLiteral(":cost"), row.value(QStringLiteral("进价")));
        insert.bindValue(QStringLiteral(":je"), amount);
        insert.bindValue(QStringLiteral(":bz"), row.value(QStringLiteral("备注")));
        insert.bindValue(QStringLiteral(":mj"), row.value(QStringLiteral("订单数量")));
        Sql::execPrepared(insert);
        ++added;
    }
    guard.commit();
    // Returns how many rows were inserted; ticks that were skipped are not counted.
    return added;
}

} // namespace OrderPicker
