#pragma once

#include <QSqlDatabase>

struct sqlite3;

// Counts the virtual-machine instructions the connection's statements run while it lives (through
// SQLite's progress handler), so a test can tell work that grows with a table from work that does
// not. SQLite connections only; one at a time per connection.
class EngineWork
{
public:
    explicit EngineWork(const QSqlDatabase &db);
    ~EngineWork();

    EngineWork(const EngineWork &) = delete;
    EngineWork &operator=(const EngineWork &) = delete;

    qint64 instructions() const { return m_instructions; }

private:
    static int onProgress(void *context);

    sqlite3 *m_handle = nullptr;
    qint64 m_instructions = 0;
};
