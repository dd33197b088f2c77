#include "core/delivery/RegisterLookups.h"

#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"

namespace RegisterLookups {

namespace {

QStringList distinctValues(const QSqlDatabase &db, const QString &column)
{
    QStringList values;
    QSqlQuery query = Sql::exec(db, valuesStatement(column));
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

QString valuesStatement(const QString &column)
{
    // Each value is found by one seek in the column's index, from the smallest to the next larger: a
    // handful of seeks for a handful of vehicles, where a DISTINCT would read every note of ten years.
    return QStringLiteral("WITH RECURSIVE found (v) AS ("
                          "SELECT MIN(%1) FROM shd WHERE %1 IS NOT NULL "
                          "UNION ALL SELECT (SELECT MIN(%1) FROM shd WHERE %1 > found.v) FROM found "
                          "WHERE found.v IS NOT NULL) "
                          "SELECT v FROM found WHERE v IS NOT NULL")
        .arg(column);
}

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
