#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Backup and restore of trfp.mdb. A backup is SQLite's online copy of the live database, checked
// before it counts; a restore takes only one of our databases that passes its check and keeps the
// replaced file beside it. Failures throw CoreError naming what went wrong and where.
// On a server install (PostgreSQL) a backup is pg_dump's archive of the firm's database; restoring
// one is the server administrator's work and refused here.
namespace Backup {

// Work done and work in all (pages for a backup, bytes for a restore), for a progress bar.
using Progress = std::function<void(qint64 done, qint64 total)>;

inline const QString rootFolderName = QStringLiteral("数据备份");

// Why a restore is refused on a server install.
inline const QString serverRestoreRefusal = QStringLiteral("服务器上的数据库请由服务器管理员恢复。");

// <program folder>/数据备份/yyyymmdd.
QString dayFolder(const QString &programFolder, const QDate &day);
// The same, created when missing; the automatic backup of this run goes there.
QString ensureDayFolder(const QString &programFolder, const QDate &day);

struct LastBackup
{
    QString time;   // as stored in bktime.bk_time
    QString folder; // bktime.bk_path
};
LastBackup last(const QSqlDatabase &db);
// "上次备份时间" as shown: the stored time, a blank and its weekday name; empty when never backed up.
QString lastBackupText(const LastBackup &backup);

struct Options
{
    int pagesPerStep = 4096;   // the live database is free for other work between steps
    Progress progress;
    QDateTime now = QDateTime::currentDateTime();
};

// Copies the live database into <folder>/trfp.mdb through a temporary file that replaces an earlier
// backup only once the copy passes quick_check and holds as many notes as the source did. Records the
// backup in bktime. Returns the backup file's path.
// On a server the copy is pg_dump's custom-format archive <folder>/<database name>.dump, made with
// the connection's host, port, user and database (its password reaches pg_dump through the
// environment only); it replaces an earlier one once pg_restore reads its list of contents and finds
// the data of the notes in it. Progress is 0 of 1, then 1 of 1.
QString backupTo(const QSqlDatabase &db, const QString &folder, const Options &options = {});

// Why the file cannot be restored, or empty when it is one of ours and passes quick_check.
QString checkRestorable(const QString &file);

// False on a server install: there a restore is refused with serverRestoreRefusal.
bool restoreAllowed(const QSqlDatabase &db);

// Replaces the live database by the file. The live one is kept as trfp.mdb.恢复前-<time> in the program
// folder (returned), so that a wrong restore can be undone by restoring that file. The connection is
// closed for the swap and open again on the restored data when this returns, also after a failure.
// On a server install it throws serverRestoreRefusal and touches nothing.
QString restoreFrom(QSqlDatabase &db, const QString &file, const Options &options = {});

// A PostgreSQL client program (pg_dump, pg_restore): on PATH, else in the newest server package's bin
// folder; empty when there is none.
QString serverProgram(const QString &name);

} // namespace Backup
