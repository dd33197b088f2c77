#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Every row of every table as "table:v1|v2|…", sorted within each table, to compare a whole
// database before and after an operation that must leave it as it was.
namespace DatabaseDump {

// Tables named in leftOut are not dumped.
QStringList rows(const QSqlDatabase &db, const QStringList &leftOut = {});

} // namespace DatabaseDump
