/*
 * Reads and edits the rows of cust_sp that make up a note still being written, each query limited
 * to one Owner by the condition from ownerCondition and the values from bindOwner. setValue and
 * changePriceLevel run inside a TransactionGuard. Each writes the edited column, re-reads the row
 * where recomputation is needed, lets LineArithmetic derive the dependent figures, writes all
 * seven value columns back and commits. valuesOf and writeValues convert between a row and
 * LineValues, mapping SQL NULL to an empty optional and back. takeOverUnowned gives rows with an
 * empty desk to the desk that calls it.
 */
#include "core/delivery/WorkingLines.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineColumns.h"
#include "core/masterdata/PriceLevels.h"

#include <QSqlRecord>

namespace WorkingLines {

namespace {

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

QVariant toVariant(const std::optional<double> &value)
{
    // An empty optional is written as a typed double NULL, so the column is cleared rather than
    // set to 0.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QSqlRecord readLine(const QSqlDatabase &db, const QVariant &lineId)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM cust_sp WHERE id = :id"), {{":id", lineId}});
    // Thrown when no row has this id, before the caller writes anything that depends on the row.
    if (!query.next())
        throw CoreError(QStringLiteral("送货清单中找不到这一行，可能已被删除。"));
    return query.record();
}

void writeValues(const QSqlDatabase &db, const QVariant &lineId, const LineValues &line)
{
    // All seven value columns go out in one statement, so a recomputed line is stored whole;
    // quantity binds as :sl and tax rate as :sl2.
    Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 数量 = :sl, 售价 = :sj, 折扣 = :zk, 金额 = :je, 税率 = :sl2, "
                                 "含税单价 = :hs, 税额 = :se WHERE id = :id"),
              {{":sl", toVariant(line.quantity)},
               {":sj", toVariant(line.price)},
               {":zk", toVariant(line.discount)},
               {":je", toVariant(line.amount)},
               {":sl2", toVariant(line.taxRate)},
               {":hs", toVariant(line.taxInclusivePrice)},
               {":se", toVariant(line.taxAmount)},
               {":id", lineId}});
}

const QStringList &writableColumns()
{
    // Built once on first use; setValue pastes the column name into its SQL, so this list is the
    // only check on which names can reach it.
    static const QStringList columns = LineColumns::valueNames() << QStringLiteral("选择") << QStringLiteral("客户名称");
    return columns;
}

} // namespace

QString ownerCondition(const Owner &owner)
{
    // Without a psid only name and desk must match. With one, a row whose psid is NULL still
    // matches, but a row carrying a different psid does not. The placeholders must match those
    // bound in bindOwner.
    return owner.psid.isNull() ? QStringLiteral("客户名称 = :kmc AND desk = :kdesk")
                               : QStringLiteral("客户名称 = :kmc AND desk = :kdesk AND (psid IS NULL OR psid = :kpsid)");
}

void bindOwner(QSqlQuery &query, const Owner &owner)
{
    query.bindValue(QStringLiteral(":kmc"), owner.name);
    query.bindValue(QStringLiteral(":kdesk"), owner.desk);
    // :kpsid is bound only when ownerCondition put it into the SQL.
    if (!owner.psid.isNull())
        query.bindValue(QStringLiteral(":kpsid"), owner.psid);
}

QList<QVariantMap> load(const QSqlDatabase &db, const Owner &owner, bool onlyWithQuantity)
{
    // The filter follows the owner condition, giving for example "... AND desk = :kdesk AND 数量 >
    // 0".
    const QString filter = onlyWithQuantity ? QStringLiteral(" AND 数量 > 0") : QString();
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT * FROM cust_sp WHERE %1%2 ORDER BY id").arg(ownerCondition(owner), filter));
    bindOwner(query, owner);
    Sql::execPrepared(query);
    return Sql::rowMaps(query);
}

int count(const QSqlDatabase &db, const Owner &owner, bool onlyWithQuantity)
{
    const QString filter = onlyWithQuantity ? QStringLiteral(" AND 数量 > 0") : QString();
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE %1%2").arg(ownerCondition(owner), filter));
    bindOwner(query, owner);
    Sql::execPrepared(query);
    return query.next() ? query.value(0).toInt() : 0;
}

double total(const QSqlDatabase &db, const Owner &owner)
{
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT SUM(金额) FROM cust_sp WHERE %1").arg(ownerCondition(owner)));
    bindOwner(query, owner);
    Sql::execPrepared(query);
    return query.next() ? Sql::toDouble(query.value(0)) : 0.0;
}

LineValues valuesOf(const QSqlRecord &record)
{
    LineValues line;
    line.quantity = optionalNumber(record.value(QStringLiteral("数量")));
    line.price = optionalNumber(record.value(QStringLiteral("售价")));
    line.discount = optionalNumber(record.value(QStringLiteral("折扣")));
    line.amount = optionalNumber(record.value(QStringLiteral("金额")));
    line.taxRate = optionalNumber(record.value(QStringLiteral("税率")));
    line.taxInclusivePrice = optionalNumber(record.value(QStringLiteral("含税单价")));
    line.taxAmount = optionalNumber(record.value(QStringLiteral("税额")));
    return line;
}

QVariant appendBlank(const QSqlDatabase &db, const Owner &owner)
{
    // Only the owner columns are set; every value column of the new row starts as NULL. The
    // returned id is whatever the driver reports for the insert.
    QSqlQuery query = Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (客户名称, psid, desk) VALUES (:kmc, :psid, :desk)"),
                                {{":kmc", owner.name}, {":psid", owner.psid}, {":desk", owner.desk}});
    return query.lastInsertId();
}

void setValue(const QSqlDatabase &db, const QVariant &lineId, const QString &column, const QVariant &value)
{
    // An unknown column is refused before a transaction is opened.
    if (!writableColumns().contains(column))
        throw CoreError(QStringLiteral("送货清单没有可修改的列“%1”。").arg(column));
    // commit is reached only after the update and any recomputation, so an exception in between
    // leaves the edit uncommitted.
    TransactionGuard guard(db);
    // The column name comes from the fixed list above, never from typed text.
    Sql::exec(db, QStringLiteral("UPDATE cust_sp SET %1 = :v WHERE id = :id").arg(column),
              {{":v", value}, {":id", lineId}});
    const LineArithmetic::Trigger trigger = LineArithmetic::triggerOf(column);
    if (trigger != LineArithmetic::Trigger::None) {
        // The row is read back after the update, so the LineValues passed to apply already hold
        // the new value.
        LineValues line = valuesOf(readLine(db, lineId));
        LineArithmetic::apply(line, trigger);
        writeValues(db, lineId, line);
    }
    guard.commit();
}

void changePriceLevel(const QSqlDatabase &db, const QVariant &lineId, const QString &levelName)
{
    TransactionGuard guard(db);
    // The line is read first for its 商品编号; a missing line throws before the level is written.
    const QSqlRecord record = readLine(db, lineId);
    Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 其它1 = :lvl WHERE id = :id"),
              {{":lvl", levelName.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(levelName)}, {":id", lineId}});
    // The first product by 编号 with that code is used. With no product, only 其它1 changes.
    QSqlQuery product = Sql::exec(db, QStringLiteral("SELECT * FROM sp WHERE 商品编号 = :bh ORDER BY 编号 LIMIT 1"),
                                  {{":bh", record.value(QStringLiteral("商品编号"))}});
    if (product.next()) {
        LineValues line = valuesOf(record);
        // A name that is not a known level leaves the price as it was, but the amount is still
        // recomputed from the line.
        const std::optional<int> level = PriceLevels::levelOf(PriceLevels::names(db), levelName);
        if (level)
            line.price = optionalNumber(product.value(PriceLevels::priceColumn(*level)));
        line.amount = LineArithmetic::amount(line);
        writeValues(db, lineId, line);
        // The cost column is chosen from the level name and stored in 其它3.
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 其它3 = :cost WHERE id = :id"),
                  {{":cost", product.value(PriceLevels::costColumn(levelName))}, {":id", lineId}});
    }
    guard.commit();
}

void remove(const QSqlDatabase &db, const QVariant &lineId)
{
    // Deletes by id alone, whatever owner the row has.
    Sql::exec(db, QStringLiteral("DELETE FROM cust_sp WHERE id = :id"), {{":id", lineId}});
}

void removeAll(const QSqlDatabase &db, const Owner &owner)
{
    QSqlQuery query = Sql::prepare(db, QStringLiteral("DELETE FROM cust_sp WHERE %1").arg(ownerCondition(owner)));
    bindOwner(query, owner);
    Sql::execPrepared(query);
}

void takeOverUnowned(const QSqlDatabase &db, const QString &desk)
{
    // An empty key would only rewrite empty desks as empty, so the update is skipped.
    if (desk.isEmpty())
        return;
    Sql::exec(db, QStringLiteral("UPDATE cust_sp SET desk = :desk WHERE desk = ''"), {{":desk", desk}});
}

} // namespace WorkingLines
