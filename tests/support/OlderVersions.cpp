#include "support/OlderVersions.h"

#include "core/db/Sql.h"

namespace OlderVersions {

void dropSearchIndexes(const QSqlDatabase &db)
{
    for (const char *index : {"sp_search", "shd_search", "shdsp_search"}) {
        const QString name = QString::fromLatin1(index);
        for (const char *suffix : {"_insert", "_delete", "_update"})
            Sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(name, QLatin1String(suffix)));
        Sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    }
}

} // namespace OlderVersions
