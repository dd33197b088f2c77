#include "core/delivery/RegisterSums.h"

#include "core/common/CoreError.h"
#include "core/db/Dialect.h"
#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

#include <mutex>

#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

// How the sums thread connects: read-only to the same file, or to the same server database as the
// same user.
struct SumsConnection
{
    QString driver;
    QString database;
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString options;
};

// Lives on the sums thread. It keeps one connection there between requests, so the file's schema
// and the pages it read stay at hand. A file replaced meanwhile (a restore renames another file into
// place) is noticed by its identity and opened afresh; a server connection that broke is opened again.
class RegisterSumsWorker : public QObject
{
public:
    explicit RegisterSumsWorker(SumsConnection connection)
        : m_connection(std::move(connection)),
          m_name(QStringLiteral("sums-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
    }
    ~RegisterSumsWorker() override { close(); }

    RegisterQuery::Totals totals(const BoundSql &listQuery)
    {
        RegisterQuery::Totals result;
        if (m_open && fileIdentity() != m_openedIdentity)
            close();
        // A kept server connection may have been dropped by the server; one fresh attempt follows.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool wasOpen = m_open;
            if (!open())
                break;
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            try {
                const QVariant native = db.driver()->handle();
                if (native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0)
                    setRunning(*static_cast<sqlite3 *const *>(native.constData()));
                else if (Dialect::isPostgres(db))
                    setRunning(m_serverProcess);
                result = RegisterQuery::totals(db, listQuery);
                setRunning(nullptr);
                setRunning(qint64(0));
                return result;
            } catch (const CoreError &) {
                setRunning(nullptr);
                setRunning(qint64(0));
            }
            // A statement cancelled because a newer request came is not a broken connection: no retry.
            if (!wasOpen || !Dialect::isPostgres(db) || QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
                break;
            close();
        }
        throw CoreError(QStringLiteral("无法读取数据库"));
    }

    // On the sums thread: lets go of the connection.
    void close()
    {
        if (!m_open)
            return;
        m_open = false;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    // From the caller's thread: stops the statement running now, if any. A server is asked to cancel
    // it over the caller's connection.
    void interrupt(const QSqlDatabase &callers)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            sqlite3_interrupt(m_running);
        if (m_runningOnServer != 0 && Dialect::isPostgres(callers)) {
            QSqlQuery cancel(callers);
            cancel.prepare(QStringLiteral("SELECT pg_cancel_backend(:pid)"));
            cancel.bindValue(QStringLiteral(":pid"), m_runningOnServer);
            // Too late is harmless: the statement had ended and its sums are not delivered.
            cancel.exec();
        }
    }

private:
    bool open()
    {
        if (m_open)
            return true;
        QSqlDatabase db = QSqlDatabase::addDatabase(m_connection.driver, m_name);
        db.setDatabaseName(m_connection.database);
        db.setHostName(m_connection.host);
        db.setPort(m_connection.port);
        db.setUserName(m_connection.user);
        db.setPassword(m_connection.password);
        db.setConnectOptions(m_connection.options);
        m_openedIdentity = fileIdentity();
        if (!db.open()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            return false;
        }
        m_open = true;
        m_serverProcess = 0;
        // A pass over tens of thousands of notes reads pages all over the file: mapped, they are read in
        // place instead of being copied into this connection's cache. Only reads go through the map.
        if (db.driverName() == QLatin1String("QSQLITE"))
            QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 2147418112"));
        if (Dialect::isPostgres(db)) {
            try {
                m_serverProcess = Sql::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            } catch (const CoreError &) {
            }
        }
        return true;
    }

    // Device and inode of the file (nothing for a server): a restore puts another file under the name.
    std::pair<qint64, qint64> fileIdentity() const
    {
        struct stat info;
        if (m_connection.driver != QLatin1String("QSQLITE")
            || ::stat(QFile::encodeName(m_connection.database).constData(), &info) != 0)
            return {-1, -1};
        return {qint64(info.st_dev), qint64(info.st_ino)};
    }

    void setRunning(sqlite3 *handle)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = handle;
    }
    void setRunning(qint64 serverProcess)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_runningOnServer = serverProcess;
    }

    SumsConnection m_connection;
    QString m_name;
    bool m_open = false;
    std::pair<qint64, qint64> m_openedIdentity{-1, -1};
    qint64 m_serverProcess = 0;
    std::mutex m_mutex;
    sqlite3 *m_running = nullptr;
    qint64 m_runningOnServer = 0;
};

RegisterSums::RegisterSums(const QSqlDatabase &db, QObject *parent)
    : QObject(parent), m_db(db)
{
    const QString path = db.databaseName();
    SumsConnection connection;
    if (Dialect::isPostgres(db)) {
        connection = {db.driverName(), path, db.hostName(), db.port(), db.userName(), db.password(), db.connectOptions()};
    } else {
        // Only a file on disk can be read from a second connection.
        if (db.driverName() != QLatin1String("QSQLITE") || path.isEmpty() || path.startsWith(u':')
            || path.startsWith(QStringLiteral("file:")) || !QFileInfo(path).isFile())
            return;
        connection = {db.driverName(), QFileInfo(path).absoluteFilePath(), {}, -1, {}, {},
                      QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")};
    }
    m_worker = new RegisterSumsWorker(std::move(connection));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("register sums"));
    m_thread.start();
}

RegisterSums::~RegisterSums()
{
    if (!m_worker)
        return;
    ++m_generation;
    m_worker->interrupt(m_db);
    m_thread.quit();
    m_thread.wait();
}

std::optional<RegisterQuery::Totals> RegisterSums::request(const BoundSql &listQuery)
{
    const int generation = ++m_generation;
    m_query = listQuery;
    // The older sums are no longer wanted: stop their statement rather than wait for it.
    if (m_pending && m_worker)
        m_worker->interrupt(m_db);
    m_pending = false;
    // Quick only where the per-customer totals are kept (the file); a server sums the notes.
    if (!m_worker || (listQuery.sums && ScaleIndexes::hasCustomerTotals(m_db)))
        return RegisterQuery::totals(m_db, listQuery);

    m_pending = true;
    RegisterSumsWorker *worker = m_worker;
    const std::atomic<int> *latest = &m_generation;
    QMetaObject::invokeMethod(worker, [this, worker, latest, generation, listQuery] {
        if (latest->load() != generation)
            return;
        RegisterQuery::Totals totals;
        bool ok = true;
        try {
            totals = worker->totals(listQuery);
        } catch (const CoreError &) {
            ok = false;
        }
        QMetaObject::invokeMethod(this, [this, generation, totals, ok] { delivered(generation, totals, ok); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return std::nullopt;
}

void RegisterSums::delivered(int generation, const RegisterQuery::Totals &totals, bool ok)
{
    if (generation != m_generation.load())
        return;
    m_pending = false;
    // A failure on the second connection (a file that cannot be shared) costs time, never the sums.
    emit ready(ok ? totals : RegisterQuery::totals(m_db, m_query));
}
