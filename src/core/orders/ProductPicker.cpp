/*
 * Lists products priced at a chosen level and copies the clerk's picks into the customer's working
 * lines (cust_sp) or into a sales order or goods receipt. A level name is resolved against the
 * configured levels first: an empty name throws and an unknown one yields nothing. The same search
 * condition feeds both the grid statement and the 全选 key list, and rows() re-reads each picked
 * product so copy works from current data. copy checks the target, removes blank lines and writes
 * the picks inside one TransactionGuard, filling entry lines through fillEntryLine.
 */
#include "core/orders/ProductPicker.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/QuickInput.h"
#include "core/masterdata/PriceLevels.h"
#include "core/orders/Documents.h"

#include <algorithm>

namespace ProductPicker {

namespace {

// Position i in this list gives the placeholder :fi in searchCondition.
const QStringList &searchColumns()
{
    static const QStringList list{QStringLiteral("类别"), QStringLiteral("商品编号"), QStringLiteral("名称"),
                                  QStringLiteral("规格型号")};
    return list;
}

QString searchCondition(BoundSql &statement, const QString &search)
{
    // E.g. " 螺丝 " becomes WHERE 类别 LIKE :f0 OR 商品编号 LIKE :f1 OR 名称 LIKE :f2 OR 规格型号 LIKE :f3, each
    // bound to %螺丝%; a blank search adds no condition and binds nothing.
    const QString text = search.trimmed();
    if (text.isEmpty())
        return QString();
    QStringList tests;
    for (int i = 0; i < searchColumns().size(); ++i) {
        tests << QStringLiteral("%1 LIKE :f%2").arg(searchColumns().at(i)).arg(i);
        statement.bind(QStringLiteral(":f%1").arg(i), u'%' + text + u'%');
    }
    return QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
}

std::optional<int> levelFor(const QSqlDatabase &db, const QString &levelName)
{
    // An empty name is an error, while a name missing from the configured list gives nullopt,
    // which callers turn into an empty picker or 0 lines copied.
    if (levelName.isEmpty())
        throw CoreError(QuickInput::priceLevelMissing);
    return PriceLevels::levelOf(PriceLevels::names(db), levelName);
}

// The 0 AS 选择 column only gives the model a tick column to answer itself; the price column is
// chosen by level number and the cost column by level name, in the order of columns().
QString selectList(int level, const QString &levelName)
{
    // Column names come from the fixed level table.
    return QStringLiteral("编号, 0 AS 选择, 商品编号, 名称, 规格型号, 类别, 颜色, 单位, %1 AS 售价, %2 AS 进价, "
                          "客户名称, 备注, 类别2, 产地")
        .arg(PriceLevels::priceColumn(level), PriceLevels::costColumn(levelName));
}

QVariant text(const QVariantMap &row, const QString &column)
{
    return row.value(column);
}

} // namespace

const QStringList &columns()
{
    static const QStringList list{QStringLiteral("编号"), QStringLiteral("选择"), QStringLiteral("商品编号"),
                                  QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("类别"),
                                  QStringLiteral("颜色"), QStringLiteral("单位"), QStringLiteral("售价"),
                                  QStringLiteral("进价"), QStringLiteral("客户名称"), QStringLiteral("备注"),
                                  QStringLiteral("类别2"), QStringLiteral("产地")};
    return list;
}

std::optional<BoundSql> rowsStatement(const QSqlDatabase &db, const QString &levelName, const QString &search)
{
    const std::optional<int> level = levelFor(db, levelName);
    if (!level)
        return std::nullopt;
    BoundSql statement;
    const QString where = searchCondition(statement, search);
    // The condition is built first because it binds its values into the same statement; 编号 orders
    // products with equal 商品编号.
    statement.sql = QStringLiteral("SELECT %1 FROM sp%2").arg(selectList(*level, levelName), where);
    statement.orderBy = QStringLiteral("商品编号, 编号");
    return statement;
}

QList<qint64> productsInScope(const QSqlDatabase &db, const QString &search)
{
    BoundSql statement;
    // No level is needed since only keys are read, under the same condition as the grid, so 全选
    // ticks exactly the rows the search can show.
    statement.sql = QStringLiteral("SELECT 编号 FROM sp") + searchCondition(statement, search);
    QSqlQuery query = Sql::prepare(db, statement.fullText());
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    QList<qint64> keys;
    while (query.next())
        keys.append(query.value(0).toLongLong());
    return keys;
}

QList<QVariantMap> rows(const QSqlDatabase &db, const QString &levelName, const QList<Pick> &picks)
{
    const std::optional<int> level = levelFor(db, levelName);
    if (!level || picks.isEmpty())
        return {};
    // One prepared statement is re-bound for each pick.
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT %1 FROM sp WHERE 编号 = :id").arg(selectList(*level, levelName)));
    QList<QVariantMap> result;
    result.reserve(picks.size());
    for (const Pick &pick : picks) {
        query.bindValue(QStringLiteral(":id"), pick.product);
        Sql::execPrepared(query);
        if (!query.next())
            continue; // deleted since it was listed
        QVariantMap row = Sql::rowMap(query);
        // A typed colour replaces 颜色 only in this copied row; the product itself keeps its own.
        if (!pick.colour.isNull())
            row.insert(QStringLiteral("颜色"), pick.colour);
        result.append(row);
    }
    // stable_sort keeps the pick order among equal codes; codes compare as strings, so SP000010
    // follows SP000009 thanks to the zero padding.
    std::stable_sort(result.begin(), result.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value(QStringLiteral("商品编号")).toString() < b.value(QStringLiteral("商品编号")).toString();
    });
    return result;
}

QVariantMap lineValues(Mode mode, const QVariantMap &row)
{
    // Entry and Amendment use cust_sp/shdsp column names and carry the cost in 其它3; documents get
    // seven columns, with 售价 written as 单价 and no cost.
    if (mode == Mode::Entry || mode == Mode::Amendment) {
        return {{QStringLiteral("商品编号"), text(row, QStringLiteral("商品编号"))},
                {QStringLiteral("名称"), text(row, QStringLiteral("名称"))},
                {QStringLiteral("类别"), text(row, QStringLiteral("类别"))},
                {QStringLiteral("规格型号"), text(row, QStringLiteral("规格型号"))},
                {QStringLiteral("颜色"), text(row, QStringLiteral("颜色"))},
                {QStringLiteral("单位"), text(row, QStringLiteral("单位"))},
                {QStringLiteral("产地"), text(row, QStringLiteral("产地"))},
                {QStringLiteral("售价"), row.value(QStringLiteral("售价"))},
                {QStringLiteral("其它3"), row.value(QStringLiteral("进价"))},
                {QStringLiteral("备注"), text(row, QStringLiteral("备注"))}};
    }
    return {{QStringLiteral("产品编号"), text(row, QStringLiteral("商品编号"))},
            {QStringLiteral("产品名称"), text(row, QStringLiteral("名称"))},
            {QStringLiteral("规格"), text(row, QStringLiteral("规格型号"))},
            {QStringLiteral("颜色"), text(row, QStringLiteral("颜色"))},
            {QStringLiteral("单位"), text(row, QStringLiteral("单位"))},
            {QStringLiteral("单价"), row.value(QStringLiteral("售价"))},
            {QStringLiteral("备注"), text(row, QStringLiteral("备注"))}};
}

int copy(const QSqlDatabase &db, const QString &levelName, const Target &target, const QList<Pick> &picks)
{
    // Refused before anything is read or written.
    if (target.mode == Mode::Amendment)
        throw CoreError(QStringLiteral("修改中的送货单由修改窗口保存产品。"));
    const std::optional<int> level = levelFor(db, levelName);
    if (!level)
        return 0;
    const bool toDocument = target.mode == Mode::SalesOrder || target.mode == Mode::GoodsReceipt;
    if (toDocument) {
        if (!target.tables)
            throw CoreError(QStringLiteral("没有指定单据。"));
        // A document that refuses line changes throws before the transaction opens.
        if (const std::optional<QString> refused = Documents(db, *target.tables).refusal(target.number, Documents::Change::Lines))
            throw CoreError(*refused);
    }
    TransactionGuard guard(db);
    // Products deleted since listing are skipped inside rows(), so the count returned is the rows
    // found and can be fewer than the picks.
    const QList<QVariantMap> picked = rows(db, levelName, picks);
    // Blank lines are the clerk's unfinished ones: only this customer's or this document's go.
    if (toDocument) {
        Sql::exec(db, QStringLiteral("DELETE FROM %1 WHERE 订单号 = :no AND 产品名称 IS NULL AND 规格 IS NULL")
                          .arg(target.tables->lineTable),
                  {{":no", target.number}});
        Documents documents(db, *target.tables);
        for (const QVariantMap &row : picked)
            documents.insertLine(target.number, lineValues(target.mode, row));
    } else {
        QSqlQuery remove = Sql::prepare(db, QStringLiteral("DELETE FROM cust_sp WHERE %1 AND 名称 IS NULL AND 规格型号 IS NULL")
                                                .arg(WorkingLines::ownerCondition(target.owner)));
        WorkingLines::bindOwner(remove, target.owner);
        Sql::execPrepared(remove);
        for (const QVariantMap &row : picked)
            fillEntryLine(db, target.owner, QVariant(), row);
    }
    guard.commit();
    return int(picked.size());
}

bool onNote(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QString &productCode)
{
    // Only existence is needed, hence LIMIT 1; the code must match exactly.
    QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT 1 FROM cust_sp WHERE 商品编号 = :spno AND %1 LIMIT 1")
                                           .arg(WorkingLines::ownerCondition(owner)));
    query.bindValue(QStringLiteral(":spno"), productCode);
    WorkingLines::bindOwner(query, owner);
    Sql::execPrepared(query);
    return query.next();
}

QVariant fillEntryLine(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QVariant &lineId,
                       const QVariantMap &row)
{
    // Always the Entry column names, since the line lives in cust_sp.
    const QVariantMap values = lineValues(Mode::Entry, row);
    TransactionGuard guard(db);
    QVariant id = lineId;
    // A new line is created under the owner first, so the update below always has an id to target.
    if (id.isNull())
        id = WorkingLines::appendBlank(db, owner);
    QStringList sets;
    int i = 0;
    // QVariantMap iterates in key order and both loops walk the same map, so each :vN placeholder
    // pairs with its own column's value.
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
        sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
    // Column names are the fixed ones of lineValues.
    QSqlQuery update = Sql::prepare(db, QStringLiteral("UPDATE cust_sp SET %1, psid = COALESCE(psid, :psid) WHERE id = :id")
                                            .arg(sets.join(u',')));
    i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
        update.bindValue(QStringLiteral(":v%1").arg(i), it.value());
    // COALESCE keeps a line's existing psid and gives the owner's only to a line that has none.
    update.bindValue(QStringLiteral(":psid"), owner.psid);
    update.bindValue(QStringLiteral(":id"), id);
    Sql::execPrepared(update);
    // A line that had a quantity keeps its amount in step with the new price.
    if (!lineId.isNull())
        WorkingLines::setValue(db, id, QStringLiteral("售价"), values.value(QStringLiteral("售价")));
    guard.commit();
    return id;
}

} // namespace ProductPicker
