/*
 * Writes chosen columns of one row in a single UPDATE: names are checked against the table's
 * record first, then each value is bound through a numbered placeholder.
 */
#include "core/db/ColumnUpdate.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"

#include <QSqlRecord>
#include <QStringList>

namespace ColumnUpdate {

void byId(const QSqlDatabase &db, const QString &table, const QVariant &id, const QVariantMap &values)
{
    if (values.isEmpty())
        return;
    const QSqlRecord columns = db.record(table);
    QStringList assignments;
    int n = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // id is refused in any letter case, so the key that WHERE matches can never be rewritten
        // through the map.
        if (columns.indexOf(it.key()) < 0 || it.key().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            throw CoreError(QStringLiteral("数据表 %1 没有可写的栏目“%2”。").arg(table, it.key()));
        assignments << QStringLiteral("%1 = :v%2").arg(it.key()).arg(n++);
    }
    QSqlQuery query = Sql::prepare(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = :id").arg(table, assignments.join(u", ")));
    n = 0;
    // Walks the map in the same key order as the first loop, so :vN receives the value of the Nth
    // assignment.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QStringLiteral(":v%1").arg(n++), it.value());
    query.bindValue(QStringLiteral(":id"), id);
    Sql::execPrepared(query);
}

} // namespace ColumnUpdate
