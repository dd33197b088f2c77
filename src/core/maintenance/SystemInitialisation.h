#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// "系统初始化": empties the business data (parties, goods, documents, prices, working lines) and
// starts the customer tree and the document counters afresh. Users, the settings row, look-up lists,
// report formats, screen captions, the work log and the backup record stay.
namespace SystemInitialisation {

// The tables emptied, in the order they are emptied.
const QStringList &emptiedTables();

// Makes and returns a folder of its own for the copy taken before emptying:
// <program folder>/数据备份/初始化前-yyyyMMdd-HHmmss, with "-2", "-3", … added when that name is
// taken, so that a later initialisation never replaces an earlier copy. Throws CoreError when
// the folder cannot be made.
QString newBackupFolder(const QString &programFolder, const QDateTime &now);

// Takes a verified copy of the database (Backup::backupTo) into newBackupFolder() first; when that
// copy fails, nothing is emptied and the copy's failure is thrown (CoreError). Then empties the
// tables, puts the tree's root "客户名称" back and resets the counters, all in one transaction: a
// failure part-way (CoreError) leaves every row as it was. Returns the copy's file.
QString run(const QSqlDatabase &db, const QString &programFolder, const QDateTime &now = QDateTime::currentDateTime());

} // namespace SystemInitialisation
