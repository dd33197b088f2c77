/*
 * Checks that the kept summary totals (the month, total and product tables) match what
 * SummaryTotals::differences recomputes from the notes and lines after every kind of change. Each
 * test changes the database in its own way and calls verifyDerivable after each change: single SQL
 * statements in a fixed order, a seeded run of 240 core operations, the upgrade from version 4
 * that fills the tables, and a line trigger that the upgrade from version 6 restores. init skips
 * every test on a server database, because the tables and triggers are the file's own. Each test
 * builds its own TempDatabase and fills it through NoteFixture or PostingScenario.
 */
#include "PostingScenario.h"

#include "core/common/CoreError.h"
#include "core/db/Schema.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/Amendment.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "support/NoteFixture.h"
#include "support/OlderVersions.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The summaries' kept totals always equal what the notes and lines give, whatever changed them.
class TestSummaryTotals : public QObject
{
    Q_OBJECT

private:
    // Fails with at most the first five differences, prefixed by the step named in after, so a
    // long run shows where the totals first drifted without flooding the log; an empty list means
    // every kept row equals its recomputation.
    static void verifyDerivable(const QSqlDatabase &db, const QString &after)
    {
        const QStringList differences = SummaryTotals::differences(db);
        QVERIFY2(differences.isEmpty(), qPrintable(after + QStringLiteral(": ") + differences.mid(0, 5).join(u'\n')));
    }

    // The table name is pasted into the SQL text, so callers pass only fixed names: "shd" or the
    // SummaryTotals table constants.
    static int rows(const QSqlDatabase &db, const QString &table)
    {
        return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

private slots:
    // Every case here checks the kept totals tables and their triggers.
    void init()
    {
        // init runs before every test function, so this one check skips the whole class on a
        // server database.
        if (TempDatabase::onServer())
            QSKIP("the kept summary totals and their triggers are the file's own");
    }

    // Each kind of change to a note or a line, one at a time, against the recomputation.
    void everyChangeKeepsTheTotals()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        using NoteFixture::note;
        NoteFixture::product(db, "A", 100);
        NoteFixture::product(db, "B", 100);
        // The first note has a date, vehicle and salesman so the later updates move it between
        // groups; its psid is bound as :a below.
        const qint64 first = note(db, "N1", "张三", NoteStatus::printed, {{"A", 5.0}, {"B", 2.0}},
                                  {{"日期2", "2024-01-15"}, {"送货车牌", "车1"}, {"业务员", "王"}});
        verifyDerivable(db, "a note with lines");
        // A note with no lines, bound as :b, must still count, and it later takes lines over by
        // changing its number.
        const qint64 empty = note(db, "N2", "李四", NoteStatus::printed, {}, {{"日期2", "2024-02-01"}});
        verifyDerivable(db, "a note without lines");
        // In these queries, group 1 rows are keyed by the customer name; the line-less note of 李四
        // gives a row with 0 in 数量个数 rather than no row.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 数量个数 FROM summary_totals WHERE 分组 = 1 AND 分组值 = '李四'")).toInt(), 0);
        note(db, "N3", "张三", NoteStatus::voided, {{"A", 7.0}}, {{"日期2", "2024-01-20"}});
        verifyDerivable(db, "a void note");
        // Worked number: N1's lines give 5 + 2 = 7 for 张三; had the void note N3 counted, its 7
        // would make 14.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 数量 FROM summary_totals WHERE 分组 = 1 AND 分组值 = '张三'")).toDouble(), 7.0);
        // A second note under the same number takes the lines of both, as the summaries join them.
        note(db, "N1", "王五", NoteStatus::paid, {{"A", 1.0}}, {{"日期2", "2024-03-02"}});
        verifyDerivable(db, "two notes sharing a number");
        // An empty customer and NULL vehicle and date check that the triggers group missing keys
        // the same way as the recomputation.
        note(db, "N4", QString(), NoteStatus::printed, {{"B", 4.0}}, {{"日期2", QVariant()}, {"送货车牌", QVariant()}});
        verifyDerivable(db, "a note without customer, vehicle or date");

        // The statements run in this order, and each acts on the state the earlier ones left: the
        // status steps move N1 out of the counted set and back, the number steps join and part N1
        // and N2, and the last two deletions leave no note.
        const QList<std::pair<QString, QString>> changes = {
            {"void", "UPDATE shd SET 状态 = '已作废' WHERE psid = :a"},
            {"back from void", "UPDATE shd SET 状态 = '已签回' WHERE psid = :a"},
            {"status between counted ones", "UPDATE shd SET 状态 = '已收款' WHERE psid = :a"},
            {"customer renamed", "UPDATE shd SET 客户名称 = '张三丰' WHERE psid = :a"},
            {"vehicle and salesman", "UPDATE shd SET 送货车牌 = NULL, 业务员 = '李' WHERE psid = :a"},
            {"date to another month", "UPDATE shd SET 日期2 = '2024-05-31' WHERE psid = :a"},
            {"number of the empty note to the first's", "UPDATE shd SET 送货单号 = 'N1' WHERE psid = :b"},
            {"number back", "UPDATE shd SET 送货单号 = 'N2' WHERE psid = :b"},
            {"a line's quantity", "UPDATE shdsp SET 数量 = 9 WHERE 商品编号 = 'A' AND 送货单号 = 'N1'"},
            {"a line's amount to null", "UPDATE shdsp SET 金额 = NULL WHERE 商品编号 = 'B' AND 送货单号 = 'N1'"},
            {"a line's name", "UPDATE shdsp SET 名称 = '新名' WHERE 商品编号 = 'B'"},
            {"the only line of N4 moved to the empty note", "UPDATE shdsp SET 送货单号 = 'N2' WHERE 送货单号 = 'N4'"},
            {"a line added to N4", "INSERT INTO shdsp (送货单号, 名称, 数量, 金额) VALUES ('N4', '螺丝', 2, 3)"},
            {"every line of N1 deleted", "DELETE FROM shdsp WHERE 送货单号 = 'N1'"},
            {"the first note deleted", "DELETE FROM shd WHERE psid = :a"},
            {"the rest deleted", "DELETE FROM shd"},
        };
        // Only the placeholders present in the text are bound: :a is N1's psid and :b the
        // line-less note's.
        for (const auto &[what, sql] : changes) {
            QSqlQuery q = Sql::prepare(db, sql);
            if (sql.contains(QLatin1String(":a")))
                q.bindValue(QStringLiteral(":a"), first);
            if (sql.contains(QLatin1String(":b")))
                q.bindValue(QStringLiteral(":b"), empty);
            Sql::execPrepared(q);
            // The comparison follows every single statement, so a trigger that is right only when
            // combined with another change still fails here.
            verifyDerivable(db, what);
        }
        // No notes left: the kept totals are empty, and a line without its note counts nowhere.
        QCOMPARE(rows(db, SummaryTotals::monthTable), 0);
        QCOMPARE(rows(db, SummaryTotals::totalTable), 0);
        QCOMPARE(rows(db, SummaryTotals::productTable), 0);
    }

    // Postings, status changes, re-prints, amendments, batch work and deletions in random order,
    // each through its core operation, compared with the recomputation after every step.
    void randomOperationsMatchRecomputation()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // seed prepares the database that PostingScenario::customers and requestFor draw on below.
        PostingScenario::seed(db);
        const QList<PostingScenario::Customer> customers = PostingScenario::customers(db);
        // A fixed seed gives the same 240 steps on every run, so a failing step number can be
        // reproduced.
        QRandomGenerator rng(1717);
        const QStringList statuses = {NoteStatus::unprinted, NoteStatus::printed, NoteStatus::signedBack, NoteStatus::paid,
                                      NoteStatus::posted,    NoteStatus::voided,  NoteStatus::outsourced};
        const QStringList vehicles = {"车1", "车2", ""};
        // Picks a psid at a random offset in psid order; qMax keeps the bound positive, which
        // QRandomGenerator::bounded needs.
        const auto randomNote = [&]() -> qint64 {
            return Sql::scalar(db, QStringLiteral("SELECT psid FROM shd ORDER BY psid LIMIT 1 OFFSET :n"),
                               {{":n", rng.bounded(qMax(1, rows(db, "shd")))}})
                .toLongLong();
        };
        QMap<QString, int> done;
        for (int step = 0; step < 240; ++step) {
            // Fewer than three notes forces a posting, so the other kinds always find notes;
            // bounded(8) gives 0 to 7, and 7 falls to default.
            const int kind = rows(db, "shd") < 3 ? 0 : int(rng.bounded(8));
            QString what;
            try {
                switch (kind) {
                case 0: {
                    what = "posting";
                    const PostingScenario::Customer c = customers.at(int(rng.bounded(customers.size())));
                    PostingScenario::typeLines(db, c, rng);
                    Posting::Request request = PostingScenario::requestFor(db, c, rng);
                    // Dates spread over the 200 days from 2024-01-01, so the notes fall into
                    // several months and the month table gets several rows.
                    request.date = QDate(2024, 1, 1).addDays(rng.bounded(200));
                    // Half the postings print and half only save.
                    if (rng.bounded(2) == 0)
                        Posting::print(db, request);
                    else
                        Posting::save(db, request);
                    break;
                }
                case 1:
                    what = "status change";
                    // Any of the seven statuses, void included, so notes enter and leave the
                    // counted set.
                    Register(db).setStatus(randomNote(), statuses.at(int(rng.bounded(statuses.size()))), "管理", "Admin");
                    break;
                case 2:
                    what = "re-print";
                    Register(db).postForPrint(randomNote());
                    break;
                case 3: {
                    what = "amendment";
                    const qint64 psid = randomNote();
                    Amendment amendment(db);
                    // A refused amendment leaves the note unchanged; the step still counts and is
                    // still checked.
                    if (!amendment.refusal(psid, Amendment::Action::EditLine).isEmpty())
                        break;
                    QList<Register::Line> lines;
                    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT spid FROM shdsp WHERE 送货单号 = "
                                                               "(SELECT 送货单号 FROM shd WHERE psid = :p)"), {{":p", psid}});
                    while (q.next())
                        lines.append({q.value(0), {{"数量", double(rng.bounded(20))}, {"金额", double(rng.bounded(500))},
                                                   {"名称", QStringLiteral("品%1").arg(rng.bounded(4))}}});
                    // newLine gives this note an empty line; a name and quantity 1 make it count
                    // in the product table.
                    Register::Line added = amendment.newLine(psid);
                    added.values.insert("名称", "加的");
                    added.values.insert("数量", 1.0);
                    lines.append(added);
                    // The header changes move the note between vehicle, month and salesman groups
                    // while its lines change as well.
                    amendment.save(psid, {{"送货车牌", vehicles.at(int(rng.bounded(3)))},
                                          {"日期2", QDate(2024, 1, 1).addDays(rng.bounded(200))},
                                          {"业务员", rng.bounded(2) ? "王" : "李"}},
                                   lines);
                    break;
                }
                case 4: {
                    what = "line deletion";
                    const qint64 psid = randomNote();
                    // MIN(spid) is NULL when the note has no lines, and then nothing is deleted.
                    const QVariant spid = Sql::scalar(db, QStringLiteral("SELECT MIN(spid) FROM shdsp WHERE 送货单号 = "
                                                                         "(SELECT 送货单号 FROM shd WHERE psid = :p)"), {{":p", psid}});
                    if (!spid.isNull() && Amendment(db).refusal(psid, Amendment::Action::DeleteLine).isEmpty())
                        Amendment(db).deleteLine(psid, spid.toLongLong());
                    break;
                }
                case 5:
                    what = "note deletion";
                    Register(db).deleteNote(randomNote());
                    break;
                case 6: {
                    what = "batch";
                    // Any of the eight choices, applied to two random notes that may be the same
                    // one.
                    const auto choice = BatchProcessing::Choice(rng.bounded(8));
                    BatchProcessing(db, QString()).apply(choice, {{randomNote(), true}, {randomNote(), true}}, "管理", "Admin");
                    break;
                }
                default:
                    what = "register line edit";
                    const qint64 psid = randomNote();
                    // Only when the register allows line edits: the first line gets quantity 3.5
                    // and a NULL amount, and an empty list is saved when the note has no lines.
                    if (Register(db).lineRefusal(psid, Register::LineAction::Edit).isEmpty()) {
                        QList<Register::Line> lines;
                        QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT spid FROM shdsp WHERE 送货单号 = "
                                                                   "(SELECT 送货单号 FROM shd WHERE psid = :p) LIMIT 1"), {{":p", psid}});
                        if (q.next())
                            lines.append({q.value(0), {{"数量", 3.5}, {"金额", QVariant()}}});
                        Register(db).saveLines(psid, lines);
                    }
                    break;
                }
            } catch (const CoreError &) {
                // A refusal (rights, status) changes nothing; the check below still holds.
            }
            // Steps that threw are tallied too, under the kind that was tried.
            ++done[what];
            // Runs after every step, including those that threw.
            verifyDerivable(db, QStringLiteral("step %1 (%2)").arg(step).arg(what));
        }
        qInfo() << "operations:" << done;
        // These show that the run built many notes, void ones among them, and product rows, so the
        // comparisons were not made against near-empty tables.
        QVERIFY(rows(db, "shd") > 10);
        QVERIFY(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 状态 = '已作废'")).toInt() > 0);
        QVERIFY(rows(db, SummaryTotals::productTable) > 0);
    }

    // The step from version 4 fills the totals from the notes already there, telling progress.
    void upgradeFillsFromExistingNotes()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // A printed note for 张三, then a void note and a paid line-less note for 李四: the fill must
        // leave out the void note and still count the note without lines.
        NoteFixture::product(db, "A", 100);
        NoteFixture::note(db, "N1", "张三", NoteStatus::printed, {{"A", 5.0}}, {{"日期2", "2024-01-15"}});
        NoteFixture::note(db, "N2", "李四", NoteStatus::voided, {{"A", 2.0}}, {{"日期2", "2024-02-15"}});
        NoteFixture::note(db, "N3", "李四", NoteStatus::paid, {}, {{"日期2", "2024-02-16"}});
        // With the totals dropped and user_version set to 4, the file looks as it did before the
        // totals existed, so Schema::upgrade runs the step that fills them.
        OlderVersions::dropSummaryTotals(db);
        Sql::exec(db, QStringLiteral("PRAGMA user_version = 4"));
        QVERIFY(!SummaryTotals::available(db));
        QList<qint64> told;
        // Keeps the done and total of every progress report whose task name contains the summary
        // word, in the order reported.
        Schema::upgrade(db, [&](const QString &task, qint64 done, qint64 total) {
            if (task.contains(QStringLiteral("汇总")))
                told << done << total;
        });
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), Schema::version);
        // At least two reports, and the last has done equal to total, so the fill reported its
        // end.
        QVERIFY(told.size() >= 4);
        QCOMPARE(told.last(), told.at(told.size() - 2));
        verifyDerivable(db, "the upgrade");
        // 张三 and 李四 (whose void note does not count), and the notes without vehicle and salesman.
        QCOMPARE(rows(db, SummaryTotals::totalTable), 4);
        // The triggers came with it.
        NoteFixture::note(db, "N4", "王五", NoteStatus::printed, {{"A", 1.0}}, {{"日期2", "2024-03-01"}});
        verifyDerivable(db, "a note after the upgrade");
    }

    // Posting stores a note's lines before the note: each line's trigger then does nothing and the
    // note's takes them all. Files of version 6 get that trigger by the upgrade; lines stored either
    // way round give the same totals.
    void linesBeforeTheirNoteCountOnceWithIt()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Reads the stored CREATE TRIGGER text of the line insert trigger from sqlite_master.
        const auto triggerSql = [&db] {
            return Sql::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'summary_totals_line_insert'"))
                .toString();
        };
        const QString current = triggerSql();
        // The current trigger fires only WHEN EXISTS; the older form is made by cutting the text
        // from that clause up to BEGIN.
        const qsizetype when = current.indexOf(QStringLiteral("WHEN EXISTS"));
        QVERIFY2(when > 0, qPrintable(current));
        Sql::exec(db, QStringLiteral("DROP TRIGGER summary_totals_line_insert"));
        Sql::exec(db, current.left(when) + current.mid(current.indexOf(QStringLiteral("BEGIN"), when)));
        OlderVersions::dropDesks(db);
        Sql::exec(db, QStringLiteral("PRAGMA user_version = 6"));
        Schema::upgrade(db);
        // The upgrade from 6 must put back exactly the current text.
        QCOMPARE(triggerSql(), current);

        NoteFixture::product(db, "A", 100);
        NoteFixture::note(db, "N1", "张三", NoteStatus::printed, {{"A", 5.0}}, {{"日期2", "2024-01-15"}});
        // Two lines for N2 are stored before N2 exists, with quantities 2 and 3.
        for (const char *qty : {"2", "3"})
            Sql::exec(db, QStringLiteral("INSERT INTO shdsp (送货单号, 商品编号, 名称, 数量, 金额) VALUES ('N2', 'A', 'A', %1, 10)")
                              .arg(QLatin1String(qty)));
        // No row for 李四 yet: lines without their note count nowhere.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM summary_totals WHERE 分组值 = '李四'")).toInt(), 0);
        NoteFixture::note(db, "N2", "李四", NoteStatus::printed, {}, {{"日期2", "2024-01-16"}});
        verifyDerivable(db, "lines stored before their note");
        // 2 + 3 = 5: the note's trigger takes both earlier lines once; had each line's trigger
        // also counted them, the sum would be 10.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 数量 FROM summary_totals WHERE 分组 = 1 AND 分组值 = '李四'")).toDouble(), 5.0);
    }

    // Emptied groups are found through the partial indexes, not by reading the tables.
    void cleanUpReadsOnlyEmptiedRows()
    {
        TempDatabase temp;
        for (const QString &table : {SummaryTotals::monthTable, SummaryTotals::totalTable}) {
            // EXPLAIN QUERY PLAN gives the plan of the clean-up delete without running it; column
            // 3 holds SQLite's detail text.
            QSqlQuery plan = Sql::exec(temp.db(), QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM %1 WHERE 单数 <= 0").arg(table));
            QString detail;
            while (plan.next())
                detail += plan.value(3).toString();
            // The detail must name an index containing _empty rather than show a scan of the whole
            // table.
            QVERIFY2(detail.contains(QStringLiteral("_empty")), qPrintable(detail));
        }
    }
};

QTEST_GUILESS_MAIN(TestSummaryTotals)
#include "tst_summarytotals.moc"
