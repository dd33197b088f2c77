#include "core/common/SettingsRow.h"

#include "core/db/Sql.h"

SettingsRow SettingsRow::load(const QSqlDatabase &db)
{
    SettingsRow row;
    // COALESCE keeps a row without 中文简称 first on every engine, as an empty name sorts first.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM 销货单位 ORDER BY COALESCE(中文简称, ''), id LIMIT 1"));
    if (query.next())
        row.m_record = query.record();
    return row;
}

bool SettingsRow::flag(const QString &column) const
{
    return Sql::toBool(m_record.value(column));
}
