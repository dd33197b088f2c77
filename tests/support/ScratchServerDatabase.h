#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A new, empty database of its own on the test server named by QINGHE_TEST_PG
// (postgresql://host:port/postgres?user=name), for tests that set up their tables by hand; dropped
// afterwards. Failures to set it up throw CoreError.
class ScratchServerDatabase
{
public:
    // Why no test server can be used (empty when QINGHE_TEST_PG is set).
    static QString unavailable();

    // The database is named the prefix and a unique part; any characters may be in the prefix.
    explicit ScratchServerDatabase(const QString &connectionName, const QString &namePrefix = QStringLiteral("scratch_"));
    ~ScratchServerDatabase();

    ScratchServerDatabase(const ScratchServerDatabase &) = delete;
    ScratchServerDatabase &operator=(const ScratchServerDatabase &) = delete;

    QSqlDatabase db() const { return m_db; }
    QString name() const { return m_name; }

    // Runs a statement as written (not prepared: the server does not prepare CREATE, GRANT and the like).
    void run(const QString &sql) const;
    // bktime with its first row, as a new database has it, and shd holding the given note numbers.
    void makeNoteTables(const QStringList &notes);

    // A connection, not opened, to a database of the test server (as its user unless one is given).
    static QSqlDatabase connection(const QString &database, const QString &connectionName, const QString &user = {});
    // Runs one statement on the server's own database (the one in QINGHE_TEST_PG).
    static void onServer(const QString &sql);
    // --host, --port and --username of the test server, for its client programs.
    static QStringList clientArguments();
    // A PostgreSQL client program: on PATH, else in the newest /usr/lib/postgresql/*/bin.
    static QString clientProgram(const QString &name);

private:
    QString m_connectionName;
    QString m_name;
    QSqlDatabase m_db;
};
