#pragma once

#include <QSqlDatabase>

// The indexes a server database has beside the plain ones of the tables: the register's (as the file
// has them) and trigram indexes (pg_trgm) for the searches by part of a text, which the file keeps in its own
// search tables instead.
namespace ServerIndexes {

void add(const QSqlDatabase &db);

} // namespace ServerIndexes
