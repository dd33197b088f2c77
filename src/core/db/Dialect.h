#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What differs between the embedded SQLite file and a PostgreSQL server, kept here so callers write one
// statement for both.
namespace Dialect {

bool isPostgres(const QSqlDatabase &db);

// A CREATE TABLE written for SQLite, as the server takes it: autonumbers become identity columns,
// REAL double precision (money keeps its cents), BLOB bytea; WITHOUT ROWID goes.
QString serverDdl(const QString &sqliteDdl);

// Whether a table of that name exists in the database (the current schema on a server).
bool hasTable(const QSqlDatabase &db, const QString &name);

// The schema version written by this program, and writing it; on a file PRAGMA user_version, on a
// server the row of qinghe_meta. 0 when none.
int storedVersion(const QSqlDatabase &db);
void storeVersion(const QSqlDatabase &db, int version);

// Run first in every write transaction. Writers take turns, as SQLite's BEGIN IMMEDIATE makes them on
// a file: on a server every clerk's write transaction waits for the one before to end, so what it reads
// (the last note number, a balance, stock) is current and no update of another clerk is lost.
void lockForWriting(const QSqlDatabase &db);


// A statement as the connection's engine takes it. On a server: LIKE matches letters regardless of
// case as it does in SQLite (ILIKE), and SQLite's total(x) becomes COALESCE(SUM(x), 0), group_concat string_agg.
QString statement(const QSqlDatabase &db, const QString &sql);
// The same for a server, whatever the connection.
QString serverStatement(const QString &sql);


// A row read with SELECT *, its columns under the names the schema spells them: a server gives
// unquoted ASCII names back in lower case ("ID" comes back as "id"); names lists those to restore.
QVariantMap spelledAsSchema(const QVariantMap &row, const QStringList &names);
// A table's name for a table model, which quotes names of capitals: on a server as created there,
// in lower case ("cginD" is cgind).
QString modelTable(const QSqlDatabase &db, const QString &table);
// An ORDER BY clause putting empty values first, where SQLite puts them; a server puts them last.
QString nullsFirst(const QSqlDatabase &db, const QString &orderBy);
// The order of a text search's first few matches, by an integer key. Given a small LIMIT, the server's
// planner tends to walk the key's index and test every row; for a text that matches few products that
// reads them all, where the trigram indexes name the matches at once. So on the server a text of three
// or more characters (what a trigram index can look up) is ordered by an expression of the key, which no
// index serves: the matches are found first, then sorted. Shorter texts keep the walk, which stops at
// the first matches. SQLite's own searches are ordered by the key itself.
QString searchOrder(const QSqlDatabase &db, const QString &integerKey, const QString &text);

} // namespace Dialect
