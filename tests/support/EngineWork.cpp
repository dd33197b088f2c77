/*
 * Installs a SQLite progress handler on the connection's raw handle while the object lives, and
 * counts its calls.
 */
#include "support/EngineWork.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

EngineWork::EngineWork(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    // With an interval of 1 the callback runs after every virtual-machine instruction, so the
    // count is exact.
    sqlite3_progress_handler(m_handle, 1, &EngineWork::onProgress, this);
}

EngineWork::~EngineWork()
{
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int EngineWork::onProgress(void *context)
{
    ++static_cast<EngineWork *>(context)->m_instructions;
    return 0; // never interrupts
}
