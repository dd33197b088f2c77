#include "core/delivery/RegisterLookups.h"

#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"

namespace RegisterLookups {

namespace {

// column is one of the fixed names below, never text from the user.
QStringList distinctValues(const QSqlDatabase &db, const QString &column)
{
    QStringList values;
    QSqlQuery query =
        Sql::exec(db, QStringLiteral("SELECT DISTINCT %1 FROM shd WHERE %1 IS NOT NULL ORDER BY %1").arg(column));
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

Lists read(const QSqlDatabase &db)
{
    Lists lists;
    // From the per-customer totals where the file keeps them: no pass over every note.
    lists.customers = RegisterQuery::customerNames(db);
    lists.statuses = distinctValues(db, QStringLiteral("状态"));
    lists.vehicles = distinctValues(db, QStringLiteral("送货车牌"));
    lists.makers = distinctValues(db, QStringLiteral("开单人员"));
    lists.salesmen = distinctValues(db, QStringLiteral("业务员"));
    lists.payments = distinctValues(db, QStringLiteral("收款方式"));
    lists.signers = distinctValues(db, QStringLiteral("签回人员"));
    return lists;
}

} // namespace RegisterLookups
