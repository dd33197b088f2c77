/*
 * Copies the database into a backup folder, checks the copy before it replaces the earlier backup,
 * and restores a file database from a chosen copy. For a file database backupTo uses SQLite's
 * online backup inside one read transaction, runs quick_check, compares row counts of four tables
 * with the source, and renames the temporary .part file over the target. For a server it runs
 * pg_dump into a .part file and checks its contents list with pg_restore. Failures remove the
 * .part files and throw a CoreError, leaving the earlier backup as it was; success records time
 * and folder in bktime's first row, which last reads back.
 */
#include "core/maintenance/Backup.h"

#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QVersionNumber>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace Backup {

namespace {

// The tables whose rows a backup must hold exactly as the source did.
const char *const countedTables[] = {"shd", "shdsp", "cust", "sp"};

// Paths in messages are shown with the platform's separators.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Owns one raw SQLite handle and closes it on scope exit, also when openFile throws, since
// sqlite3_open_v2 can leave a handle even when it fails; error() reads the message of the last
// call on that handle.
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
    // Calls wait up to five seconds for locks held by other connections before they report
    // SQLITE_BUSY.
    sqlite3_busy_timeout(connection.handle, 5000);
}

void run(Connection &connection, const char *sql)
{
    char *message = nullptr;
    // The engine's own message is preferred, with the handle's message as fallback; it is freed
    // before the throw.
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
    // The guard finalizes the statement on every return and on the throw after a failed step.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    if (step == SQLITE_DONE)
        return {};
    throw CoreError(connection.error());
}

// Counts come back in the fixed order of countedTables, so two lists compare element by element; a
// missing table makes prepare fail and throws.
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
        // A passing check returns the single row "ok"; otherwise only the first reported problem
        // row is returned.
        return result == QLatin1String("ok") ? QString() : result;
    } catch (const CoreError &error) {
        // An open or query failure becomes the returned problem text, so callers treat an
        // unreadable file like a failed check.
        return error.userMessage();
    }
}

void removeWithCompanions(const QString &path)
{
    // Besides the file itself this removes its write-ahead log, shared-memory index and rollback
    // journal, so no stale companion is applied to a later file of the same name.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// POSIX rename replaces the target in one step, so an earlier file of that name stays whole until then.
bool replaceFile(const QString &from, const QString &to)
{
    // Every caller renames within one folder (a .part file, a kept copy or the restore copy sit
    // beside their target), so the rename stays on one file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The first row of bktime holds the last backup (id is the autonumber on both engines).
void writeLastBackup(const QSqlDatabase &db, const QDateTime &when, const QString &folder)
{
    // Reading the smallest id and then updating or inserting happen in one transaction; an empty
    // table gets its first row and later backups overwrite that same row, which last reads with
    // ORDER BY id LIMIT 1.
    TransactionGuard guard(db);
    const QVariant row = Sql::scalar(db, QStringLiteral("SELECT MIN(id) FROM bktime"));
    // The same text format lastBackupText tries first.
    const QString time = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (row.isNull())
        Sql::exec(db, QStringLiteral("INSERT INTO bktime (bk_time, bk_path) VALUES (:t, :p)"),
                  {{":t", time}, {":p", folder}});
    else
        Sql::exec(db, QStringLiteral("UPDATE bktime SET bk_time = :t, bk_path = :p WHERE id = :r"),
                  {{":t", time}, {":p", folder}, {":r", row}});
    guard.commit();
}

CoreError backupNotDone(const QString &why, const QString &target)
{
    // Every message starts with the prefix backupTo's catch looks for, names the target and states
    // that the earlier backup file is unchanged.
    return CoreError(QStringLiteral("备份没有完成：%1\n备份位置：%2\n原有的备份文件没有改动。").arg(why, native(target)));
}


// A value of a libpq connection string, quoted as libpq reads it.
QString connectionValue(QString value)
{
    // Backslashes are doubled before quotes are escaped, or the backslash added for a quote would
    // be doubled too; a'b becomes 'a\'b'.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

// What pg_dump's --dbname gets: the database name, and the connection's options (written for the
// Qt driver as key=value;key=value) but its program name, so the server shows the dump as pg_dump.
QString dumpConnection(const QSqlDatabase &db)
{
    // Example: database "shop" with options "connect_timeout=5;application_name=x" gives
    // "dbname='shop' connect_timeout=5"; options with an empty key are dropped.
    QStringList parts{QStringLiteral("dbname=") + connectionValue(db.databaseName())};
    for (const QString &option : db.connectOptions().split(u';', Qt::SkipEmptyParts)) {
        const QString key = option.section(u'=', 0, 0).trimmed();
        if (!key.isEmpty() && key != QLatin1String("application_name"))
            parts << option.trimmed();
    }
    return parts.join(u' ');
}

// A file name made of the database name: characters a folder cannot hold become "_".
QString dumpFileName(const QSqlDatabase &db)
{
    QString name = db.databaseName();
    for (QChar &c : name) {
        // Control characters and the nine characters Windows forbids in names are replaced, so
        // "a/b:c" becomes "a_b_c.dump".
        if (c < u' ' || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // A name that would be empty or a directory reference becomes "database", so the target is
    // always a file inside the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("database");
    return name + QStringLiteral(".dump");
}

struct Finished
{
    bool ok = false;
    QString output;
    QString problem; // trimmed standard error, or why the program did not run
};

// Runs a program with an argument list (no shell) and waits for it. Standard input is empty, so
// nothing ever waits for a password typed in.
Finished runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Finished result;
    // Waits without a time limit; fails when the program cannot be started, leaving ok false and
    // empty output.
    if (!process.waitForStarted(-1)) {
        result.problem = QStringLiteral("无法运行 %1（%2）").arg(native(program), process.errorString());
        return result;
    }
    // Blocks until the program exits, with no time limit; output and errors are then read in full
    // from memory.
    process.waitForFinished(-1);
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.problem = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Only a normal exit with code 0 counts as success.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A failure with nothing on standard error still gets a reason built from the exit code or the
    // crash.
    if (!result.ok && result.problem.isEmpty())
        result.problem = process.exitStatus() == QProcess::NormalExit
                             ? QStringLiteral("%1 以代码 %2 结束").arg(QFileInfo(program).fileName()).arg(process.exitCode())
                             : QStringLiteral("%1 意外中止").arg(QFileInfo(program).fileName());
    return result;
}

// The tables whose data the archive's list of contents names ("TABLE DATA <schema> <table> <owner>").
QSet<QString> tablesWithData(const QString &contents)
{
    // Matches list lines such as "2345; 0 16400 TABLE DATA public sp admin" and keeps "sp"; the
    // schema is dropped, so names are compared without it.
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE DATA \\S+ (\\S+) "),
                                          QRegularExpression::MultilineOption);
    QSet<QString> tables;
    for (auto it = entry.globalMatch(contents); it.hasNext();)
        tables.insert(it.next().captured(1));
    return tables;
}

// backupTo on a server: pg_dump into a temporary file beside the target, checked with pg_restore.
QString backupServer(const QSqlDatabase &db, const QString &folder, const Options &options)
{
    const QString target = QDir(folder).filePath(dumpFileName(db));
    const QString temp = target + QStringLiteral(".part");
    // A leftover .part from an earlier run is removed before pg_dump writes a new one.
    QFile::remove(temp);
    // Returns the error instead of throwing, so each call site reads throw failed(...); the
    // partial dump is removed first.
    const auto failed = [&](const QString &why) {
        QFile::remove(temp);
        return backupNotDone(why, target);
    };

    const QString dump = serverProgram(QStringLiteral("pg_dump"));
    if (dump.isEmpty())
        throw failed(QStringLiteral("找不到 pg_dump（PostgreSQL 的备份程序），请安装 PostgreSQL 客户端程序"));
    // pg_restore of the same installation reads what that pg_dump writes.
    QString restore = QFileInfo(dump).dir().filePath(QStringLiteral("pg_restore"));
    // When the sibling pg_restore is missing, the same search used for pg_dump is tried.
    if (!QFileInfo(restore).isExecutable())
        restore = serverProgram(QStringLiteral("pg_restore"));
    if (restore.isEmpty())
        throw failed(QStringLiteral("找不到 pg_restore（PostgreSQL 的恢复程序），无法检查备份文件"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, not the arguments; --no-password then makes pg_dump
    // fail instead of prompting when that is not enough.
    if (!db.password().isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), db.password());
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--file=") + temp};
    if (!db.hostName().isEmpty())
        arguments << QStringLiteral("--host=") + db.hostName();
    // QSqlDatabase reports -1 when no port was set, so the default is left to pg_dump.
    if (db.port() > 0)
        arguments << QStringLiteral("--port=") + QString::number(db.port());
    if (!db.userName().isEmpty())
        arguments << QStringLiteral("--username=") + db.userName();
    arguments << QStringLiteral("--dbname=") + dumpConnection(db);

    // A dump has no page count, so progress only reports 0 of 1 and, after the rename, 1 of 1.
    if (options.progress)
        options.progress(0, 1);
    const Finished dumped = runProgram(dump, arguments, environment);
    if (!dumped.ok)
        throw failed(dumped.problem);
    // An exit code of 0 with no file written still counts as failure.
    if (!QFileInfo(temp).isFile())
        throw failed(QStringLiteral("pg_dump 没有写出 %1").arg(native(temp)));

    const Finished listed = runProgram(restore, {QStringLiteral("--list"), temp}, environment);
    if (!listed.ok)
        throw failed(QStringLiteral("备份文件检查不通过（%1）").arg(listed.problem));
    const QSet<QString> withData = tablesWithData(listed.output);
    if (withData.isEmpty())
        throw failed(QStringLiteral("备份文件检查不通过（其中没有任何表的数据）"));
    // Only counted tables that exist in the database must carry data; unlike the file path, no row
    // counts are compared here.
    const QStringList present = db.tables();
    for (const char *table : countedTables) {
        const QString name = QLatin1String(table);
        if (present.contains(name) && !withData.contains(name))
            throw failed(QStringLiteral("备份文件检查不通过（其中没有 %1 表的数据）").arg(name));
    }
    // The earlier dump stays whole until this rename replaces it.
    if (!replaceFile(temp, target))
        throw failed(QStringLiteral("无法写入 %1").arg(native(target)));
    if (options.progress)
        options.progress(1, 1);
    // Written only after the target is replaced, so bktime never names a backup that was not made.
    writeLastBackup(db, options.now, QDir::toNativeSeparators(QDir::cleanPath(folder)));
    return target;
}

} // namespace

QString dayFolder(const QString &programFolder, const QDate &day)
{
    // One folder per day, named by yyyyMMdd digits, under rootFolderName inside the program
    // folder.
    return QDir(programFolder).filePath(rootFolderName + u'/' + day.toString(QStringLiteral("yyyyMMdd")));
}

QString ensureDayFolder(const QString &programFolder, const QDate &day)
{
    const QString folder = dayFolder(programFolder, day);
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw CoreError(QStringLiteral("无法建立备份文件夹 %1").arg(native(folder)));
    return folder;
}

LastBackup last(const QSqlDatabase &db)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT bk_time, bk_path FROM bktime ORDER BY id LIMIT 1"));
    // An empty bktime yields a LastBackup with empty time, which lastBackupText turns into empty
    // text.
    if (!query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString()};
}

QString lastBackupText(const LastBackup &backup)
{
    if (backup.time.isEmpty())
        return {};
    // The format writeLastBackup writes is tried first, then ISO 8601; text matching neither is
    // returned without a weekday.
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
    // The folder is not created here; ensureDayFolder does that for the day folder.
    if (!folderInfo.isDir())
        throw CoreError(QStringLiteral("备份没有完成：文件夹 %1 不存在。").arg(native(folder)));
    if (Database::isServer(db))
        return backupServer(db, folder, options);
    const QString source = db.databaseName();
    const QString target = QDir(folder).filePath(Database::fileName);
    // canonicalFilePath is empty for a path that does not exist, so a first backup into a folder
    // with no earlier target passes this check.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        throw CoreError(QStringLiteral("备份没有完成：不能备份到数据库自己所在的位置 %1。").arg(native(target)));
    const QString temp = target + QStringLiteral(".part");
    // Leftovers of a backup cut short earlier are cleared before the new copy starts.
    removeWithCompanions(temp);

    auto failed = [&](const QString &why) {
        removeWithCompanions(temp);
        return backupNotDone(why, target);
    };

    try {
        Connection from;
        openFile(from, source, SQLITE_OPEN_READWRITE);
        // One read transaction: the copy and the counts see the same moment, while others go on writing.
        run(from, "BEGIN");
        const QList<qint64> sourceCounts = rowCounts(from);
        {
            Connection to;
            // The temporary copy's connection closes at the end of this block, before COMMIT.
            openFile(to, temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup *copy = sqlite3_backup_init(to.handle, "main", from.handle, "main");
            if (!copy)
                throw failed(to.error());
            int step = SQLITE_OK;
            // BUSY and LOCKED are retried every 20 ms with no limit on retries; DONE or any other
            // code ends the loop.
            while (step == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED) {
                // A zero or negative count, which SQLite would read as all remaining pages at
                // once, becomes 1.
                step = sqlite3_backup_step(copy, qMax(1, options.pagesPerStep));
                const int total = sqlite3_backup_pagecount(copy);
                if (options.progress)
                    options.progress(total - sqlite3_backup_remaining(copy), total);
                if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            }
            // finish releases the backup object whatever happened; the last step code decides
            // success.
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
            // The copy is opened read-only and its counts must equal, table by table, those taken
            // in the source transaction.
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
        // The old target's log and index are already gone, so the new file is read alone after the
        // rename.
        if (!replaceFile(temp, target))
            throw failed(QStringLiteral("无法写入 %1").arg(native(target)));
    } catch (const CoreError &error) {
        removeWithCompanions(temp);
        // Messages built by backupNotDone, and the missing-folder message, already carry this
        // prefix and pass through as they are; engine errors from the connections are wrapped
        // once.
        if (error.userMessage().startsWith(QStringLiteral("备份没有完成")))
            throw;
        throw failed(error.userMessage());
    }
    // Reached only after the new backup has replaced the target.
    writeLastBackup(db, options.now, QDir::toNativeSeparators(QDir::cleanPath(folder)));
    return target;
}

// Three checks in order, stopping at the first reason: the path is a file, Database::checkExisting
// accepts it, and quick_check passes.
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

bool restoreAllowed(const QSqlDatabase &db)
{
    // Only a file database can be restored by swapping files.
    return !Database::isServer(db);
}

QString restoreFrom(QSqlDatabase &db, const QString &file, const Options &options)
{
    if (!restoreAllowed(db))
        throw CoreError(serverRestoreRefusal);
    if (file.trimmed().isEmpty())
        throw CoreError(QStringLiteral("数据保存路径不能为空!"));
    const QString live = db.databaseName();
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        throw CoreError(QStringLiteral("不能用正在使用的数据库恢复自己。"));
    // The chosen file is checked before anything is copied.
    QString reason = checkRestorable(file);
    if (!reason.isEmpty())
        throw CoreError(QStringLiteral("没有恢复：%1\n正在使用的数据没有改动。").arg(reason));

    // The copy is made beside the live file first, so a copy cut short leaves the live data untouched.
    const QString incoming = live + QStringLiteral(".restore");
    removeWithCompanions(incoming);
    {
        QFile in(file);
        // QSaveFile writes to a temporary file; incoming appears only when commit succeeds.
        QSaveFile out(incoming);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            throw CoreError(QStringLiteral("没有恢复：无法复制 %1（%2）\n正在使用的数据没有改动。")
                                .arg(native(file), in.error() != QFile::NoError ? in.errorString() : out.errorString()));
        const qint64 total = in.size();
        qint64 done = 0;
        QByteArray chunk;
        // Copies in 1 MiB chunks; read returns empty at the end and also on a read error.
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            // A short write stops the loop, leaving done below total.
            if (out.write(chunk) != chunk.size())
                break;
            done += chunk.size();
            if (options.progress)
                options.progress(done, total);
        }
        // Comparing done with total catches a read error or short write that the loop ended on,
        // besides a failed commit.
        if (done != total || !out.commit()) {
            removeWithCompanions(incoming);
            throw CoreError(QStringLiteral("没有恢复：复制 %1 没有完成（%2）\n正在使用的数据没有改动。")
                                .arg(native(file), out.errorString()));
        }
    }
    // The copy is checked again because it, not the chosen file, is what goes live.
    reason = checkRestorable(incoming);
    if (!reason.isEmpty()) {
        removeWithCompanions(incoming);
        throw CoreError(QStringLiteral("没有恢复：%1\n正在使用的数据没有改动。").arg(reason));
    }
    // The checks opened incoming through SQLite; any log or index they left beside it is removed
    // before incoming takes the live name.
    removeWithCompanions(incoming + QStringLiteral("-wal"));
    QFile::remove(incoming + QStringLiteral("-shm"));

    const QString kept = live + QStringLiteral(".恢复前-") + options.now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The write-ahead log is merged into the file first; whatever another connection may still hold in
    // it travels with the kept file, so the kept file is whole either way.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // The Qt connection must be closed before the live file is renamed away.
    db.close();
    bool swapped = false;
    // If moving the live file aside fails, nothing has moved and swapped stays false.
    if (replaceFile(live, kept)) {
        // A non-empty log moves with the kept file; the live name's log and index are then removed
        // so the new file is not read with the old log.
        if (QFileInfo(live + QStringLiteral("-wal")).size() > 0)
            replaceFile(live + QStringLiteral("-wal"), kept + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-shm"));
        swapped = replaceFile(incoming, live);
        // Putting the kept file back restores the live data under its own name.
        if (!swapped)
            replaceFile(kept, live);
    }
    // After a swap incoming no longer exists; this clears it, or its companions, in either case.
    removeWithCompanions(incoming);
    // Reopened before any throw, so the program keeps a working connection on whichever file holds
    // the live name.
    Database::reopen(db);
    if (!swapped)
        throw CoreError(QStringLiteral("没有恢复：无法替换数据库文件 %1\n正在使用的数据没有改动。").arg(native(live)));
    return kept;
}

// Looks on the PATH first, then under /usr/lib/postgresql/<version>/bin with the newest version
// first.
QString serverProgram(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        // Versions compare numerically, so "16" sorts before "9", where text order would put "9"
        // first.
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &version : found) {
        const QString candidate = versions.filePath(version + QStringLiteral("/bin/") + name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

} // namespace Backup
