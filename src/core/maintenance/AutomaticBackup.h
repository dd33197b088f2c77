#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The backup taken each time the main window closes. Closing must go on whatever happens, so a
// failure is not thrown but kept in a small file beside the database until a later one succeeds;
// the next start shows it.
namespace AutomaticBackup {

inline const QString failureFileName = QStringLiteral("自动备份失败.txt");

// Backs the live database up into the day folder fixed at start. True when the backup counts.
bool run(const QSqlDatabase &db, const QString &programFolder, const QString &dayFolder,
         const QDateTime &now = QDateTime::currentDateTime());

// One line telling that the last automatic backup failed, when, where and why; empty when it worked.
QString failureNotice(const QString &programFolder);

} // namespace AutomaticBackup
