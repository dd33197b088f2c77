#include "support/TempDatabase.h"

#include "core/db/Database.h"

TempDatabase::TempDatabase(const QString &connectionName)
    : m_connectionName(connectionName)
{
    m_db = Database::open(m_dir.path(), m_connectionName);
}

TempDatabase::~TempDatabase()
{
    m_db = QSqlDatabase();
    Database::close(m_connectionName);
}
