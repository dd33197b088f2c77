#pragma once

#include <QSqlDatabase>
#include <QString>

// Makes every later UPDATE of the table fail, as a locked or failing database would, on the file and
// on a server alike.
void refuseUpdates(const QSqlDatabase &db, const QString &table);
