/*
 * Reads and writes the look-up lists of ZLMC against the categories of zllb. The reading functions
 * each run one query and copy its rows into a list. saveEntries first checks every edited entry,
 * then writes all of them under one TransactionGuard and rereads the table before committing, so
 * the caller gets back what that transaction stored.
 */
#include "core/masterdata/LookupLists.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace LookupLists {

QStringList entries(const QSqlDatabase &db, const QString &category)
{
    // The join keeps only entries whose ZID matches a zllb row with this category name, and
    // DISTINCT collapses a name stored twice, so the list never shows it twice.
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT DISTINCT m.名称 FROM ZLMC m JOIN zllb c ON c.zid = m.ZID "
                                               "WHERE c.资料类别 = :c AND m.名称 IS NOT NULL ORDER BY m.名称"),
                            {{":c", category}});
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

QList<Category> categories(const QSqlDatabase &db)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT zid, 资料类别 FROM zllb ORDER BY zid"));
    QList<Category> list;
    while (q.next())
        list.append({q.value(0), q.value(1).toString()});
    return list;
}

QList<Entry> allEntries(const QSqlDatabase &db)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT id, ZID, 名称 FROM ZLMC ORDER BY id"));
    QList<Entry> list;
    while (q.next())
        list.append({q.value(0), q.value(1), q.value(2).toString()});
    return list;
}

QList<Entry> saveEntries(const QSqlDatabase &db, const QList<Entry> &edited)
{
    // This check covers every entry before the guard opens, so one blank name throws before any
    // statement runs; removed entries are exempt, so a blank row can still be deleted.
    for (const Entry &entry : edited) {
        if (entry.removed)
            continue;
        if (entry.name.trimmed().isEmpty())
            throw CoreError(QStringLiteral("选择项不能为空，请输入名称或删除这一行。"));
        if (entry.zid.isNull())
            throw CoreError(QStringLiteral("选择项没有所属的项目。"));
    }
    TransactionGuard guard(db);
    for (const Entry &entry : edited) {
        if (entry.removed) {
            // A removed entry that was never written has no id and nothing to delete, so it is
            // dropped without a statement.
            if (!entry.id.isNull())
                Sql::exec(db, QStringLiteral("DELETE FROM ZLMC WHERE id = :id"), {{":id", entry.id}});
        } else if (entry.id.isNull()) {
            Sql::exec(db, QStringLiteral("INSERT INTO ZLMC (ZID, 名称) VALUES (:zid, :name)"),
                      {{":zid", entry.zid}, {":name", entry.name.trimmed()}});
        } else {
            Sql::exec(db, QStringLiteral("UPDATE ZLMC SET 名称 = :name WHERE id = :id"),
                      {{":name", entry.name.trimmed()}, {":id", entry.id}});
        }
    }
    // Read before commit, so the returned list is exactly what this transaction left in ZLMC.
    QList<Entry> stored = allEntries(db);
    guard.commit();
    return stored;
}

} // namespace LookupLists
