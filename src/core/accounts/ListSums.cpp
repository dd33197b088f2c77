/*
 * Wraps the list's own statement as a subquery and sums each requested column in one aggregate
 * row.
 */
#include "core/accounts/ListSums.h"

#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"

#include <QSqlQuery>

namespace ListSums {

QList<double> of(const QSqlDatabase &db, const BoundSql &list, const QStringList &columns)
{
    QStringList sums;
    for (const QString &column : columns)
        sums << QStringLiteral("SUM(%1)").arg(column);
    BoundSql statement = list;
    // Ordering does not change a sum, so the wrapped statement runs without it.
    statement.orderBy.clear();
    statement.sql = QStringLiteral("SELECT %1 FROM (%2) AS listed").arg(sums.join(QStringLiteral(", ")), list.sql);
    QSqlQuery query = RegisterQuery::run(db, statement);
    const bool found = query.next();
    QList<double> values;
    for (int i = 0; i < columns.size(); ++i)
        values << (found ? Sql::toDouble(query.value(i)) : 0.0);
    return values;
}

} // namespace ListSums
