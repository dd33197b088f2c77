/*
 * Strips objects from a database made by the current schema so that it takes the shape of an older
 * version's file. Each step first calls the one before it, so dropSearchIndexes removes everything
 * the others remove, plus its own objects. None of them sets user_version.
 */
#include "support/OlderVersions.h"

#include "core/db/Schema.h"
#include "core/db/Sql.h"

namespace OlderVersions {

void dropDesks(const QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("DROP TABLE shd_mark"));
    Sql::exec(db, QStringLiteral("ALTER TABLE cust_sp DROP COLUMN desk"));
}

void dropSummaryTotals(const QSqlDatabase &db)
{
    // Runs first, so the desk column and shd_mark are gone before the summary objects are removed.
    dropDesks(db);
    // Added after them: what version 5 lacks.
    for (const char *index : {"ix_cust_code", "ix_gys_code"})
        Sql::exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromUtf8(index)));
    // Trigger names are summary_totals_ followed by each listed name, e.g.
    // summary_totals_note_insert.
    for (const char *trigger : {"note_insert", "note_delete", "note_update", "line_insert", "line_delete", "line_update"})
        Sql::exec(db, QStringLiteral("DROP TRIGGER summary_totals_%1").arg(QString::fromUtf8(trigger)));
    for (const char *table : {"summary_month_totals", "summary_totals", "summary_product_months", "summary_name_months"})
        Sql::exec(db, QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(table)));
}

void dropScaleIndexes(const QSqlDatabase &db)
{
    dropSummaryTotals(db);
    for (const char *trigger : {"shd_customer_totals_insert", "shd_customer_totals_delete", "shd_customer_totals_update",
                                "sp_short_search_insert", "sp_short_search_delete", "sp_short_search_update",
                                "shd_short_search_insert", "shd_short_search_delete", "shd_short_search_update"})
        Sql::exec(db, QStringLiteral("DROP TRIGGER %1").arg(QString::fromUtf8(trigger)));
    for (const char *table : {"shd_customer_totals", "sp_short_search", "shd_short_search"})
        Sql::exec(db, QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(table)));
    for (const char *index : {"ix_shd_customer_number", "ix_shd_customer_date", "ix_shd_date_number",
                              "ix_shd_lookup_送货车牌", "ix_shd_lookup_开单人员", "ix_shd_lookup_业务员",
                              "ix_shd_lookup_收款方式", "ix_shd_lookup_签回人员"})
        Sql::exec(db, QStringLiteral("DROP INDEX %1").arg(QString::fromUtf8(index)));
    // Once the list-order indexes are dropped, the register gets back the two plain indexes
    // ix_shd_11 and ix_shd_12. Their CREATE statements are taken as written from the current
    // schema, picked out by prefix.
    for (const QString &statement : Schema::statements()) {
        if (statement.startsWith(QStringLiteral("CREATE INDEX ix_shd_11 "))
            || statement.startsWith(QStringLiteral("CREATE INDEX ix_shd_12 ")))
            Sql::exec(db, statement);
    }
}

void dropSearchIndexes(const QSqlDatabase &db)
{
    dropScaleIndexes(db);
    // Uses IF EXISTS, so a search table or trigger that is already absent does not fail the call;
    // trigger names are each table name plus _insert, _delete or _update.
    for (const char *index : {"sp_search", "shd_search", "shdsp_search"}) {
        const QString name = QString::fromLatin1(index);
        for (const char *suffix : {"_insert", "_delete", "_update"})
            Sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(name, QLatin1String(suffix)));
        Sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    }
}

} // namespace OlderVersions
