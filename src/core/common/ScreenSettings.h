#pragma once

#include <QSqlDatabase>
#include <QVariantMap>

// The setlm row as setlm_Form edits it: the firm's names and the shown flags, column by column.
// What is saved shows from the next start (ScreenCaptions reads the row then).
namespace ScreenSettings {

// Every column of setlm with its value in the row (the first by id); all values are null when
// there is no row yet.
QVariantMap load(const QSqlDatabase &db);

// Writes the given columns into that row, making the row first when there is none, in one
// transaction: either the whole row is written or nothing. A name that is not a column of setlm
// is refused (CoreError) and nothing is written.
void save(const QSqlDatabase &db, const QVariantMap &values);

} // namespace ScreenSettings
