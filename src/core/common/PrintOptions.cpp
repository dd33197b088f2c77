/*
 * Stores two print settings on the settings row of 销货单位. Each setter reads that row's id through
 * SettingsRow, updates one column inside a TransactionGuard and commits after the update.
 */
#include "core/common/PrintOptions.h"

#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace PrintOptions {

void setDirectPrint(const QSqlDatabase &db, bool on)
{
    TransactionGuard guard(db);
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 直接打印 = :on WHERE id = :id"),
              {{":on", on ? 1 : 0}, {":id", SettingsRow::load(db).id()}});
    guard.commit();
}

void setDefaultFormat(const QSqlDatabase &db, const QString &formatName)
{
    TransactionGuard guard(db);
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 默认格式 = :name WHERE id = :id"),
              {{":name", formatName}, {":id", SettingsRow::load(db).id()}});
    guard.commit();
}

} // namespace PrintOptions
