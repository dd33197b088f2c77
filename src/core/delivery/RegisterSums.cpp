#include "core/delivery/RegisterSums.h"

#include "core/common/CoreError.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QUuid>

#include <mutex>

#include <sqlite3.h>

// Lives on the sums thread. Each request opens its own connection there and closes it after, so a
// file replaced meanwhile (a restore) is read afresh and no read lingers on the file.
class RegisterSumsWorker : public QObject
{
public:
    explicit RegisterSumsWorker(QString path) : m_path(std::move(path)) {}

    RegisterQuery::Totals totals(const BoundSql &listQuery)
    {
        const QString name = QStringLiteral("sums-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        RegisterQuery::Totals result;
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                const QVariant native = db.driver()->handle();
                if (native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0)
                    setRunning(*static_cast<sqlite3 *const *>(native.constData()));
                try {
                    result = RegisterQuery::totals(db, listQuery);
                    ok = true;
                } catch (const CoreError &) {
                }
                setRunning(nullptr);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!ok)
            throw CoreError(QStringLiteral("无法读取数据库"));
        return result;
    }

    // From the caller's thread: stops the statement running now, if any.
    void interrupt()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            sqlite3_interrupt(m_running);
    }

private:
    void setRunning(sqlite3 *handle)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = handle;
    }

    QString m_path;
    std::mutex m_mutex;
    sqlite3 *m_running = nullptr;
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
    m_worker->interrupt();
    m_thread.quit();
    m_thread.wait();
}

std::optional<RegisterQuery::Totals> RegisterSums::request(const BoundSql &listQuery)
{
    const int generation = ++m_generation;
    m_query = listQuery;
    // The older sums are no longer wanted: stop their statement rather than wait for it.
    if (m_pending && m_worker)
        m_worker->interrupt();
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
