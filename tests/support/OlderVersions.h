#pragma once

#include <QSqlDatabase>

// Turns a file made by this build back into the shape of an older version, for upgrade tests.
namespace OlderVersions {

// What a file of version 2 lacks: the search indexes and the triggers that keep them current.
// Leaves user_version alone.
void dropSearchIndexes(const QSqlDatabase &db);

} // namespace OlderVersions
