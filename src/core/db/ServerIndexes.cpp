/*
 * Adds to a server database the register's indexes and a trigram GIN index on each searched text
 * column of four tables. Every statement uses IF NOT EXISTS, so calling add again leaves the
 * indexes already made in place.
 */
#include "core/db/ServerIndexes.h"

#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "core/masterdata/ProductSearch.h"

#include <QStringList>

namespace ServerIndexes {

void add(const QSqlDatabase &db)
{
    ScaleIndexes::addRegisterIndexes(db);
    // A trusted extension: the database's owner may add it.
    Sql::exec(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    struct Searched
    {
        const char *table;
        QStringList columns;
    };
    const QList<Searched> searched = {
        {"shd", RegisterQuery::freeTextColumns()},
        {"shdsp", {QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("规格型号")}},
        {"sp", ProductSearch::quickColumns()},
        {"cust", {QStringLiteral("客户名称"), QStringLiteral("客户编号"), QStringLiteral("拼音"), QStringLiteral("拼音首字母")}},
    };
    for (const Searched &s : searched) {
        // Indexes are named by column position: the second column of sp gives ix_sp_trgm_1.
        // Reordering a column list therefore creates new indexes beside the old ones.
        for (int i = 0; i < s.columns.size(); ++i)
            Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_trgm_%2 ON %1 USING gin (%3 gin_trgm_ops)")
                              .arg(QLatin1String(s.table))
                              .arg(i)
                              .arg(s.columns.at(i)));
    }
}

} // namespace ServerIndexes
