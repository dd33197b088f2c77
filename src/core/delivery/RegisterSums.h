#pragma once

#include "core/delivery/BoundSql.h"
#include "core/delivery/RegisterQuery.h"

#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <optional>

class RegisterSumsWorker;

// The register's footer sums without holding up its rows. Sums the per-customer totals give come
// back at once; sums that need a pass over the matching notes run on a thread of their own, over a
// read-only connection of their own to the same file (or a connection of their own to the same
// server database), and arrive through ready(). A server keeps no per-customer totals: its sums
// always arrive later. A newer request
// replaces an older one: the older is interrupted and its result never delivered.
class RegisterSums : public QObject
{
    Q_OBJECT

public:
    explicit RegisterSums(const QSqlDatabase &db, QObject *parent = nullptr);
    ~RegisterSums() override;

    // The sums of the list when they are quick to get; otherwise nullopt, and ready() follows.
    // A database without a file of its own is summed here and now.
    std::optional<RegisterQuery::Totals> request(const BoundSql &listQuery);

    // Whether a request is still being worked out.
    bool pending() const { return m_pending; }

signals:
    void ready(const RegisterQuery::Totals &totals);

private:
    void delivered(int generation, const RegisterQuery::Totals &totals, bool ok);

    QSqlDatabase m_db;
    BoundSql m_query;
    QThread m_thread;
    RegisterSumsWorker *m_worker = nullptr;
    std::atomic<int> m_generation{0};
    bool m_pending = false;
};
