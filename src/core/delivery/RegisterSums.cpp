#include "core/delivery/RegisterSums.h"

#include "core/common/CoreError.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QUuid>

#include <sqlite3.h>

// Lives on the sums thread; its connection is made, used and closed there.
class RegisterSumsWorker : public QObject
{
public:
    explicit RegisterSumsWorker(QString path) : m_path(std::move(path)) {}

    ~RegisterSumsWorker() override
    {
        handle = nullptr;
        if (m_name.isEmpty())
            return;
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    QSqlDatabase connection()
    {
        if (m_name.isEmpty()) {
            m_name = QStringLiteral("sums-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                throw CoreError(QStringLiteral("无法打开数据库"));
            const QVariant native = db.driver()->handle();
            if (native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0)
                handle = *static_cast<sqlite3 *const *>(native.constData());
        }
        return QSqlDatabase::database(m_name, false);
    }

    // Read by the caller's thread to stop a statement that is no longer wanted.
    std::atomic<sqlite3 *> handle{nullptr};

private:
    QString m_path;
    QString m_name;
};

RegisterSums::RegisterSums(const QSqlDatabase &db, QObject *parent)
    : QObject(parent), m_db(db)
{
    const QString path = db.databaseName();
    // Only a file on disk can be read from a second connection.
    if (db.driverName() != QLatin1String("QSQLITE") || path.isEmpty() || path.startsWith(u':')
        || path.startsWith(QStringLiteral("file:")) || !QFileInfo(path).isFile())
        return;
    m_worker = new RegisterSumsWorker(QFileInfo(path).absoluteFilePath());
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
    if (sqlite3 *running = m_worker->handle.load())
        sqlite3_interrupt(running);
    m_thread.quit();
    m_thread.wait();
}

std::optional<RegisterQuery::Totals> RegisterSums::request(const BoundSql &listQuery)
{
    const int generation = ++m_generation;
    m_query = listQuery;
    if (m_pending && m_worker) {
        // The older sums are no longer wanted: stop their statement rather than wait for it.
        if (sqlite3 *running = m_worker->handle.load())
            sqlite3_interrupt(running);
    }
    m_pending = false;
    if (!m_worker || listQuery.sums)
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
            totals = RegisterQuery::totals(worker->connection(), listQuery);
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
