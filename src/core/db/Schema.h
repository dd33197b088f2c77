#pragma once

#include "core/db/StepProgress.h"

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

// PRAGMA user_version of the files this build writes; older files are upgraded, newer refused.
constexpr int version = 8;
// PRAGMA application_id marking a file as ours ("QHSD").
constexpr int applicationId = 0x51485344;

const QStringList &statements();

// Creates every table, index and view, the default rows and the search indexes, in one transaction.
void create(const QSqlDatabase &db, const StepProgress &progress = {});

// Brings a file of an older version up to this one, keeping every row, in one transaction: a step
// that fails (CoreError) leaves the file at its old version. Long steps tell progress.
void upgrade(const QSqlDatabase &db, const StepProgress &progress = {});

} // namespace Schema
