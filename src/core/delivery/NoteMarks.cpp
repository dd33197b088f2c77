/*
 * Keeps each desk's ticks in shd_mark, one row per desk and note psid. Clearing, cleanup and
 * takeover work in single statements. of, set and clear compare the desk through
 * DeskSchema::storedKey. set applies the pending map a screen holds inside one transaction.
 * takeOverUnowned copies the desk-less rows to a desk and then deletes them, also in one
 * transaction.
 */
#include "core/delivery/NoteMarks.h"

#include "core/db/DeskSchema.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace NoteMarks {

// Only the SQL text is returned; the caller binds :mdesk. The subquery form can be ANDed into any
// WHERE over shd without adding a join.
QString markedCondition()
{
    return QStringLiteral("psid IN (SELECT m.psid FROM shd_mark m WHERE m.desk = :mdesk)");
}

QSet<qint64> of(const QSqlDatabase &db, const QString &desk)
{
    QSet<qint64> marked;
    // The desk is compared through its stored key, so one read gives the whole set for the list to
    // test per row.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT psid FROM shd_mark WHERE desk = :desk"), {{":desk", DeskSchema::storedKey(desk)}});
    while (query.next())
        marked.insert(query.value(0).toLongLong());
    return marked;
}

void set(const QSqlDatabase &db, const QString &desk, const QHash<qint64, bool> &marks)
{
    // An empty map returns before a transaction is opened, so nothing is written.
    if (marks.isEmpty())
        return;
    // Commit comes only after every entry has been applied, so the ticks of one screen land
    // together.
    TransactionGuard guard(db);
    QSqlQuery untick = Sql::prepare(db, QStringLiteral("DELETE FROM shd_mark WHERE desk = :desk AND psid = :id"));
    // Selecting from shd means a psid with no note inserts nothing, so a tick on a note that is
    // gone is dropped without error.
    QSqlQuery tick = Sql::prepare(db, QStringLiteral("INSERT INTO shd_mark (desk, psid) SELECT :desk, psid FROM shd "
                                                     "WHERE psid = :id"));
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        // Removed first, so a tick never meets one already there.
        untick.bindValue(QStringLiteral(":desk"), DeskSchema::storedKey(desk));
        untick.bindValue(QStringLiteral(":id"), it.key());
        Sql::execPrepared(untick);
        // False leaves the row deleted. True re-inserts it, so {5: true} ends with exactly one
        // mark for psid 5 whether or not one was there.
        if (it.value()) {
            tick.bindValue(QStringLiteral(":desk"), DeskSchema::storedKey(desk));
            tick.bindValue(QStringLiteral(":id"), it.key());
            Sql::execPrepared(tick);
        }
    }
    guard.commit();
}

void clear(const QSqlDatabase &db, const QString &desk)
{
    Sql::exec(db, QStringLiteral("DELETE FROM shd_mark WHERE desk = :desk"), {{":desk", DeskSchema::storedKey(desk)}});
}

void forgetDeleted(const QSqlDatabase &db)
{
    // This runs across every desk at once and needs no desk argument.
    Sql::exec(db, QStringLiteral("DELETE FROM shd_mark WHERE NOT EXISTS (SELECT 1 FROM shd WHERE shd.psid = shd_mark.psid)"));
}

void takeOverUnowned(const QSqlDatabase &db, const QString &desk)
{
    // With an empty desk the copy would find every row already owned, and the delete would then
    // wipe the unowned marks; returning keeps them.
    if (desk.isEmpty())
        return;
    TransactionGuard guard(db);
    // The same desk is bound under two names. NOT EXISTS skips psids this desk already marks, so
    // the copy adds no duplicate row.
    Sql::exec(db, QStringLiteral("INSERT INTO shd_mark (desk, psid) SELECT :desk, o.psid FROM shd_mark o WHERE o.desk = '' "
                                 "AND NOT EXISTS (SELECT 1 FROM shd_mark m WHERE m.desk = :desk2 AND m.psid = o.psid)"),
              {{":desk", desk}, {":desk2", desk}});
    // Once copied, every desk-less row is removed within the same transaction.
    Sql::exec(db, QStringLiteral("DELETE FROM shd_mark WHERE desk = ''"));
    guard.commit();
}

} // namespace NoteMarks
