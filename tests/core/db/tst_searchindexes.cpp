#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "core/masterdata/ProductSearch.h"
#include "support/FaultInjector.h"
#include "support/NoteFixture.h"
#include "support/OlderVersions.h"
#include "support/TempDatabase.h"

#include <QCryptographicHash>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// The substring indexes of the quick input and the register are a schema step: made with a new
// file, or once by the upgrade of an older one, with progress told and a failure reported.
namespace {

const QStringList indexNames = {QStringLiteral("sp_search"), QStringLiteral("shd_search"), QStringLiteral("shdsp_search"),
                                QStringLiteral("sp_short_search"), QStringLiteral("shd_short_search")};

struct Report
{
    QString task;
    qint64 done;
    qint64 total;
};

// Everything a progress callback was told.
struct Recorder
{
    QList<Report> reports;
    StepProgress callback()
    {
        return [this](const QString &task, qint64 done, qint64 total) { reports.append({task, done, total}); };
    }
    QStringList tasks() const
    {
        QStringList names;
        for (const Report &r : reports) {
            if (names.isEmpty() || names.last() != r.task)
                names << r.task;
        }
        return names;
    }
};

int count(const QSqlDatabase &db, const QString &sql)
{
    return Sql::scalar(db, sql).toInt();
}

// Every table but those derived from the others (search indexes, per-customer totals), each as its
// row count and a digest of all its rows in order, to compare a file before and after.
QStringList userRows(const QSqlDatabase &db)
{
    QStringList tables;
    // Tables that later steps derive from the notes (kept by triggers) are no user rows, nor are those
    // that hold none (a later step's new table).
    QSqlQuery t = Sql::exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                               "'%search%' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'summary_%' "
                                               "AND name <> 'shd_customer_totals' ORDER BY name"));
    while (t.next())
        tables << t.value(0).toString();
    QStringList rows;
    for (const QString &table : tables) {
        QStringList values;
        QSqlQuery columns = Sql::exec(db, QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {{":t", table}});
        while (columns.next())
            values << QStringLiteral("quote(\"%1\")").arg(columns.value(0).toString());
        // Built by SQLite itself: a hundred thousand rows read field by field would take seconds.
        QSqlQuery all = Sql::exec(db, QStringLiteral("SELECT COUNT(*), group_concat(v, char(10)) FROM "
                                                     "(SELECT %1 AS v FROM \"%2\" ORDER BY v)")
                                          .arg(values.join(QStringLiteral(" || '|' || ")), table));
        all.next();
        if (all.value(0).toInt() == 0)
            continue;
        rows << QStringLiteral("%1: %2 rows, %3")
                    .arg(table, all.value(0).toString(),
                         QString::fromLatin1(QCryptographicHash::hash(all.value(1).toString().toUtf8(),
                                                                      QCryptographicHash::Sha256).toHex()));
    }
    return rows;
}

QStringList searchObjects(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%search%' AND "
                                               "(type = 'trigger' OR sql LIKE 'CREATE VIRTUAL TABLE%') ORDER BY name"));
    // The substring indexes only; the short-piece indexes of a later step are tested with it.
    while (q.next()) {
        const QString name = q.value(0).toString();
        for (const QString &index : indexNames) {
            if (name == index || name.startsWith(index + u'_'))
                names << name;
        }
    }
    return names;
}

QString plan(const QSqlDatabase &db, const BoundSql &statement)
{
    QSqlQuery query = Sql::prepare(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statement.fullText());
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    QStringList rows;
    while (query.next())
        rows << query.value(3).toString();
    return rows.join(u'\n');
}

QStringList numbers(const QSqlDatabase &db, const BoundSql &statement)
{
    QSqlQuery q = RegisterQuery::run(db, statement);
    QStringList found;
    while (q.next())
        found << q.record().value(QStringLiteral("送货单号")).toString();
    return found;
}

// Products, notes and lines; the lines span several parts of the index build, with gaps in their keys.
void fill(const QSqlDatabase &db, int lines)
{
    NoteFixture::product(db, QStringLiteral("P-100"), 5);
    Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '不锈钢螺丝' WHERE 商品编号 = 'P-100'"));
    NoteFixture::note(db, QStringLiteral("S001"), QStringLiteral("甲公司"), QStringLiteral("未打印"), {},
                      {{QStringLiteral("备注"), QStringLiteral("加急送到后门")}});
    NoteFixture::note(db, QStringLiteral("S002"), QStringLiteral("乙公司"), QStringLiteral("已打印"));
    Sql::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :lines) "
                                 "INSERT INTO shdsp (送货单号, 商品编号, 名称, 数量) "
                                 "SELECT CASE WHEN i % 2 = 0 THEN 'S001' ELSE 'S002' END, 'C' || i, '配件' || i, 1 FROM n"),
              {{":lines", lines}});
    Sql::exec(db, QStringLiteral("DELETE FROM shdsp WHERE spid % 7 = 3"));
}

// A file of version 2 in the folder: rows of every kind, no search indexes. Returns its rows.
QStringList makeVersionTwo(const QString &folder, int lines, const QString &extra = QString())
{
    QStringList rows;
    {
        QSqlDatabase db = Database::open(folder, QStringLiteral("v2"));
        OlderVersions::dropSearchIndexes(db);
        fill(db, lines);
        if (!extra.isEmpty())
            Sql::exec(db, extra);
        Sql::exec(db, QStringLiteral("PRAGMA user_version = 2"));
        rows = userRows(db);
        db = QSqlDatabase();
    }
    Database::close(QStringLiteral("v2"));
    return rows;
}

// The file without upgrading it.
QSqlDatabase openPlain(const QString &folder, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(Database::filePath(folder));
    db.open();
    return db;
}

void closePlain(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestSearchIndexes : public QObject
{
    Q_OBJECT

private slots:
    void newFileHasTheIndexes()
    {
        QTemporaryDir dir;
        Recorder progress;
        {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("new"), progress.callback());
            QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), Schema::version);
            QStringList expected;
            for (const QString &index : indexNames)
                expected << index << index + QStringLiteral("_delete") << index + QStringLiteral("_insert")
                         << index + QStringLiteral("_update");
            expected.sort();
            QCOMPARE(searchObjects(db), expected);
            QVERIFY(ProductSearch::hasIndex(db));
            // Rows written later reach the indexes through their triggers.
            fill(db, 10);
            for (const QString &index : indexNames)
                QVERIFY_THROWS_NO_EXCEPTION(
                    Sql::exec(db, QStringLiteral("INSERT INTO %1(%1, rank) VALUES ('integrity-check', 1)").arg(index)));
            RegisterFilter filter;
            filter.freeText = QStringLiteral("送到后");
            QCOMPARE(numbers(db, RegisterQuery::filter(filter, db)), QStringList{QStringLiteral("S001")});
            db = QSqlDatabase();
        }
        Database::close(QStringLiteral("new"));
        // One task per substring index and the register's plain indexes, then those of the later steps.
        QVERIFY(progress.tasks().size() > indexNames.size() + 1);
    }

    // An older file gains the indexes on opening, keeps every row, and tells how far the build is;
    // the searches then read through the indexes. Opening it again builds nothing.
    void upgradeBuildsTheIndexesOnce()
    {
        QTemporaryDir dir;
        const QStringList before = makeVersionTwo(dir.path(), 60000);
        Recorder progress;
        QSqlDatabase db = Database::open(dir.path(), QStringLiteral("upgraded"), progress.callback());
        QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), Schema::version);
        QCOMPARE(userRows(db), before);
        QCOMPARE(searchObjects(db).size(), indexNames.size() * 4);
        for (const QString &index : indexNames)
            QVERIFY_THROWS_NO_EXCEPTION(
                Sql::exec(db, QStringLiteral("INSERT INTO %1(%1, rank) VALUES ('integrity-check', 1)").arg(index)));

        // One task per index (and one for the register's plain indexes), each from nothing to all of
        // its table's rows, never going back; the lines took several parts. The later steps' tasks
        // follow these.
        const QStringList tables = {QStringLiteral("sp"), QStringLiteral("shd"), QStringLiteral("shdsp"),
                                    QStringLiteral("shd"), QStringLiteral("sp"), QStringLiteral("shd")};
        QVERIFY(progress.tasks().size() > tables.size());
        const QStringList tasks = progress.tasks().mid(0, tables.size());
        for (int t = 0; t < tasks.size(); ++t) {
            QList<Report> reports;
            for (const Report &r : std::as_const(progress.reports)) {
                if (r.task == tasks.at(t))
                    reports << r;
            }
            const qint64 rows = count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables.at(t)));
            QCOMPARE(reports.first().done, 0);
            QCOMPARE(reports.last().done, rows);
            for (int i = 0; i < reports.size(); ++i) {
                QCOMPARE(reports.at(i).total, rows);
                if (i > 0)
                    QVERIFY(reports.at(i).done >= reports.at(i - 1).done);
            }
            if (tables.at(t) == QLatin1String("shdsp"))
                QVERIFY2(reports.size() >= 4, qPrintable(QString::number(reports.size())));
        }

        // The searches read through the indexes and list what the plain scan lists.
        RegisterFilter filter;
        filter.freeText = QStringLiteral("送到后");
        const BoundSql notes = RegisterQuery::filter(filter, db);
        QVERIFY2(plan(db, notes).contains(QStringLiteral("SCAN shd_search VIRTUAL TABLE INDEX")), qPrintable(plan(db, notes)));
        QCOMPARE(numbers(db, notes), QStringList{QStringLiteral("S001")});
        const BoundSql lines = RegisterQuery::productSearch(QStringLiteral("配件4499"), db);
        QVERIFY2(plan(db, lines).contains(QStringLiteral("SCAN shdsp_search VIRTUAL TABLE INDEX")), qPrintable(plan(db, lines)));
        const QStringList found = numbers(db, lines);
        QVERIFY(found.size() > 5);
        QCOMPARE(found, numbers(db, RegisterQuery::productSearch(QStringLiteral("配件4499"))));
        QVERIFY(ProductSearch::hasIndex(db));

        const int schemaVersion = count(db, QStringLiteral("PRAGMA schema_version"));
        db = QSqlDatabase();
        Database::close(QStringLiteral("upgraded"));
        Recorder again;
        db = Database::open(dir.path(), QStringLiteral("again"), again.callback());
        QCOMPARE(again.reports.size(), 0);
        QCOMPARE(count(db, QStringLiteral("PRAGMA schema_version")), schemaVersion);
        db = QSqlDatabase();
        Database::close(QStringLiteral("again"));
    }

    // A statement of the upgrade that fails, whichever it is, leaves the file of the old version with
    // every row and no index half made.
    void failureAtAnyStatementLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QStringList before = makeVersionTwo(dir.path(), 50);
        // Each try on a fresh connection, as after a failed start: an interrupted statement can leave
        // the old connection refusing the next ones.
        int statement = 1;
        for (;; ++statement) {
            QSqlDatabase db = openPlain(dir.path(), QStringLiteral("plain"));
            QVERIFY(db.isOpen());
            bool failed = false;
            {
                FaultInjector faults(db);
                faults.failAt(statement);
                try {
                    Schema::upgrade(db);
                    // Only the journal's tidying after the commit may fail unnoticed.
                    QVERIFY2(!faults.fired() || faults.firedStatement().contains(QStringLiteral("wal_checkpoint")),
                             qPrintable(QStringLiteral("statement %1 failed, yet the upgrade went on").arg(statement)));
                } catch (const CoreError &) {
                    QVERIFY(faults.fired());
                    failed = true;
                }
            }
            closePlain(db);
            db = openPlain(dir.path(), QStringLiteral("plain"));
            if (failed) {
                QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), 2);
                QCOMPARE(searchObjects(db), QStringList());
                QCOMPARE(userRows(db), before);
                closePlain(db);
                continue;
            }
            QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), Schema::version);
            QCOMPARE(searchObjects(db).size(), indexNames.size() * 4);
            QCOMPARE(userRows(db), before);
            closePlain(db);
            break;
        }
        QVERIFY2(statement > 20, qPrintable(QString::number(statement)));
    }

    // Opening a file whose indexes cannot be built says so, naming the file, and changes nothing;
    // once the cause is gone the next start builds them.
    void failedUpgradeIsReported()
    {
        QTemporaryDir dir;
        // Something of the user's own holds the name an index needs.
        const QStringList before =
            makeVersionTwo(dir.path(), 50, QStringLiteral("CREATE VIEW shdsp_search AS SELECT 送货单号 FROM shdsp"));
        Recorder progress;
        bool refused = false;
        try {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("failing"), progress.callback());
        } catch (const CoreError &error) {
            refused = true;
            QVERIFY2(error.userMessage().contains(QStringLiteral("trfp.mdb")), qPrintable(error.userMessage()));
            QVERIFY2(error.userMessage().contains(QStringLiteral("升级")), qPrintable(error.userMessage()));
            QVERIFY2(error.userMessage().contains(QStringLiteral("shdsp_search")), qPrintable(error.userMessage()));
        }
        QVERIFY(refused);
        QVERIFY(!progress.reports.isEmpty()); // it failed on the way, after the first indexes
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("failing")));

        QSqlDatabase plain = openPlain(dir.path(), QStringLiteral("plain"));
        QCOMPARE(count(plain, QStringLiteral("PRAGMA user_version")), 2);
        QCOMPARE(searchObjects(plain), QStringList());
        QCOMPARE(userRows(plain), before);
        Sql::exec(plain, QStringLiteral("DROP VIEW shdsp_search"));
        closePlain(plain);

        QSqlDatabase db = Database::open(dir.path(), QStringLiteral("retried"));
        QCOMPARE(count(db, QStringLiteral("PRAGMA user_version")), Schema::version);
        QCOMPARE(searchObjects(db).size(), indexNames.size() * 4);
        QCOMPARE(userRows(db), before);
        db = QSqlDatabase();
        Database::close(QStringLiteral("retried"));
    }
};

QTEST_GUILESS_MAIN(TestSearchIndexes)
#include "tst_searchindexes.moc"
