#include "core/db/Schema.h"

#include "core/db/DefaultRows.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace Schema {

void create(const QSqlDatabase &db)
{
    TransactionGuard guard(db);
    for (const QString &statement : statements())
        Sql::exec(db, statement);
    DefaultRows::insert(db);
    Sql::exec(db, QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
    guard.commit();
}

void upgrade(const QSqlDatabase &db)
{
    // steps[i] takes a file from version i + 1 to i + 2; each adds, never drops.
    static const QList<QStringList> steps = {};
    const int current = Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    if (current >= version)
        return;
    TransactionGuard guard(db);
    for (int from = current; from < version; ++from) {
        for (const QString &statement : steps.value(from - 1))
            Sql::exec(db, statement);
    }
    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
    guard.commit();
}

} // namespace Schema
