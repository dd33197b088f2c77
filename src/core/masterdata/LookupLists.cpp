#include "core/masterdata/LookupLists.h"

#include "core/db/Sql.h"

namespace LookupLists {

QStringList entries(const QSqlDatabase &db, const QString &category)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT DISTINCT m.名称 FROM ZLMC m JOIN zllb c ON c.zid = m.ZID "
                                               "WHERE c.资料类别 = :c AND m.名称 IS NOT NULL ORDER BY m.名称"),
                            {{":c", category}});
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

} // namespace LookupLists
