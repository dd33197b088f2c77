#include "core/masterdata/LookupLists.h"

#include "core/db/Sql.h"

namespace LookupLists {

namespace {

// The one reading of a category; only the grouping and the order differ between the lists.
QStringList read(const QSqlDatabase &db, const QString &category, const QString &groupAndOrder)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT m.名称 FROM ZLMC m JOIN zllb c ON c.zid = m.ZID "
                                               "WHERE c.资料类别 = :c ") + groupAndOrder,
                            {{":c", category}});
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

} // namespace

QStringList entries(const QSqlDatabase &db, const QString &category)
{
    return read(db, category, QStringLiteral("ORDER BY m.id"));
}

QStringList distinctEntries(const QSqlDatabase &db, const QString &category)
{
    return read(db, category, QStringLiteral("GROUP BY m.名称 ORDER BY MIN(m.id)"));
}

} // namespace LookupLists
