#include "core/common/WorkLog.h"

#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"

namespace WorkLog {

QString timestamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void write(const QSqlDatabase &db, const QString &user, const QString &action, const QDateTime &when)
{
    Sql::exec(db, QStringLiteral("INSERT INTO wlog (日期, 用户, 操作) VALUES (:when, :user, :action)"),
              {{":when", timestamp(when)}, {":user", user}, {":action", action}});
}

int prune(const QSqlDatabase &db, const QDateTime &now)
{
    const SettingsRow settings = SettingsRow::load(db);
    if (!settings.flag(QStringLiteral("清除日志")))
        return 0;
    // An unset or negative retention keeps the whole log: only a number the firm gave can delete lines.
    bool given = false;
    const QVariant retention = settings.value(QStringLiteral("保留天数"));
    const int keepDays = retention.isNull() ? 0 : retention.toInt(&given);
    if (!given || keepDays < 0)
        return 0;
    // More than keepDays whole days between the line's date and today.
    const QString firstKeptDay = now.date().addDays(-keepDays).toString(Qt::ISODate);
    QSqlQuery query = Sql::exec(db, QStringLiteral("DELETE FROM wlog WHERE 日期 < :day"), {{":day", firstKeptDay}});
    return query.numRowsAffected();
}

} // namespace WorkLog
