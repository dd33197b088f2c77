/*
 * Reads and writes the 销货单位 row that sorts first by 中文简称 and then by id.
 */
#include "core/common/SettingsRow.h"

#include "core/db/ColumnUpdate.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

SettingsRow SettingsRow::load(const QSqlDatabase &db)
{
    SettingsRow row;
    // COALESCE keeps a row without 中文简称 first on every engine, as an empty name sorts first.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM 销货单位 ORDER BY COALESCE(中文简称, ''), id LIMIT 1"));
    // With no row the record stays empty, so isValid is false and every value is invalid.
    if (query.next())
        row.m_record = query.record();
    return row;
}

bool SettingsRow::flag(const QString &column) const
{
    return Sql::toBool(m_record.value(column));
}

void SettingsRow::save(const QSqlDatabase &db, const QVariantMap &values)
{
    TransactionGuard guard(db);
    // Looked up in load's own order, so the write lands on the row later loads read. After an
    // insert, the row is read again to learn its id.
    QVariant id = load(db).id();
    if (id.isNull()) {
        Sql::exec(db, QStringLiteral("INSERT INTO 销货单位 DEFAULT VALUES"));
        id = load(db).id();
    }
    ColumnUpdate::byId(db, QStringLiteral("销货单位"), id, values);
    guard.commit();
}
