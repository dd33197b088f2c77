/*
 * Gives each test a database of its own: a SQLite file in the object's temporary directory or,
 * when QINGHE_TEST_PG is set, a newly created database on that server. The server database is
 * reached through the same address with the database name swapped in. The destructor closes the
 * connection and drops the server database.
 */
#include "support/TempDatabase.h"

#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "support/ScratchServerDatabase.h"

#include <QUuid>

namespace {

// QINGHE_TEST_PG (postgresql://host:port/postgres?user=name) runs the tests on a server: each
// TempDatabase is a database of its own there, dropped afterwards.
ServerAddress testServer()
{
    return ServerChoice::fromUrl(qEnvironmentVariable("QINGHE_TEST_PG"));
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
    // A UUID in Id128 form has no braces or dashes, and the qt_ prefix makes it start with
    // letters, so the name works unquoted in SQL.
    m_serverDatabase = QStringLiteral("qt_") + QUuid::createUuid().toString(QUuid::Id128);
    ScratchServerDatabase::onServer(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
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
    // Releases this object's copy of the connection before Database::close runs.
    m_db = QSqlDatabase();
    Database::close(m_connectionName);
    if (!m_serverDatabase.isEmpty()) {
        try {
            // FORCE ends any other sessions still on the database so that the drop can go ahead.
            ScratchServerDatabase::onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const CoreError &) {
            // A leftover test database goes with the throwaway server.
        }
    }
}
