#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Interrupts the n-th SQL statement the connection starts (trigger programs count too), as a
// failing disk or engine would. SQLite connections only.
class FaultInjector
{
public:
    explicit FaultInjector(const QSqlDatabase &db);
    ~FaultInjector();

    FaultInjector(const FaultInjector &) = delete;
    FaultInjector &operator=(const FaultInjector &) = delete;

    // Counts from the next statement on; 0 lets every statement run.
    void failAt(int statement);
    bool fired() const { return m_fired; }
    // The text of the statement that was interrupted.
    QString firedStatement() const { return m_firedStatement; }

private:
    static int onStatement(unsigned type, void *context, void *statement, void *text);

    sqlite3 *m_handle = nullptr;
    int m_started = 0;
    int m_failAt = 0;
    bool m_fired = false;
    QString m_firedStatement;
};
