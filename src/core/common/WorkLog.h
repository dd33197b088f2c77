#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The work log: one line per notable action, its text the path of the action ("打印送货单-打印").
namespace WorkLog {

void write(const QSqlDatabase &db, const QString &user, const QString &action,
           const QDateTime &when = QDateTime::currentDateTime());

// Deletes lines older than keepDays whole days when the settings ask for it; returns how many.
int prune(const QSqlDatabase &db, const QDateTime &now = QDateTime::currentDateTime());

QString timestamp(const QDateTime &when);

} // namespace WorkLog
