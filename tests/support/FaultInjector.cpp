/*
 * Counts each statement start on a SQLite connection through a statement trace callback. When the
 * count reaches the target set by failAt, it interrupts the connection and keeps the statement's
 * text. The constructor installs the trace and the destructor removes it.
 */
#include "support/FaultInjector.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

FaultInjector::FaultInjector(const QSqlDatabase &db)
{
    // The hook is SQLite's own: on another engine the handle is no sqlite3.
    if (db.driverName() != QLatin1String("QSQLITE"))
        qFatal("FaultInjector works on SQLite connections only, not %s", qPrintable(db.driverName()));
    const QVariant handle = db.driver()->handle();
    m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &FaultInjector::onStatement, this);
}

FaultInjector::~FaultInjector()
{
    sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

void FaultInjector::failAt(int statement)
{
    // Resetting the count makes the target relative to the next statement, and forgets any earlier
    // firing.
    m_started = 0;
    m_failAt = statement;
    m_fired = false;
    m_firedStatement.clear();
}

int FaultInjector::onStatement(unsigned, void *context, void *, void *text)
{
    auto *self = static_cast<FaultInjector *>(context);
    if (++self->m_started == self->m_failAt) {
        self->m_fired = true;
        self->m_firedStatement = QString::fromUtf8(static_cast<const char *>(text));
        sqlite3_interrupt(self->m_handle);
    }
    return 0;
}
