/*
 * Adds a trigger named refuse_ plus the table name that aborts any update of the table with the
 * message locked.
 */
#include "support/RefusingTrigger.h"

#include "core/db/Dialect.h"
#include "core/db/Sql.h"

void refuseUpdates(const QSqlDatabase &db, const QString &table)
{
    if (!Dialect::isPostgres(db)) {
        Sql::exec(db, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                          .arg(table));
        return;
    }
    // CREATE OR REPLACE lets one shared function serve the triggers of several tables; only the
    // trigger name differs per table.
    Sql::exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION refuse_update() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN RAISE EXCEPTION 'locked'; END$$"));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_update()")
                      .arg(table));
}
