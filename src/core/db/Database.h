#pragma once

#include "core/db/ServerAddress.h"
#include "core/db/StepProgress.h"

#include <QSqlDatabase>
#include <QString>

// The one connection to trfp.mdb in the program folder.
namespace Database {

inline const QString fileName = QStringLiteral("trfp.mdb");
inline const QString defaultConnection = QStringLiteral("cnn");

QString filePath(const QString &programFolder);

// Opens the database of the folder, creating it with every table and the default rows when
// there is none, and upgrading a file of an older version (long steps tell progress). A file that
// is not ours, is damaged, comes from a newer version or cannot be upgraded is refused with
// CoreError naming it, and is left exactly as it was.
QSqlDatabase open(const QString &programFolder, const QString &connectionName = defaultConnection,
                  const StepProgress &progress = {});

// Opens the firm's database on a PostgreSQL server. An empty database is set up with every table and
// the default rows and marked as ours; one of ours of an older version is upgraded; a database with
// other tables is refused and left untouched. A server that cannot be reached, or refuses the log-in,
// is a CoreError naming host and database. The password, when given, is only handed to libpq.
QSqlDatabase openServer(const ServerAddress &address, const QString &password = {},
                        const QString &connectionName = defaultConnection, const StepProgress &progress = {});

// Whether the connection is to a server (PostgreSQL) rather than the embedded file.
bool isServer(const QSqlDatabase &db);

// Why an existing file cannot be used, or an empty string when it is one of ours.
QString checkExisting(const QString &path);

void close(const QString &connectionName = defaultConnection);

// Opens a connection closed for a file swap (restore) again, set up as at start.
void reopen(QSqlDatabase &db);

// Copies what the file's write-ahead log holds into the file itself, as far as no reader needs the
// older pages, without waiting for anyone. Run in idle moments, it keeps that work out of postings.
// Nothing happens on a server, in a transaction or on a closed connection.
void copyLogIntoFile(const QSqlDatabase &db);

} // namespace Database
