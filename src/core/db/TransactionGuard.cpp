/*
 * Wraps a scope of database work in a transaction, or in a numbered savepoint when another guard
 * is already open on the same connection name. A static counter per connection name records how
 * many guards are open. Each guard keeps the depth it opened at, which decides between BEGIN and
 * SAVEPOINT, COMMIT and RELEASE, and the form of rollback. Guards on one connection must end in
 * the reverse order of their creation.
 */
#include "core/db/TransactionGuard.h"

#include "core/common/CoreError.h"
#include "core/db/Dialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Open guards per connection name; the connection is used from the GUI thread only.
QHash<QString, int> &depths()
{
    static QHash<QString, int> map;
    return map;
}
}

TransactionGuard::TransactionGuard(const QSqlDatabase &db)
    : m_db(db)
{
    int &depth = depths()[m_db.connectionName()];
    m_depth = depth;
    // SQLite takes the write lock at once so a transaction never fails half-way on a busy file.
    const QString begin = m_db.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("BEGIN IMMEDIATE")
                                                                         : QStringLiteral("BEGIN");
    // The outermost guard begins the transaction; a guard opened while two are open makes
    // savepoint tg2.
    run(m_depth == 0 ? begin : QStringLiteral("SAVEPOINT tg%1").arg(m_depth));
    ++depth;
    if (m_depth == 0) {
        try {
            Dialect::lockForWriting(m_db);
        } catch (...) {
            --depth;
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
}

TransactionGuard::~TransactionGuard()
{
    if (m_finished)
        return;
    --depths()[m_db.connectionName()];
    QSqlQuery query(m_db);
    if (m_depth == 0) {
        query.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the nested work but leaves the savepoint open; RELEASE then removes
        // it so the outer transaction carries on.
        query.exec(QStringLiteral("ROLLBACK TO tg%1").arg(m_depth));
        query.exec(QStringLiteral("RELEASE tg%1").arg(m_depth));
    }
}

void TransactionGuard::commit()
{
    if (m_finished)
        return;
    run(m_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tg%1").arg(m_depth));
    m_finished = true;
    // Reached only when run succeeds; if it throws, m_finished stays false and the destructor
    // still rolls back and decrements.
    --depths()[m_db.connectionName()];
}

void TransactionGuard::run(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw CoreError(QStringLiteral("数据库事务失败：%1").arg(query.lastError().text()));
}
