#pragma once

#include <QSqlDatabase>

// All-or-nothing scope: commits on commit(), rolls back when left any other way.
// Nested guards on one connection become savepoints, so an operation that runs its
// own transaction can also be called inside a larger one.
class TransactionGuard
{
public:
    explicit TransactionGuard(const QSqlDatabase &db);
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    void run(const QString &sql);

    QSqlDatabase m_db;
    int m_depth = 0;
    bool m_finished = false;
};
