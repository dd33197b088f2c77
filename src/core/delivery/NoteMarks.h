#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// The ticks of the register and the batch screen (shd_mark), one set per desk: clerks sharing a
// database tick, run and clear their own notes only. A note's key is its psid.
namespace NoteMarks {

// The WHERE condition on shd for this desk's marked notes (parameter :mdesk, bound to the stored desk key).
QString markedCondition();

// This desk's marked notes, read once per list refresh.
QSet<qint64> of(const QSqlDatabase &db, const QString &desk);

// Ticks (true) or unticks (false) the notes as the screen holds them.
void set(const QSqlDatabase &db, const QString &desk, const QHash<qint64, bool> &marks);

// Clears every mark of this desk.
void clear(const QSqlDatabase &db, const QString &desk);

// Every desk's marks on notes that are gone (a deleted note's key may come back on a new note).
void forgetDeleted(const QSqlDatabase &db);

// Marks kept from before desks (an empty desk) become this desk's.
void takeOverUnowned(const QSqlDatabase &db, const QString &desk);

} // namespace NoteMarks
