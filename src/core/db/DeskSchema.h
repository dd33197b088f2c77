#pragma once

#include <QString>
#include <QStringList>

// What keeps one desk's working state apart from another's on a shared database: the desk column
// of the working lines (cust_sp) and the table of ticked notes (shd_mark). A desk is one running
// copy of the program (Desk); the empty key is that of what was kept before desks.
namespace DeskSchema {

// A desk's key as stored: a null key is the empty one (what was kept before desks), since a null
// value would match no row and is refused by the column.
QString storedKey(const QString &desk);

// The column definition added to cust_sp.
QString linesColumn();

// CREATE TABLE shd_mark: one row per note a desk ticked.
QString marksTable();

// The step bringing a file of the version before desks up: the column, the table, and the notes
// ticked then moved to the table under the empty key.
QStringList upgrade();

} // namespace DeskSchema
