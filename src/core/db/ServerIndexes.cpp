#include "core/db/ServerIndexes.h"

#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "core/masterdata/ProductSearch.h"

#include <QStringList>

namespace ServerIndexes {

void add(const QSqlDatabase &db)
{
    // The register lists a customer's notes, and a date range, in the order of these.
    for (const char *ddl : {"CREATE INDEX IF NOT EXISTS ix_shd_customer_number ON shd (客户名称, 送货单号)",
                            "CREATE INDEX IF NOT EXISTS ix_shd_customer_date ON shd (客户名称, 日期, 送货单号)",
                            "CREATE INDEX IF NOT EXISTS ix_shd_date2_number ON shd (日期2, 送货单号)"})
        Sql::exec(db, QString::fromUtf8(ddl));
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
        for (int i = 0; i < s.columns.size(); ++i)
            Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_trgm_%2 ON %1 USING gin (%3 gin_trgm_ops)")
                              .arg(QLatin1String(s.table))
                              .arg(i)
                              .arg(s.columns.at(i)));
    }
}

} // namespace ServerIndexes
