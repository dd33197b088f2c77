#include "core/maintenance/Backup.h"

#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

namespace Backup {

namespace {

// The tables whose rows a backup must hold exactly as the source did.
const char *const countedTables[] = {"shd", "shdsp", "cust", "sp"};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

struct Connection
{
    sqlite3 *handle = nullptr;
    ~Connection() { sqlite3_close_v2(handle); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(handle)); }
};

void openFile(Connection &connection, const QString &path, int flags)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.handle, flags, nullptr) != SQLITE_OK)
        throw CoreError(QStringLiteral("无法打开 %1（%2）").arg(native(path), connection.error()));
    sqlite3_busy_timeout(connection.handle, 5000);
}

void run(Connection &connection, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(connection.handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(connection.handle));
        sqlite3_free(message);
        throw CoreError(text);
    }
}

// The first column of the first row, as text; throws with the engine's message.
QString firstValue(Connection &connection, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection.handle, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw CoreError(connection.error());
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    if (step == SQLITE_DONE)
        return {};
    throw CoreError(connection.error());
}

QList<qint64> rowCounts(Connection &connection)
{
    QList<qint64> counts;
    for (const char *table : countedTables)
        counts.append(firstValue(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong());
    return counts;
}

// quick_check on a file; empty when it passes.
QString quickCheck(const QString &path)
{
    try {
        Connection connection;
        openFile(connection, path, SQLITE_OPEN_READWRITE);
        const QString result = firstValue(connection, QStringLiteral("PRAGMA quick_check"));
        return result == QLatin1String("ok") ? QString() : result;
    } catch (const CoreError &error) {
        return error.userMessage();
    }
}

void removeWithCompanions(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// POSIX rename replaces the target in one step, so an earlier file of that name stays whole until then.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void writeLastBackup(const QSqlDatabase &db, const QDateTime &when, const QString &folder)
{
    TransactionGuard guard(db);
    const QVariant row = Sql::scalar(db, QStringLiteral("SELECT MIN(rowid) FROM bktime"));
    const QString time = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (row.isNull())
        Sql::exec(db, QStringLiteral("INSERT INTO bktime (bk_time, bk_path) VALUES (:t, :p)"),
                  {{":t", time}, {":p", folder}});
    else
        Sql::exec(db, QStringLiteral("UPDATE bktime SET bk_time = :t, bk_path = :p WHERE rowid = :r"),
                  {{":t", time}, {":p", folder}, {":r", row}});
    guard.commit();
}

} // namespace

QString dayFolder(const QString &programFolder, const QDate &day)
{
    return QDir(programFolder).filePath(rootFolderName + u'/' + day.toString(QStringLiteral("yyyyMMdd")));
}

QString ensureDayFolder(const QString &programFolder, const QDate &day)
{
    const QString folder = dayFolder(programFolder, day);
    if (!QDir().mkpath(folder))
        throw CoreError(QStringLiteral("无法建立备份文件夹 %1").arg(native(folder)));
    return folder;
}

LastBackup last(const QSqlDatabase &db)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT bk_time, bk_path FROM bktime ORDER BY rowid LIMIT 1"));
    if (!query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString()};
}

QString lastBackupText(const LastBackup &backup)
{
    if (backup.time.isEmpty())
        return {};
    QDateTime when = QDateTime::fromString(backup.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime::fromString(backup.time, Qt::ISODate);
    if (!when.isValid())
        return backup.time;
    return backup.time + u' ' + DateTexts::weekdayName(when.date());
}

QString backupTo(const QSqlDatabase &db, const QString &folder, const Options &options)
{
    if (folder.trimmed().isEmpty())
        throw CoreError(QStringLiteral("数据备份保存路径不能为空!"));
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw CoreError(QStringLiteral("备份没有完成：文件夹 %1 不存在。").arg(native(folder)));
    const QString source = db.databaseName();
    const QString target = QDir(folder).filePath(Database::fileName);
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        throw CoreError(QStringLiteral("备份没有完成：不能备份到数据库自己所在的位置 %1。").arg(native(target)));
    const QString temp = target + QStringLiteral(".part");
    removeWithCompanions(temp);

    auto failed = [&](const QString &why) {
        removeWithCompanions(temp);
        return CoreError(QStringLiteral("备份没有完成：%1\n备份位置：%2\n原有的备份文件没有改动。").arg(why, native(target)));
    };

    try {
        Connection from;
        openFile(from, source, SQLITE_OPEN_READWRITE);
        // One read transaction: the copy and the counts see the same moment, while others go on writing.
        run(from, "BEGIN");
        const QList<qint64> sourceCounts = rowCounts(from);
        {
            Connection to;
            openFile(to, temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup *copy = sqlite3_backup_init(to.handle, "main", from.handle, "main");
            if (!copy)
                throw failed(to.error());
            int step = SQLITE_OK;
            while (step == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED) {
                step = sqlite3_backup_step(copy, qMax(1, options.pagesPerStep));
                const int total = sqlite3_backup_pagecount(copy);
                if (options.progress)
                    options.progress(total - sqlite3_backup_remaining(copy), total);
                if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            }
            sqlite3_backup_finish(copy);
            if (step != SQLITE_DONE)
                throw failed(QString::fromUtf8(sqlite3_errstr(step)));
        }
        run(from, "COMMIT");

        const QString problem = quickCheck(temp);
        if (!problem.isEmpty())
            throw failed(QStringLiteral("备份文件检查不通过（%1）").arg(problem));
        {
            Connection copy;
            openFile(copy, temp, SQLITE_OPEN_READONLY);
            if (rowCounts(copy) != sourceCounts)
                throw failed(QStringLiteral("备份文件的单据数与数据库不一致"));
        }
        // The checks' connections are closed: nothing is left to merge, and the read-only one leaves
        // its index file behind.
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        // A log beside the earlier backup belongs to that file; read with the new one it would lay
        // old pages over new ones.
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        if (!replaceFile(temp, target))
            throw failed(QStringLiteral("无法写入 %1").arg(native(target)));
    } catch (const CoreError &error) {
        removeWithCompanions(temp);
        if (error.userMessage().startsWith(QStringLiteral("备份没有完成")))
            throw;
        throw failed(error.userMessage());
    }
    writeLastBackup(db, options.now, QDir::toNativeSeparators(QDir::cleanPath(folder)));
    return target;
}

QString checkRestorable(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return QStringLiteral("找不到文件 %1").arg(native(file));
    const QString reason = Database::checkExisting(file);
    if (!reason.isEmpty())
        return reason;
    const QString problem = quickCheck(file);
    if (!problem.isEmpty())
        return QStringLiteral("文件检查不通过（%1）").arg(problem);
    return {};
}

QString restoreFrom(QSqlDatabase &db, const QString &file, const Options &options)
{
    if (file.trimmed().isEmpty())
        throw CoreError(QStringLiteral("数据保存路径不能为空!"));
    const QString live = db.databaseName();
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        throw CoreError(QStringLiteral("不能用正在使用的数据库恢复自己。"));
    QString reason = checkRestorable(file);
    if (!reason.isEmpty())
        throw CoreError(QStringLiteral("没有恢复：%1\n正在使用的数据没有改动。").arg(reason));

    // The copy is made beside the live file first, so a copy cut short leaves the live data untouched.
    const QString incoming = live + QStringLiteral(".restore");
    removeWithCompanions(incoming);
    {
        QFile in(file);
        QSaveFile out(incoming);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            throw CoreError(QStringLiteral("没有恢复：无法复制 %1（%2）\n正在使用的数据没有改动。")
                                .arg(native(file), in.error() != QFile::NoError ? in.errorString() : out.errorString()));
        const qint64 total = in.size();
        qint64 done = 0;
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            if (out.write(chunk) != chunk.size())
                break;
            done += chunk.size();
            if (options.progress)
                options.progress(done, total);
        }
        if (done != total || !out.commit()) {
            removeWithCompanions(incoming);
            throw CoreError(QStringLiteral("没有恢复：复制 %1 没有完成（%2）\n正在使用的数据没有改动。")
                                .arg(native(file), out.errorString()));
        }
    }
    reason = checkRestorable(incoming);
    if (!reason.isEmpty()) {
        removeWithCompanions(incoming);
        throw CoreError(QStringLiteral("没有恢复：%1\n正在使用的数据没有改动。").arg(reason));
    }
    removeWithCompanions(incoming + QStringLiteral("-wal"));
    QFile::remove(incoming + QStringLiteral("-shm"));

    const QString kept = live + QStringLiteral(".恢复前-") + options.now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The write-ahead log is merged into the file first; whatever another connection may still hold in
    // it travels with the kept file, so the kept file is whole either way.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.close();
    bool swapped = false;
    if (replaceFile(live, kept)) {
        if (QFileInfo(live + QStringLiteral("-wal")).size() > 0)
            replaceFile(live + QStringLiteral("-wal"), kept + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-shm"));
        swapped = replaceFile(incoming, live);
        if (!swapped)
            replaceFile(kept, live);
    }
    removeWithCompanions(incoming);
    Database::reopen(db);
    if (!swapped)
        throw CoreError(QStringLiteral("没有恢复：无法替换数据库文件 %1\n正在使用的数据没有改动。").arg(native(live)));
    return kept;
}

} // namespace Backup
