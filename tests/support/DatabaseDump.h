#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Every row of every table, sorted, to compare the whole database before and after an operation.
QStringList databaseDump(const QSqlDatabase &db);
