// The firm's database on a PostgreSQL server: connecting, setting up an empty database, refusing one
// that is not ours.
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Database {

namespace {

QString refusal(const ServerAddress &address, const QString &reason)
{
    // Used for every refusal after the connection opened. It names the address and says the
    // database was left unchanged.
    return QStringLiteral("无法使用数据库服务器 %1 上的数据库：%2。\n程序没有改动这个数据库。").arg(address.text(), reason);
}

// Chooses the message by whether the driver's error text mentions "password".
QString connectionFailure(const ServerAddress &address, const QString &error)
{
    // libpq's own words for a missing or wrong password.
    if (error.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return QStringLiteral("数据库服务器 %1 需要密码（用户 %2）：没有给出密码，或密码不对。\n%3")
            .arg(address.text(), address.user, error.trimmed());
    return QStringLiteral("无法连接数据库服务器 %1（主机 %2，数据库 %3）。请检查服务器是否开着、地址是否正确。\n%4")
        .arg(address.text(), address.host, address.database, error.trimmed());
}

// How many tables of other programs (not ours) the database holds, and whether it is ours.
struct Content
{
    int tables = 0;
    bool ours = false;
};

// tables counts every table in the current schema, including ours. ours is true only when
// qinghe_meta exists and its application_id row equals Schema::applicationId. An empty database
// gives tables 0 and ours false.
Content contentOf(const QSqlDatabase &db)
{
    Content content;
    content.tables = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                    "WHERE table_schema = current_schema()"))
                         .toInt();
    if (Dialect::hasTable(db, QStringLiteral("qinghe_meta")))
        content.ours = Sql::scalar(db, QStringLiteral("SELECT value FROM qinghe_meta WHERE name = 'application_id'")).toString()
                       == QString::number(Schema::applicationId);
    return content;
}

} // namespace

bool isServer(const QSqlDatabase &db)
{
    return Dialect::isPostgres(db);
}

QSqlDatabase openServer(const ServerAddress &address, const QString &password, const QString &connectionName,
                        const StepProgress &progress)
{
    // Registers the connection under connectionName. Every failure below goes through giveUp so
    // that this registration is removed again.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    // With no password given, none is set, and the driver is left to find one itself.
    if (!password.isEmpty())
        db.setPassword(password);
    // Limits the wait for an unreachable server to 10 seconds.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=qinghe"));
    // The local handle is reset before removeDatabase, so the registration is not removed while
    // this handle still uses it. After this, db is invalid.
    const auto giveUp = [&](const QString &message) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw CoreError(message);
    };
    if (!db.open())
        giveUp(connectionFailure(address, db.lastError().text()));
    try {
        Sql::exec(db, QStringLiteral("SET client_min_messages = warning"));
        Content content = contentOf(db);
        // A database with tables that are not ours is refused. A database with no tables at all is
        // set up as ours.
        if (content.tables > 0 && !content.ours)
            giveUp(refusal(address, QStringLiteral("这个数据库里已有别的程序的表，不是本程序的数据库")));
        if (!content.ours) {
            // Two clerks starting at once on the new database: the second waits, then finds it made.
            TransactionGuard guard(db);
            if (!contentOf(db).ours)
                Schema::create(db, progress);
            guard.commit();
        }
        // A stored version above ours is refused before any upgrade. An equal or lower one goes on
        // to Schema::upgrade.
        const int stored = Dialect::storedVersion(db);
        if (stored > Schema::version)
            giveUp(refusal(address, QStringLiteral("数据库来自更新版本的程序（数据版本 %1，本程序只认识到 %2），请升级程序")
                                        .arg(stored)
                                        .arg(Schema::version)));
        Schema::upgrade(db, progress);
    } catch (const CoreError &error) {
        // giveUp throws a CoreError inside this try and leaves db invalid. It is rethrown as is,
        // so a refusal is not wrapped twice.
        if (!db.isValid())
            throw;
        // Any other CoreError, such as a failed statement during create or upgrade, becomes a
        // refusal, and the connection is removed.
        giveUp(refusal(address, error.userMessage()));
    }
    return db;
}

} // namespace Database
