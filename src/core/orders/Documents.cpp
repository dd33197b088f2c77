/*
 * Reads and writes one header/line document type, taking every table and column name from the
 * DocumentTables copy it holds. Reads look a document up by 订单号 and take the lowest-ID header when
 * several share that number. Each write opens a TransactionGuard and reaches commit only at its
 * end, so an exception thrown before then leaves the write unfinished. Changes to lines and
 * deletion first ask refusal, which goes through isApproved. approve and withdrawApproval set or
 * clear 状态 and call the type's onApproval hook in the same transaction.
 */
#include "core/orders/Documents.h"

#include "core/common/CoreError.h"
#include "core/common/Rounding.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineArithmetic.h"
#include "core/delivery/QuickInput.h"
#include "core/masterdata/PriceLevels.h"
#include "core/orders/DocumentNumber.h"

#include <QSqlRecord>

namespace {

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return std::nullopt;
    return value.toDouble();
}

} // namespace

// Table and column names below come from the fixed document descriptions, never from typed text.

Documents::Documents(const QSqlDatabase &db, const DocumentTables &tables)
    : m_db(db), m_tables(tables)
{
}

bool Documents::isApproved(const QString &number) const
{
    // An empty number is never approved, so a document stored without a number may always change.
    if (number.isEmpty())
        return false;
    // No matching header gives a null variant whose text is empty, so an unknown number counts as
    // open.
    const QVariant status = Sql::scalar(
        m_db, QStringLiteral("SELECT 状态 FROM %1 WHERE 订单号 = :no ORDER BY ID LIMIT 1").arg(m_tables.headerTable),
        {{":no", number}});
    return status.toString() == DocumentStatus::approved;
}

std::optional<QString> Documents::refusal(const QString &number, Change change) const
{
    if (!isApproved(number))
        return std::nullopt;
    // Edit and Lines share the edit refusal text; only Delete gets the deletion text.
    return change == Change::Delete ? m_tables.approvedDeleteRefusal : m_tables.approvedEditRefusal;
}

QVariantMap Documents::header(const QString &number) const
{
    // ORDER BY ID LIMIT 1 picks the earliest header when a number repeats, matching isApproved.
    // saveHeader allows several headers with an empty number.
    QSqlQuery query = Sql::exec(
        m_db, QStringLiteral("SELECT * FROM %1 WHERE 订单号 = :no ORDER BY ID LIMIT 1").arg(m_tables.headerTable),
        {{":no", number}});
    return query.next() ? Dialect::spelledAsSchema(Sql::rowMap(query), {QStringLiteral("ID")}) : QVariantMap();
}

QVariantMap Documents::headerById(const QVariant &id) const
{
    // Finds a header by ID, which also works for a header whose 订单号 is still empty or NULL.
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(m_tables.headerTable), {{":id", id}});
    return query.next() ? Dialect::spelledAsSchema(Sql::rowMap(query), {QStringLiteral("ID")}) : QVariantMap();
}

QList<QVariantMap> Documents::lines(const QString &number) const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT * FROM %1 WHERE 订单号 = :no ORDER BY ID").arg(m_tables.lineTable),
                                {{":no", number}});
    QList<QVariantMap> rows;
    while (query.next())
        rows.append(Dialect::spelledAsSchema(Sql::rowMap(query), {QStringLiteral("ID")}));
    return rows;
}

double Documents::linesTotal(const QString &number) const
{
    // Sums 金额 over every line of the number; saveHeader stores the rounded result as 订单金额.
    return Sql::toDouble(Sql::scalar(m_db, QStringLiteral("SELECT SUM(金额) FROM %1 WHERE 订单号 = :no").arg(m_tables.lineTable),
                                     {{":no", number}}));
}

Documents::Created Documents::create(const QDate &today)
{
    TransactionGuard guard(m_db);
    // The number is taken inside the same transaction as the insert that stores it.
    const QString number = DocumentNumber::next(m_db, m_tables);
    const QString date = today.toString(Qt::ISODate);
    // An empty number is bound as a typed null, so 订单号 is stored as NULL rather than as an empty
    // string. Both 订单日期 and the type's due-date column start at today in yyyy-MM-dd form.
    QSqlQuery insert = Sql::exec(m_db, QStringLiteral("INSERT INTO %1 (订单号, 订单日期, %2) VALUES (:no, :d1, :d2)")
                        .arg(m_tables.headerTable, m_tables.headerDueDate),
              {{":no", number.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(number)},
               {":d1", date},
               {":d2", date}});
    // The ID comes from the insert query and is read before commit.
    Created created{number, insert.lastInsertId()};
    guard.commit();
    return created;
}

void Documents::saveHeader(const QVariant &id, const QVariantMap &values, bool withAmount)
{
    TransactionGuard guard(m_db);
    QSqlQuery stored = Sql::exec(m_db, QStringLiteral("SELECT 订单号, 状态 FROM %1 WHERE ID = :id").arg(m_tables.headerTable),
                                 {{":id", id}});
    if (!stored.next())
        throw CoreError(QStringLiteral("找不到这张单据，可能已被删除。"));
    const QString oldNumber = stored.value(0).toString();
    // An approved header refuses any non-empty map. An empty map still passes, so a call with
    // withAmount alone can refresh 订单金额 of an approved header.
    if (stored.value(1).toString() == DocumentStatus::approved && !values.isEmpty())
        throw CoreError(m_tables.approvedEditRefusal);
    QVariantMap written = values;
    // ID and 状态 are dropped silently, so 状态 changes only through approve and withdrawApproval.
    written.remove(QStringLiteral("ID"));
    written.remove(QStringLiteral("状态"));
    const bool renumbered = written.contains(QStringLiteral("订单号"))
                            && written.value(QStringLiteral("订单号")).toString() != oldNumber;
    if (renumbered) {
        const QString newNumber = written.value(QStringLiteral("订单号")).toString();
        const QVariant taken = Sql::scalar(
            m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 订单号 = :no AND ID <> :id").arg(m_tables.headerTable),
            {{":no", newNumber}, {":id", id}});
        // The uniqueness check skips an empty new number. For example, renaming A to B while
        // another header holds B throws, but renaming A to an empty number does not.
        if (!newNumber.isEmpty() && taken.toInt() > 0)
            throw CoreError(QStringLiteral("单号“%1”已经存在，请换一个单号。").arg(newNumber));
    }
    QStringList sets;
    int i = 0;
    // Each column gets a positional placeholder :v0, :v1 and so on. The binding loop below walks
    // the same map in the same key order, so :vN receives the value whose column was named at N.
    // Unknown keys throw before any SQL is built.
    for (auto it = written.cbegin(); it != written.cend(); ++it, ++i) {
        if (!m_tables.headerFields.contains(it.key()))
            throw CoreError(QStringLiteral("单据没有列“%1”。").arg(it.key()));
        sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
    }
    if (!sets.isEmpty()) {
        QSqlQuery update = Sql::prepare(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE ID = :id").arg(m_tables.headerTable, sets.join(u',')));
        i = 0;
        for (auto it = written.cbegin(); it != written.cend(); ++it, ++i)
            update.bindValue(QStringLiteral(":v%1").arg(i), it.value());
        update.bindValue(QStringLiteral(":id"), id);
        Sql::execPrepared(update);
    }
    const QString number = renumbered ? written.value(QStringLiteral("订单号")).toString() : oldNumber;
    // Lines move with the header by a plain update on the line table. When the old number was
    // empty nothing is moved, so lines stored under an empty number stay where they are.
    if (renumbered && !oldNumber.isEmpty())
        Sql::exec(m_db, QStringLiteral("UPDATE %1 SET 订单号 = :new WHERE 订单号 = :old").arg(m_tables.lineTable),
                  {{":new", number}, {":old", oldNumber}});
    // 订单金额 is recomputed after any renumbering, so linesTotal sums under the new number; round2
    // keeps two decimals.
    if (withAmount)
        Sql::exec(m_db, QStringLiteral("UPDATE %1 SET 订单金额 = :je WHERE ID = :id").arg(m_tables.headerTable),
                  {{":je", round2(linesTotal(number))}, {":id", id}});
    guard.commit();
}

void Documents::approve(const QString &number, const std::function<void()> &writePending)
{
    TransactionGuard guard(m_db);
    // The repeat check applies only when the type sets alreadyApprovedRefusal, so a sales order
    // can be approved again.
    if (!m_tables.alreadyApprovedRefusal.isEmpty() && isApproved(number))
        throw CoreError(m_tables.alreadyApprovedRefusal);
    // writePending runs before 状态 changes and within the transaction, so its writes, the status
    // and the hook's writes are kept or dropped together.
    if (writePending)
        writePending();
    // The update matches by number, so every header that shares the number becomes approved.
    Sql::exec(m_db, QStringLiteral("UPDATE %1 SET 状态 = :zt WHERE 订单号 = :no").arg(m_tables.headerTable),
              {{":zt", DocumentStatus::approved}, {":no", number}});
    if (m_tables.onApproval)
        m_tables.onApproval(m_db, number, true);
    guard.commit();
}

void Documents::withdrawApproval(const QString &number, const QString &userRight)
{
    // The right is checked before the transaction opens, so a refused user causes no database
    // work.
    if (const std::optional<QString> refused = Rights::refusal(m_tables.withdrawApproval, userRight))
        throw CoreError(*refused);
    TransactionGuard guard(m_db);
    const bool wasApproved = isApproved(number);
    if (!wasApproved && !m_tables.notApprovedRefusal.isEmpty())
        throw CoreError(m_tables.notApprovedRefusal);
    Sql::exec(m_db, QStringLiteral("UPDATE %1 SET 状态 = NULL WHERE 订单号 = :no").arg(m_tables.headerTable),
              {{":no", number}});
    // The hook runs with false only when the document was approved. Withdrawing an open sales
    // order just clears 状态 again.
    if (wasApproved && m_tables.onApproval)
        m_tables.onApproval(m_db, number, false);
    guard.commit();
}

void Documents::remove(const QString &number)
{
    // The refusal is checked before the transaction; both deletes below match by number, so every
    // header and line with that number goes.
    if (const std::optional<QString> refused = refusal(number, Change::Delete))
        throw CoreError(*refused);
    TransactionGuard guard(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE 订单号 = :no").arg(m_tables.lineTable), {{":no", number}});
    Sql::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE 订单号 = :no").arg(m_tables.headerTable), {{":no", number}});
    guard.commit();
}

void Documents::removeLines(const QString &number)
{
    // Uses Change::Lines, so an approved document answers with the edit refusal text.
    if (const std::optional<QString> refused = refusal(number, Change::Lines))
        throw CoreError(*refused);
    TransactionGuard guard(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE 订单号 = :no").arg(m_tables.lineTable), {{":no", number}});
    guard.commit();
}

double Documents::lineAmount(const QVariant &quantity, const QVariant &price, const QVariant &discount)
{
    // For example, 数量 3, 单价 2.5 and 折扣 80 give 3 × 2.5 × 80 / 100 = 6.00.
    return round2(LineArithmetic::exactAmount(optionalNumber(price), optionalNumber(quantity), optionalNumber(discount)));
}

std::optional<Documents::QuickResult> Documents::quickInput(const QString &number, const QString &text,
                                                            const QString &quantityText)
{
    // The refusal, the quantity parse and the product lookup all happen before the transaction;
    // only the line write is guarded.
    if (const std::optional<QString> refused = refusal(number, Change::Lines))
        throw CoreError(*refused);
    const double quantity = QuickInput::quantityOf(quantityText);
    // Sales orders take price level 1, and receipts take their quickInputPrice column.
    const QString price = m_tables.quickInputPrice.isEmpty() ? PriceLevels::priceColumn(1) : m_tables.quickInputPrice;
    const QString cost = PriceLevels::costColumn(QString());
    std::optional<QuickInput::Match> match = QuickInput::exactMatch(m_db, text, price, cost);
    // An exact code or barcode match wins; otherwise the first hit of the broader search is used,
    // and no hit returns nothing.
    if (!match) {
        const QList<QuickInput::Match> found = QuickInput::find(m_db, QuickInput::findStatement(m_db, text, price, cost, 1));
        if (found.isEmpty())
            return std::nullopt;
        match = found.first();
    }

    TransactionGuard guard(m_db);
    QuickResult result;
    QSqlQuery existing = Sql::exec(m_db,
                                   QStringLiteral("SELECT ID, 数量, 单价, 折扣 FROM %1 WHERE 产品编号 = :bh AND 订单号 = :no "
                                                  "ORDER BY ID LIMIT 1")
                                       .arg(m_tables.lineTable),
                                   {{":bh", match->code}, {":no", number}});
    // An existing line of the product keeps its stored 单价 and 折扣 and only grows in 数量. For
    // example, a stored 2 plus a typed 3 becomes 5, with 金额 recomputed from those values.
    if (existing.next()) {
        const QSqlRecord line = existing.record();
        const double total = Sql::toDouble(line.value(QStringLiteral("数量"))) + quantity;
        result.lineId = line.value(QStringLiteral("ID"));
        Sql::exec(m_db, QStringLiteral("UPDATE %1 SET 数量 = :sl, 金额 = :je WHERE ID = :id").arg(m_tables.lineTable),
                  {{":sl", total},
                   {":je", lineAmount(total, line.value(QStringLiteral("单价")), line.value(QStringLiteral("折扣")))},
                   {":id", result.lineId}});
    } else {
        // All six keys appear in both types' lineFields, so insertLine accepts them.
        QVariantMap values{{QStringLiteral("产品编号"), match->code}, {QStringLiteral("产品名称"), match->name},
                           {QStringLiteral("规格"), match->spec},     {QStringLiteral("单位"), match->unit},
                           {QStringLiteral("单价"), match->price},    {QStringLiteral("数量"), quantity}};
        // A new line has no 折扣, so its 金额 is 数量 × 单价.
        values.insert(QStringLiteral("金额"), lineAmount(quantity, match->price, QVariant()));
        result.lineId = insertLine(number, values);
        result.added = true;
    }
    guard.commit();
    return result;
}

QString Documents::partyCode(const QString &partyName) const
{
    // Reads the type's party table by name; when names repeat, LIMIT 1 takes whichever row the
    // database returns first. No row gives an empty string.
    return Sql::scalar(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :n LIMIT 1")
                                 .arg(m_tables.partyTableCode, m_tables.partyTable, m_tables.partyTableName),
                       {{":n", partyName}})
        .toString();
}

// Runs no transaction of its own, so when quickInput calls it the insert belongs to that
// transaction.
QVariant Documents::insertLine(const QString &number, const QVariantMap &values)
{
    QStringList columns{QStringLiteral("订单号")};
    QStringList binds{QStringLiteral(":no")};
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        // The key check keeps typed keys out of the SQL text and throws before anything is
        // written.
        if (!m_tables.lineFields.contains(it.key()))
            throw CoreError(QStringLiteral("单据明细没有列“%1”。").arg(it.key()));
        columns << it.key();
        binds << QStringLiteral(":v%1").arg(i);
    }
    QSqlQuery insert = Sql::prepare(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(m_tables.lineTable, columns.join(u','), binds.join(u',')));
    insert.bindValue(QStringLiteral(":no"), number);
    i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
        insert.bindValue(QStringLiteral(":v%1").arg(i), storedLineValue(it.key(), it.value()));
    Sql::execPrepared(insert);
    return insert.lastInsertId();
}

QVariant Documents::storedLineValue(const QString &column, const QVariant &value)
{
    // Only string values of 产品编号 are trimmed, so " A01 " becomes "A01". Null and non-string values
    // pass unchanged.
    if (column != QStringLiteral("产品编号") || value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    return value.toString().trimmed();
}
