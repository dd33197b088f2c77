#pragma once

#include <QSqlDatabase>

// Turns a file made by this build back into the shape of an older version, for upgrade tests.
namespace OlderVersions {

// What a file of version 7 lacks: the desk of the working lines and the table of ticked notes. Leaves the
// version alone.
void dropDesks(const QSqlDatabase &db);

// What a file of version 4 lacks: the above, the summaries' kept totals and their triggers. Leaves user_version alone.
void dropSummaryTotals(const QSqlDatabase &db);

// What a file of version 3 lacks: the above, the register's indexes in list order, the per-customer note totals
// and the short-piece search indexes, with their triggers. Leaves user_version alone.
void dropScaleIndexes(const QSqlDatabase &db);

// What a file of version 2 lacks: the above, and the search indexes with the triggers that keep them
// current. Leaves user_version alone.
void dropSearchIndexes(const QSqlDatabase &db);

} // namespace OlderVersions
