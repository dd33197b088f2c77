#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The work log: one line per notable action, its text the path of the action ("打印送货单-打印").
namespace WorkLog {

void write(const QSqlDatabase &db, const QString &user, const QString &action,
           const QDateTime &when = QDateTime::currentDateTime());

// Deletes lines more than 保留天数 whole days old when 清除日志 is on; an unset (or negative)
// 保留天数 keeps everything. Returns how many lines went.
int prune(const QSqlDatabase &db, const QDateTime &now = QDateTime::currentDateTime());

QString timestamp(const QDateTime &when);

} // namespace WorkLog
