#include "support/TempDatabase.h"

#include "core/common/CoreError.h"
#include "core/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace {

// QINGHE_TEST_PG (postgresql://host:port/postgres?user=name) runs the tests on a server: each
// TempDatabase is a database of its own there, dropped afterwards.
ServerAddress testServer()
{
    const QUrl url(qEnvironmentVariable("QINGHE_TEST_PG"));
    ServerAddress address;
    address.host = url.host();
    address.port = url.port(5432);
    address.database = url.path().mid(1);
    address.user = QUrlQuery(url).queryItemValue(QStringLiteral("user"));
    if (address.user.isEmpty())
        address.user = url.userName();
    return address;
}

// Runs one statement on the server's maintenance database.
void onServer(const QString &sql)
{
    const ServerAddress server = testServer();
    const QString name = QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery query(db); !query.exec(sql))
            error = query.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw CoreError(QStringLiteral("test server: %1: %2").arg(sql, error));
}

} // namespace

bool TempDatabase::onServer()
{
    return qEnvironmentVariableIsSet("QINGHE_TEST_PG");
}

TempDatabase::TempDatabase(const QString &connectionName)
    : m_connectionName(connectionName)
{
    if (!onServer()) {
        m_db = Database::open(m_dir.path(), m_connectionName);
        return;
    }
    m_serverDatabase = QStringLiteral("qt_") + QUuid::createUuid().toString(QUuid::Id128);
    ::onServer(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
    ServerAddress address = testServer();
    address.database = m_serverDatabase;
    m_db = Database::openServer(address, {}, m_connectionName);
}

QString TempDatabase::address() const
{
    if (m_serverDatabase.isEmpty())
        return m_dir.path();
    const ServerAddress server = testServer();
    return QStringLiteral("postgresql://%1:%2/%3?user=%4").arg(server.host).arg(server.port).arg(m_serverDatabase, server.user);
}

TempDatabase::~TempDatabase()
{
    m_db = QSqlDatabase();
    Database::close(m_connectionName);
    if (!m_serverDatabase.isEmpty()) {
        try {
            ::onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const CoreError &) {
            // A leftover test database goes with the throwaway server.
        }
    }
}
