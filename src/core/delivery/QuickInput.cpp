#include "core/delivery/QuickInput.h"

#include "core/common/CoreError.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Dialect.h"
#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineArithmetic.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/PriceLevels.h"
#include "core/masterdata/ProductSearch.h"

#include <QSqlRecord>

namespace QuickInput {

namespace {

Match matchOf(const QSqlQuery &query)
{
    Match match;
    match.code = query.value(0).toString();
    match.name = query.value(1).toString();
    match.spec = query.value(2).toString();
    match.unit = query.value(3).toString();
    match.price = query.value(4);
    match.cost = query.value(5);
    return match;
}

QVariant nullDouble()
{
    return QVariant(QMetaType(QMetaType::Double));
}

} // namespace

double quantityOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 1.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        throw CoreError(QStringLiteral("“%1”不是有效的数量。").arg(trimmed));
    return value;
}

namespace {

// Files made or upgraded by this version have it; the check reads the schema, not the table.
bool hasShortIndex(const QSqlDatabase &db)
{
    if (!db.isValid() || db.driverName() != QLatin1String("QSQLITE"))
        return false;
    return Dialect::hasTable(db, ScaleIndexes::shortProductSearch);
}

} // namespace

std::optional<BoundSql> findStatement(const QSqlDatabase &db, const QString &text, const QString &levelName, int limit)
{
    const std::optional<int> level = PriceLevels::levelOf(PriceLevels::names(db), levelName);
    if (!level)
        return std::nullopt;
    return findStatement(db, text, PriceLevels::priceColumn(*level), PriceLevels::costColumn(levelName), limit);
}

BoundSql findStatement(const QSqlDatabase &db, const QString &text, const QString &priceColumn,
                       const QString &costColumn, int limit)
{
    BoundSql statement;
    // The index narrows the rows down; the LIKE test decides, so both ways find the same products.
    const QString phrase = ProductSearch::hasIndex(db) ? ProductSearch::matchPhrase(text) : QString();
    // One or two characters: the index of short pieces hands over its products in key order, so the
    // first matches end the search however many products share the text, and none costs nothing.
    const QString shortPiece = phrase.isEmpty() && hasShortIndex(db) ? ScaleIndexes::shortMatch(text) : QString();
    QString from = QStringLiteral("sp");
    QString narrowed;
    if (!phrase.isEmpty()) {
        narrowed = QStringLiteral("编号 IN (SELECT rowid FROM sp_search WHERE sp_search MATCH :phrase) AND ");
        statement.bind(QStringLiteral(":phrase"), phrase);
    } else if (!shortPiece.isEmpty()) {
        from = QStringLiteral("%1 CROSS JOIN sp ON sp.编号 = %1.rowid").arg(ScaleIndexes::shortProductSearch);
        narrowed = QStringLiteral("%1 MATCH :piece AND ").arg(ScaleIndexes::shortProductSearch);
        statement.bind(QStringLiteral(":piece"), shortPiece);
    }
    const QString pattern = u'%' + text + u'%';
    QStringList tests;
    const QStringList &columns = ProductSearch::quickColumns();
    const bool initials = ReadingInitials::canContain(text);
    for (int i = 0; i < columns.size(); ++i) {
        if (!initials && columns.at(i) == QStringLiteral("拼音首字母"))
            continue;
        const QString param = QStringLiteral(":q%1").arg(i);
        tests << QStringLiteral("sp.%1 LIKE %2").arg(columns.at(i), param);
        statement.bind(param, pattern);
    }
    // The column names come from the fixed level table and column list; the typed text is always bound.
    statement.sql = QStringLiteral("SELECT sp.商品编号, sp.名称, sp.规格型号, sp.单位, sp.%1, sp.%2 FROM %3 WHERE %4(%5)")
                        .arg(priceColumn, costColumn, from, narrowed, tests.join(QStringLiteral(" OR ")));
    // In key order either way; on the short path the index itself hands the rows over in that order.
    statement.orderBy = shortPiece.isEmpty() ? Dialect::searchOrder(db, QStringLiteral("sp.编号"), text)
                                             : QStringLiteral("%1.rowid").arg(ScaleIndexes::shortProductSearch);
    statement.limit = limit;
    return statement;
}

QList<Match> find(const QSqlDatabase &db, const QString &text, const QString &levelName, int limit)
{
    const std::optional<BoundSql> statement = findStatement(db, text, levelName, limit);
    if (!statement)
        return {};
    return find(db, *statement);
}

QList<Match> find(const QSqlDatabase &db, const BoundSql &statement)
{
    QSqlQuery query = Sql::prepare(db, statement.fullText());
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    QList<Match> matches;
    while (query.next())
        matches.append(matchOf(query));
    return matches;
}

std::optional<Match> exactMatch(const QSqlDatabase &db, const QString &text, const QString &priceColumn,
                                const QString &costColumn)
{
    // Code first, then barcode: each test uses its own index.
    for (const QString &column : {QStringLiteral("商品编号"), QStringLiteral("条码")}) {
        QSqlQuery query = Sql::exec(db,
                                    QStringLiteral("SELECT 商品编号, 名称, 规格型号, 单位, %1, %2 FROM sp WHERE %3 = :t "
                                                   "ORDER BY 编号 LIMIT 1")
                                        .arg(priceColumn, costColumn, column),
                                    {{":t", text}});
        if (query.next())
            return matchOf(query);
    }
    return std::nullopt;
}

Result add(const QSqlDatabase &db, const Request &request)
{
    if (request.levelName.isEmpty())
        throw CoreError(priceLevelMissing);
    const double quantity = quantityOf(request.quantityText);
    // A whole code or barcode is the product meant, even where it is also part of longer codes;
    // otherwise the one product containing the text.
    const std::optional<int> level = PriceLevels::levelOf(PriceLevels::names(db), request.levelName);
    const std::optional<Match> exact =
        level ? exactMatch(db, request.text, PriceLevels::priceColumn(*level), PriceLevels::costColumn(request.levelName))
              : std::nullopt;
    const QList<Match> matches = exact ? QList<Match>{*exact} : find(db, request.text, request.levelName, 2);
    Result result;
    if (matches.isEmpty())
        return result;
    if (matches.size() > 1) {
        result.outcome = Outcome::Ambiguous;
        return result;
    }
    const Match &match = matches.first();

    TransactionGuard guard(db);
    const WorkingLines::Owner owner(request.customerName, request.customerPsid, request.desk);
    QSqlQuery existing = Sql::prepare(db, QStringLiteral("SELECT * FROM cust_sp WHERE 商品编号 = :sbh AND %1 "
                                                         "ORDER BY id LIMIT 1").arg(WorkingLines::ownerCondition(owner)));
    existing.bindValue(QStringLiteral(":sbh"), match.code);
    WorkingLines::bindOwner(existing, owner);
    Sql::execPrepared(existing);
    if (existing.next()) {
        // One scan adds to the first line of the product only, never to each of several.
        const QSqlRecord record = existing.record();
        LineValues line = WorkingLines::valuesOf(record);
        LineArithmetic::addQuantity(line, quantity);
        result.lineId = record.value(QStringLiteral("id"));
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 数量 = :sl, 金额 = :je, 税额 = :se WHERE id = :id"),
                  {{":sl", *line.quantity}, {":je", *line.amount}, {":se", *line.taxAmount}, {":id", result.lineId}});
        result.outcome = Outcome::Increased;
    } else {
        LineValues line;
        line.quantity = quantity;
        line.price = match.price.isNull() ? std::nullopt : std::optional<double>(match.price.toDouble());
        const double amount = LineArithmetic::amount(line);
        QSqlQuery insert = Sql::exec(
            db,
            QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, desk, 商品编号, 名称, 规格型号, 单位, 售价, 其它1, 其它3, 数量, 金额) "
                           "VALUES (:psid, :kmc, :desk, :bh, :mc, :gg, :dw, :sj, :lvl, :cost, :sl, :je)"),
            {{":psid", request.customerPsid},
             {":kmc", request.customerName},
             {":desk", owner.desk},
             {":bh", match.code},
             {":mc", match.name},
             {":gg", match.spec},
             {":dw", match.unit},
             {":sj", match.price.isNull() ? nullDouble() : match.price},
             {":lvl", request.levelName},
             {":cost", match.cost.isNull() ? nullDouble() : match.cost},
             {":sl", quantity},
             {":je", amount}});
        result.lineId = insert.lastInsertId();
        result.outcome = Outcome::Added;
    }
    guard.commit();
    return result;
}

} // namespace QuickInput
