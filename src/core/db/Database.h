#pragma once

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

// Why an existing file cannot be used, or an empty string when it is one of ours.
QString checkExisting(const QString &path);

void close(const QString &connectionName = defaultConnection);

// Opens a connection closed for a file swap (restore) again, set up as at start.
void reopen(QSqlDatabase &db);

} // namespace Database
