#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

// PRAGMA user_version of the files this build writes; older files are upgraded, newer refused.
constexpr int version = 3;
// PRAGMA application_id marking a file as ours ("QHSD").
constexpr int applicationId = 0x51485344;

const QStringList &statements();

// Creates every table, index and view and the default rows, in one transaction.
void create(const QSqlDatabase &db);

// Brings a file of an older version up to this one, keeping every row.
void upgrade(const QSqlDatabase &db);

} // namespace Schema
