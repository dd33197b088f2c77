/*
 * Keeps an SQLite FTS5 trigram index as an external-content table over a source table, with
 * insert, delete and update triggers that mirror changes to the searched columns. ensure compares
 * the CREATE statement stored in sqlite_master with the one built from the current columns. When
 * they differ, it drops any old index and triggers, recreates both and fills the index, all in one
 * transaction. Searches build MATCH subqueries from keysMatching and matchPhrase, and
 * fewerMatchesThan caps how many matches are counted. On other drivers, ensure returns false and
 * isCurrent is false.
 */
#include "core/db/TrigramIndex.h"

#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <limits>
#include <utility>

TrigramIndex::TrigramIndex(QString name, QString table, QString key, QStringList columns)
    : m_name(std::move(name)), m_table(std::move(table)), m_key(std::move(key)), m_columns(std::move(columns))
{
}

// With prefix "new." and columns a, b this gives "new.a, new.b".
QString TrigramIndex::columnList(const QString &prefix) const
{
    QStringList list;
    for (const QString &column : m_columns)
        list << prefix + column;
    return list.join(QStringLiteral(", "));
}

namespace {

bool onSqlite(const QSqlDatabase &db)
{
    return db.isValid() && db.driverName() == QLatin1String("QSQLITE");
}

// Rows indexed per statement: small enough to tell progress often, large enough to cost nothing extra.
constexpr int rowsPerPart = 20000;

} // namespace

// isCurrent and ensure compare this exact text with the stored definition, so any change to it,
// even in spacing, makes ensure rebuild the index.
QString TrigramIndex::createStatement() const
{
    // Trigram tokens make a phrase query a case-folded substring test; the rows stay in the table itself.
    return QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='%4', "
                          "tokenize='trigram')")
        .arg(m_name, columnList(QString()), m_table, m_key);
}

QVariant TrigramIndex::definitionIn(const QSqlDatabase &db) const
{
    return Sql::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = :name"), {{":name", m_name}});
}

bool TrigramIndex::isCurrent(const QSqlDatabase &db) const
{
    return onSqlite(db) && definitionIn(db).toString() == createStatement();
}

bool TrigramIndex::ensure(const QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress) const
{
    if (!onSqlite(db))
        return false;
    const QString columns = columnList(QString());
    const QString oldValues = columnList(QStringLiteral("old."));
    const QString newValues = columnList(QStringLiteral("new."));
    const QString create = createStatement();
    const QVariant existing = definitionIn(db);
    // Already current: nothing is written and no transaction is opened.
    if (existing.toString() == create)
        return true;
    // Dropping, creating the triggers and filling succeed or fail together; inside a caller's
    // transaction this becomes a savepoint.
    TransactionGuard guard(db);
    if (!existing.isNull()) {
        // Made for other columns by an older version: a column it lacks would never be found.
        for (const char *suffix : {"_insert", "_delete", "_update"})
            Sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(m_name, QLatin1String(suffix)));
        Sql::exec(db, QStringLiteral("DROP TABLE %1").arg(m_name));
    }
    Sql::exec(db, create);
    Sql::exec(db, QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN "
                                 "INSERT INTO %1(rowid, %3) VALUES (new.%4, %5); END")
                      .arg(m_name, m_table, columns, m_key, newValues));
    // An external-content FTS5 table removes a row through its special 'delete' command, which
    // needs the old values that were indexed.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN "
                                 "INSERT INTO %1(%1, rowid, %3) VALUES ('delete', old.%4, %5); END")
                      .arg(m_name, m_table, columns, m_key, oldValues));
    // Only edits of the searched columns touch the index; other updates (stock, marks) do not.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE OF %4, %3 ON %2 BEGIN "
                                 "INSERT INTO %1(%1, rowid, %3) VALUES ('delete', old.%4, %5); "
                                 "INSERT INTO %1(rowid, %3) VALUES (new.%4, %6); END")
                      .arg(m_name, m_table, columns, m_key, oldValues, newValues));
    fill(db, progress);
    guard.commit();
    return true;
}

void TrigramIndex::fill(const QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress) const
{
    // The total is counted once, so progress reports are pairs of rows done and rows at the start.
    const qint64 total = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table)).toLongLong();
    if (progress)
        progress(0, total);
    // In key order, a part at a time: the same rows as a 'rebuild', with progress between the parts.
    const QString nextPart = QStringLiteral("SELECT MAX(%1), COUNT(*) FROM (SELECT %1 FROM %2 WHERE %1 > :after ORDER BY %1 LIMIT %3)")
                                   .arg(m_key, m_table)
                                   .arg(rowsPerPart);
    const QString insertPart = QStringLiteral("INSERT INTO %1(rowid, %2) SELECT %3, %2 FROM %4 WHERE %3 > :after AND %3 <= :upto")
                                   .arg(m_name, columnList(QString()), m_key, m_table);
    qint64 done = 0;
    // Starting below every possible key includes negative keys in the first part. With keys 1 to
    // 45000, the parts end at 20000, 40000 and 45000 (5000 rows), and a fourth query finds no key.
    QVariant after = std::numeric_limits<qint64>::min();
    while (true) {
        QSqlQuery part = Sql::exec(db, nextPart, {{":after", after}});
        // MAX over no rows is null, which ends the loop.
        if (!part.next() || part.value(0).isNull())
            break;
        const QVariant upto = part.value(0);
        done += part.value(1).toLongLong();
        // Releases the read before inserting from the same table.
        part.finish();
        Sql::exec(db, insertPart, {{":after", after}, {":upto", upto}});
        after = upto;
        if (progress)
            progress(done, total);
    }
}

QString TrigramIndex::keysMatching(const QString &param) const
{
    // param is placed into the text as given, either a placeholder name or literal MATCH text.
    return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH %2").arg(m_name, param);
}

bool TrigramIndex::fewerMatchesThan(const QSqlDatabase &db, const QString &phrase, int limit) const
{
    // The LIMIT inside the subquery stops the count after limit keys.
    const QVariant found = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2)")
                                               .arg(keysMatching(QStringLiteral(":phrase")))
                                               .arg(limit),
                                       {{":phrase", phrase}});
    return found.toInt() < limit;
}

QString TrigramIndex::matchPhrase(const QString &text)
{
    // Under three characters there is no trigram to look up, and % or _ would be matched literally
    // by the index rather than as LIKE wildcards.
    if (text.size() < 3 || text.contains(u'%') || text.contains(u'_'))
        return {};
    QString phrase = text;
    // A quote inside an FTS5 string is doubled: a"bc becomes "a""bc".
    phrase.replace(u'"', QStringLiteral("\"\""));
    return u'"' + phrase + u'"';
}
