#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Writes named columns of one row, for the one-row tables a settings screen edits as a whole.
namespace ColumnUpdate {

// Sets the columns named in values on the row whose id is given; every value is bound. The names
// are checked against the table's own columns first, so a name the table does not have is refused
// (CoreError) before anything is written and never reaches the SQL text.
void byId(const QSqlDatabase &db, const QString &table, const QVariant &id, const QVariantMap &values);

} // namespace ColumnUpdate
