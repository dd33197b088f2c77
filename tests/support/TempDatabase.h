#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A new database with the default rows in a temporary program folder, removed afterwards. With
// QINGHE_TEST_PG set, the database is a new one on that PostgreSQL server (the folder stays local).
class TempDatabase
{
public:
    explicit TempDatabase(const QString &connectionName = QStringLiteral("test"));
    ~TempDatabase();

    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    QSqlDatabase db() const { return m_db; }
    QString folder() const { return m_dir.path(); }
    QString connectionName() const { return m_connectionName; }
    // Where another program finds this database: the folder, or the server address with its name.
    QString address() const;
    // Whether the tests run on a server.
    static bool onServer();

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_serverDatabase;
};
