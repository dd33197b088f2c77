#include "core/db/Database.h"

#include "core/common/CoreError.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>

namespace Database {

namespace {

const char sqliteMagic[] = "SQLite format 3";

QString refusal(const QString &path, const QString &reason)
{
    return QStringLiteral("无法使用数据库文件 %1：%2。\n程序没有改动这个文件。请检查文件，或从备份恢复后再启动。")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Header checks need no SQLite at all, so a foreign file is never handed to the engine.
QString checkHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取（%1）").arg(file.errorString());
    const qint64 size = file.size();
    if (size == 0)
        return QStringLiteral("文件是空的");
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray(sqliteMagic, sizeof sqliteMagic)))
        return QStringLiteral("这不是本程序的数据库文件");
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    qint64 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("文件头已损坏");
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // A write-ahead log or rollback journal beside the file still holds pages of an interrupted
    // write; SQLite completes or undoes it on open, so the file alone may look short.
    const bool journalBeside = QFileInfo(path + QStringLiteral("-wal")).size() > 0
                               || QFileInfo(path + QStringLiteral("-journal")).size() > 0;
    if (size % pageSize != 0
        || (!journalBeside && changeCounter == validFor && size < qint64(pageCount) * pageSize))
        return QStringLiteral("文件不完整（可能被截断或损坏）");
    return {};
}

QString checkContent(const QString &path)
{
    const QString name = QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            reason = QStringLiteral("文件无法打开（%1）").arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) {
                reason = QStringLiteral("文件已损坏（%1）").arg(q.lastError().text());
            } else if (q.value(0).toInt() != Schema::applicationId) {
                reason = QStringLiteral("这是另一个程序的数据库文件");
            } else if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
                reason = QStringLiteral("文件已损坏（%1）").arg(q.lastError().text());
            } else if (q.value(0).toInt() > Schema::version) {
                reason = QStringLiteral("文件来自更新版本的程序（数据版本 %1，本程序只认识到 %2），请升级程序")
                             .arg(q.value(0).toInt())
                             .arg(Schema::version);
            } else if (q.value(0).toInt() < 1) {
                reason = QStringLiteral("文件没有完成建立");
            } else if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next()) {
                reason = QStringLiteral("文件已损坏（%1）").arg(q.lastError().text());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}

void configure(const QSqlDatabase &db)
{
    // A note that was printed must survive a power cut: full sync on every commit.
    Sql::exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Sql::exec(db, QStringLiteral("PRAGMA synchronous = FULL"));
    // The program copies the log into the file in idle moments (copyLogIntoFile). Without them, the
    // commit that fills the log copies it. A posting rewrites the same pages (the newest notes, lines,
    // indexes and totals) as the postings before it: with room for about fifty postings instead of
    // five, those pages are copied once for many notes. The log stays under about 40 MB.
    Sql::exec(db, QStringLiteral("PRAGMA wal_autocheckpoint = 10000"));
    Sql::exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
}

QSqlDatabase openConnection(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw CoreError(refusal(path, QStringLiteral("文件无法打开（%1）").arg(error)));
    }
    configure(db);
    return db;
}

// Builds the new file under a temporary name, so a start cut short never leaves a half-made trfp.mdb.
void createNew(const QString &path, const StepProgress &progress)
{
    const QString temp = path + QStringLiteral(".new");
    for (const QString &leftover : {temp, temp + QStringLiteral("-wal"), temp + QStringLiteral("-shm"),
                                    temp + QStringLiteral("-journal")})
        QFile::remove(leftover);
    const QString name = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(temp);
            if (!db.open())
                throw CoreError(refusal(path, QStringLiteral("无法建立数据库（%1）").arg(db.lastError().text())));
            Schema::create(db, progress);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        QFile::remove(temp);
        throw;
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw CoreError(refusal(path, QStringLiteral("无法建立数据库文件")));
    }
}

} // namespace

QString filePath(const QString &programFolder)
{
    return QDir(programFolder).absoluteFilePath(fileName);
}

QString checkExisting(const QString &path)
{
    QString reason = checkHeader(path);
    if (reason.isEmpty())
        reason = checkContent(path);
    return reason;
}

QSqlDatabase open(const QString &programFolder, const QString &connectionName, const StepProgress &progress)
{
    if (!QDir().mkpath(programFolder))
        throw CoreError(QStringLiteral("无法建立程序文件夹 %1").arg(QDir::toNativeSeparators(programFolder)));
    const QString path = filePath(programFolder);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            throw CoreError(refusal(path, QStringLiteral("这不是一个文件")));
        const QString reason = checkExisting(path);
        if (!reason.isEmpty())
            throw CoreError(refusal(path, reason));
    } else {
        createNew(path, progress);
    }
    QSqlDatabase db = openConnection(path, connectionName);
    try {
        Schema::upgrade(db, progress);
    } catch (const CoreError &error) {
        // The upgrade is one transaction: nothing of it stays, and the next start tries again.
        db = QSqlDatabase();
        close(connectionName);
        throw CoreError(refusal(path, QStringLiteral("升级到新版本的数据时出错（%1）").arg(error.userMessage())));
    }
    return db;
}

void reopen(QSqlDatabase &db)
{
    if (!db.open())
        throw CoreError(refusal(db.databaseName(), QStringLiteral("文件无法打开（%1）").arg(db.lastError().text())));
    configure(db);
    Schema::upgrade(db);
}

void copyLogIntoFile(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return;
    // Refused inside a transaction, and harmless when refused: the log is copied next time.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

void close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace Database
