#pragma once

#include <QSqlDatabase>
#include <QString>

// A trigger refusing writes to a table, as a full disk or a locked database would, on either engine.
namespace RefusedWrite {

// Refuses every `event` ("INSERT", "UPDATE" or "DELETE") on table, or only the rows meeting `when`
// (an expression on NEW or OLD, e.g. "NEW.用户 = '王五'").
void add(const QSqlDatabase &db, const QString &name, const QString &table, const QString &event,
         const QString &when = QString());
void remove(const QSqlDatabase &db, const QString &name, const QString &table);

} // namespace RefusedWrite
