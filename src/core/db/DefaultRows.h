#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace DefaultRows {

// The lookup categories the screens read; the settings screen offers no way to add one.
const QStringList &lookupCategories();

// The rows a new database needs for the program to start.
void insert(const QSqlDatabase &db);

} // namespace DefaultRows
