/*
 * Creates and drops a named BEFORE trigger that aborts the given write with the message refused.
 * On SQLite it is one trigger; on PostgreSQL it is a row trigger calling a plpgsql function named
 * after the trigger.
 */
#include "support/RefusedWrite.h"

#include "core/db/Dialect.h"
#include "core/db/Sql.h"

namespace RefusedWrite {

void add(const QSqlDatabase &db, const QString &name, const QString &table, const QString &event, const QString &when)
{
    // An empty when gives no WHEN clause, so every row is refused; otherwise the expression is
    // wrapped in parentheses.
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(when);
    if (!Dialect::isPostgres(db)) {
        Sql::exec(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(name, event, table, condition));
        return;
    }
    Sql::exec(db, QStringLiteral("CREATE FUNCTION %1_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN RAISE EXCEPTION 'refused'; END$$")
                      .arg(name));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1_refuse()")
                      .arg(name, event, table, condition));
}

void remove(const QSqlDatabase &db, const QString &name, const QString &table)
{
    if (!Dialect::isPostgres(db)) {
        Sql::exec(db, QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    // The trigger is dropped first, then the function it calls.
    Sql::exec(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    Sql::exec(db, QStringLiteral("DROP FUNCTION %1_refuse()").arg(name));
}

} // namespace RefusedWrite
