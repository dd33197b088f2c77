#include "core/db/Schema.h"

#include "core/common/ReadingInitials.h"
#include "core/db/DefaultRows.h"
#include "core/db/DeskSchema.h"
#include "core/db/Dialect.h"
#include "core/db/PartyListSchema.h"
#include "core/db/ScaleIndexes.h"
#include "core/db/ServerIndexes.h"
#include "core/db/Sql.h"
#include "core/db/SummaryTotals.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/RegisterQuery.h"
#include "core/masterdata/ProductSearch.h"

#include <QSqlQuery>

namespace Schema {

namespace {

// 拼音首字母 of every named row that has none yet, from the name by ReadingInitials.
void fillReadingInitials(const QSqlDatabase &db)
{
    struct Table
    {
        const char *table;
        const char *key;
        const char *name;
    };
    // Table and column names come from this fixed list only.
    for (const Table &t : {Table{"cust", "psid", "客户名称"}, Table{"sp", "编号", "名称"}, Table{"gys", "id", "名称"}}) {
        const QString table = QString::fromUtf8(t.table);
        const QString key = QString::fromUtf8(t.key);
        const QString name = QString::fromUtf8(t.name);
        QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE 拼音首字母 IS NULL AND %2 IS NOT NULL")
                                           .arg(key, name, table));
        QSqlQuery update = Sql::prepare(db, QStringLiteral("UPDATE %1 SET 拼音首字母 = :code WHERE %2 = :key").arg(table, key));
        while (rows.next()) {
            update.bindValue(QStringLiteral(":code"), ReadingInitials::of(rows.value(1).toString()));
            update.bindValue(QStringLiteral(":key"), rows.value(0));
            Sql::execPrepared(update);
        }
    }
}

// The substring indexes of the quick input and the register's searches: at a million notes a
// build takes tens of seconds, so it happens here once, with progress, never when a page opens.
void buildSearchIndexes(const QSqlDatabase &db, const StepProgress &progress)
{
    ProductSearch::ensureIndex(db, progress);
    RegisterQuery::ensureIndexes(db, progress);
}

struct Step
{
    QStringList statements;
    void (*then)(const QSqlDatabase &, const StepProgress &) = nullptr;
};

} // namespace

void create(const QSqlDatabase &db, const StepProgress &progress)
{
    TransactionGuard guard(db);
    const bool server = Dialect::isPostgres(db);
    for (const QString &statement : statements())
        Sql::exec(db, server ? Dialect::serverDdl(statement) : statement);
    DefaultRows::insert(db);
    fillReadingInitials(db);
    if (server) {
        ServerIndexes::add(db);
        // Marks the database as ours, as application_id marks a file.
        Sql::exec(db, QStringLiteral("CREATE TABLE qinghe_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"));
        Sql::exec(db, QStringLiteral("INSERT INTO qinghe_meta (name, value) VALUES ('application_id', :a), ('schema_version', '0')"),
                  {{":a", QString::number(applicationId)}});
    } else {
        buildSearchIndexes(db, progress);
        ScaleIndexes::add(db, progress);
        SummaryTotals::add(db, progress);
        Sql::exec(db, QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
    }
    Dialect::storeVersion(db, version);
    guard.commit();
}

void upgrade(const QSqlDatabase &db, const StepProgress &progress)
{
    // steps[i] takes a file from version i + 1 to i + 2; each adds, never drops.
    static const QList<Step> steps = {
        // 2: initials by reading beside the GB2312 codes, filled for the rows already there.
        {{QStringLiteral("ALTER TABLE cust ADD COLUMN 拼音首字母 TEXT"),
          QStringLiteral("ALTER TABLE sp ADD COLUMN 拼音首字母 TEXT"),
          QStringLiteral("ALTER TABLE gys ADD COLUMN 拼音首字母 TEXT")},
         [](const QSqlDatabase &connection, const StepProgress &) { fillReadingInitials(connection); }},
        // 3: the search indexes, made (or remade over their current columns) for the rows already there.
        {{}, buildSearchIndexes},
        // 4: register indexes in list order, per-customer note totals, short-piece search indexes.
        {{}, ScaleIndexes::add},
        // 5: the summaries' totals per group and month, kept by triggers, filled from the notes there.
        {{}, SummaryTotals::add},
        // 6: the customer and supplier lists read in code order along an index.
        {PartyListSchema::statements()},
        // 7: a note's lines stored before the note are counted once, with the note.
        {{}, SummaryTotals::skipLinesBeforeTheirNote},
        // 8: working lines and ticked notes kept per desk.
        {DeskSchema::upgrade()},
    };
    if (Dialect::storedVersion(db) >= version)
        return;
    TransactionGuard guard(db);
    // Read again under the write lock: two clerks starting at once on a server, the second finds
    // the upgrade done by the first.
    const int current = Dialect::storedVersion(db);
    if (current >= version)
        return;
    const bool server = Dialect::isPostgres(db);
    for (int from = current; from < version; ++from) {
        const Step step = steps.value(from - 1);
        for (const QString &statement : step.statements)
            Sql::exec(db, server ? Dialect::serverDdl(statement) : statement);
        if (step.then)
            step.then(db, progress);
    }
    Dialect::storeVersion(db, version);
    guard.commit();
    // An upgrade of a big file leaves a journal as big as what it built; every later start would
    // read it through before the first query.
    // Only a saving of time: the upgrade stands whether or not it succeeds.
    if (db.driverName() == QLatin1String("QSQLITE"))
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace Schema
