#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A new database with the default rows in a temporary program folder, removed afterwards.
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

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_db;
};
