/*
 * Reads and writes the setlm row with the lowest id, which is the row ScreenCaptions reads at
 * start-up.
 */
#include "core/common/ScreenSettings.h"

#include "core/db/ColumnUpdate.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QSqlRecord>

namespace ScreenSettings {

namespace {
// Null when setlm is empty; save uses that to decide whether to insert a row.
QVariant firstRowId(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT MIN(id) FROM setlm"));
}
} // namespace

QVariantMap load(const QSqlDatabase &db)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM setlm ORDER BY id LIMIT 1"));
    const bool found = query.next();
    const QSqlRecord record = query.record();
    QVariantMap values;
    for (int i = 0; i < record.count(); ++i)
        values.insert(record.fieldName(i), found ? query.value(i) : QVariant());
    return values;
}

void save(const QSqlDatabase &db, const QVariantMap &values)
{
    TransactionGuard guard(db);
    QVariant id = firstRowId(db);
    if (id.isNull()) {
        // Gives one column an empty string only to create a row; firstRowId then finds its id.
        // This runs inside the same transaction, so a later failure undoes the insert too.
        Sql::exec(db, QStringLiteral("INSERT INTO setlm (发货方式) VALUES ('')"));
        id = firstRowId(db);
    }
    ColumnUpdate::byId(db, QStringLiteral("setlm"), id, values);
    // Without this commit the guard rolls back, including a freshly inserted row.
    guard.commit();
}

} // namespace ScreenSettings
