/*
 * Runs BatchProcessing on a fresh TempDatabase holding four notes of mixed statuses, then checks
 * note statuses, product stock, order deliveries, sign-back and payment columns and the desk's
 * stored marks. Ticks reach apply as a map from note psid to ticked, read together with marks
 * already stored through NoteMarks under the desk name. In every case checked, a run that returns
 * leaves that desk with no marks, whether or not it was refused. Print takes a callback per note,
 * and in these cases only a note whose callback returns gets posted, in note-number order.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/RegisterQuery.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace NoteFixture;

namespace {
// Desk name under which marks are stored and cleared; desksKeepTheirOwnTicks uses two other names
// to show desks are kept apart.
const QString kDesk = QStringLiteral("desk-1");
}

// The batch screen's choices on marked notes of mixed statuses.
class TestBatchProcessing : public QObject
{
    Q_OBJECT

private:
    // The psids that prepare returns for the four notes, so each test can tick and check them by
    // role, not by number.
    struct Notes
    {
        qint64 unprinted, printed, voided, signedBack;
    };

    // Four notes, each 2 of its own product (stock 100 before any take-out); the first three
    // get marked, the signed-back one stays unmarked. Printed and signed-back notes have taken theirs.
    static Notes prepare(const QSqlDatabase &db)
    {
        // U and V start at 100 because their notes hold nothing back; P and S start at 98 because
        // their notes already took 2 each.
        product(db, "U", 100);
        product(db, "P", 98);
        product(db, "V", 100);
        product(db, "S", 98);
        // Order line O1 for 10 of P, linked from the printed note's line, so delivered and
        // remaining on O1 follow P's stock.
        orderLine(db, "O1", "P", 10, 2);
        Notes notes;
        notes.unprinted = note(db, "D3", "甲", "未打印", {{"U", 2.0}}, {{"总金额", 30.0}});
        notes.printed = note(db, "D1", "乙", "已打印", {{"P", 2.0, "O1", ""}}, {{"总金额", 10.0}, {"欠款金额", 10.0}});
        notes.voided = note(db, "D2", "甲", "已作废", {{"V", 2.0}}, {{"总金额", 20.0}});
        notes.signedBack = note(db, "D4", "丙", "已签回", {{"S", 2.0}}, {{"总金额", 40.0}});
        return notes;
    }

    // Pending ticks for the three marked notes; D4 is left out so every test can check that an
    // unticked note stays as it was.
    static QHash<qint64, bool> marks(const Notes &notes)
    {
        return {{notes.unprinted, true}, {notes.printed, true}, {notes.voided, true}};
    }

private slots:
    void choices_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        // Statuses of D3, D1, D2 afterwards, and the stock of U, P, V.
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QList<double>>("stocks");

        using C = BatchProcessing::Choice;
        const QStringList unchanged = {"未打印", "已打印", "已作废"};
        const QList<double> before = {100, 98, 100};
        // Back to unprinted: P's 2 return (98 to 100) and O1 shows 0 delivered; U and V never took
        // stock and stay at 100.
        QTest::newRow("未打印 admin") << int(C::Unprinted) << "管理" << "" << QStringList(3, "未打印")
                                      << QList<double>{100, 100, 100};
        // A refused row keeps every status and stock as prepared; only the refusal text in the
        // result changes.
        QTest::newRow("未打印 finance") << int(C::Unprinted) << "财务" << "管理权限用户才能将送货单改为未打印状态,!"
                                        << unchanged << before;
        // Printed: U and V each take 2 (100 to 98), and P's stock, already taken, stays 98.
        QTest::newRow("已打印 admin") << int(C::Printed) << "管理" << "" << QStringList(3, "已打印")
                                      << QList<double>{98, 98, 98};
        QTest::newRow("已打印 clerk") << int(C::Printed) << "操作" << "管理权限用户才能将送货单改为已打印状态,!"
                                      << unchanged << before;
        QTest::newRow("已签回 clerk") << int(C::SignedBack) << "操作" << "" << QStringList(3, "已签回")
                                      << QList<double>{98, 98, 98};
        QTest::newRow("已收款 finance") << int(C::Paid) << "财务" << "" << QStringList(3, "已收款")
                                        << QList<double>{98, 98, 98};
        QTest::newRow("已收款 clerk") << int(C::Paid) << "操作" << "管理、财务权限用户才能将送货单改为已收款状态,!"
                                      << unchanged << before;
        QTest::newRow("已过账 finance") << int(C::Posted) << "财务" << "" << QStringList(3, "已过账")
                                        << QList<double>{98, 98, 98};
        // An empty right is refused like any right outside the two the message names.
        QTest::newRow("已过账 empty right") << int(C::Posted) << "" << "管理、财务权限用户才能将送货单改为已过账状态,!"
                                            << unchanged << before;
        // Voiding returns taken stock, so all three end at 100, the same as going back to
        // unprinted.
        QTest::newRow("已作废 admin") << int(C::Voided) << "管理" << "" << QStringList(3, "已作废")
                                      << QList<double>{100, 100, 100};
        QTest::newRow("已作废 finance") << int(C::Voided) << "财务" << "管理权限用户才能将送货单改为已作废状态,!"
                                        << unchanged << before;
        QTest::newRow("外发单 clerk") << int(C::Outsourced) << "操作" << "" << QStringList(3, "外发单")
                                      << QList<double>{98, 98, 98};
    }

    void choices()
    {
        QFETCH(int, choice);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(QStringList, statuses);
        QFETCH(QList<double>, stocks);

        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        const QDateTime now(QDate(2024, 6, 1), QTime(8, 30, 0));
        // The empty callback is never called here, since no choice in these rows prints; now is
        // passed so the sign-back time can be checked.
        const auto result = BatchProcessing(db, kDesk).apply(BatchProcessing::Choice(choice), marks(notes), right, "李四", {}, now);

        QCOMPARE(result.refusal, refusal);
        QCOMPARE(column(db, notes.unprinted, "状态").toString(), statuses.at(0));
        QCOMPARE(column(db, notes.printed, "状态").toString(), statuses.at(1));
        QCOMPARE(column(db, notes.voided, "状态").toString(), statuses.at(2));
        QCOMPARE(stock(db, "U"), stocks.at(0));
        QCOMPARE(stock(db, "P"), stocks.at(1));
        QCOMPARE(stock(db, "V"), stocks.at(2));
        // The order follows the stock of the printed note's line.
        QCOMPARE(delivered(db, "xdd", "O1", "P"), 100 - stocks.at(1));
        // The unmarked note is untouched, and every mark is cleared, refused or not.
        QCOMPARE(column(db, notes.signedBack, "状态").toString(), QString("已签回"));
        QCOMPARE(stock(db, "S"), 98.0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);

        // Only a sign-back that went through stamps 李四 and the given now, written as "2024-06-01
        // 08:30:00", on all three notes; otherwise both columns stay empty.
        const bool signedNow = refusal.isEmpty() && statuses.at(0) == "已签回";
        for (qint64 psid : {notes.unprinted, notes.printed, notes.voided}) {
            QCOMPARE(column(db, psid, "签回人员").toString(), signedNow ? QString("李四") : QString());
            QCOMPARE(column(db, psid, "签回时间").toString(), signedNow ? QString("2024-06-01 08:30:00") : QString());
        }
        const bool paidNow = refusal.isEmpty() && statuses.at(0) == "已收款";
        // A payment that went through sets the received amount to each note's total (30 and 10)
        // and clears the printed note's outstanding 10 to NULL.
        QCOMPARE(column(db, notes.unprinted, "已收金额").toDouble(), paidNow ? 30.0 : 0.0);
        QCOMPARE(column(db, notes.printed, "已收金额").toDouble(), paidNow ? 10.0 : 0.0);
        QCOMPARE(column(db, notes.printed, "欠款金额").isNull(), paidNow);
        // The summaries' totals (kept only in the file) follow the changed and deleted notes.
        if (SummaryTotals::available(db)) {
            const QStringList totals = SummaryTotals::differences(db);
            QVERIFY2(totals.isEmpty(), qPrintable(totals.join(u'\n')));
        }
    }

    void deleteTakesOnlyUnprintedNotes()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        // Delete removes only the unprinted note D3 with its lines and counts 1; D1 and D2, though
        // ticked, stay, and U's stock is 100 as before, since D3 never took any.
        const auto result = BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Delete, marks(notes), "操作", "李四");
        QVERIFY(result.refusal.isEmpty());
        QCOMPARE(result.notes, 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd WHERE 送货单号 = 'D3'"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shdsp WHERE 送货单号 = 'D3'"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd"), 3);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shdsp"), 3);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);
        QCOMPARE(stock(db, "U"), 100.0);
    }

    void pendingUntickRemovesAStoredMark()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        // A mark stored earlier for D4, which the pending map below unticks.
        NoteMarks::set(db, kDesk, {{notes.signedBack, true}});
        // The pending false for D4 wins over its stored mark, so only D1 is voided: P goes back to
        // 100 and O1 again has all 10 remaining.
        BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Voided, {{notes.signedBack, false}, {notes.printed, true}},
                                  "管理", "Admin");
        QCOMPARE(column(db, notes.signedBack, "状态").toString(), QString("已签回"));
        QCOMPARE(column(db, notes.printed, "状态").toString(), QString("已作废"));
        QCOMPARE(stock(db, "P"), 100.0);
        QCOMPARE(remaining(db, "xdd", "O1", "P"), 10.0);
    }

    void batchPrintPostsUnprintedOnceInNumberOrder()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        QList<qint64> printedOrder;
        const auto printer = [&](qint64 psid) { printedOrder << psid; };

        auto result = BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Print, marks(notes), "操作", "李四", printer);
        QCOMPARE(result.notes, 3);
        // D1, D2, D3 is number order, so the callback runs for the voided note too, but only D3 is
        // posted: it becomes printed and U drops to 98.
        QCOMPARE(printedOrder, QList<qint64>({notes.printed, notes.voided, notes.unprinted}));
        QCOMPARE(column(db, notes.unprinted, "状态").toString(), QString("已打印"));
        QCOMPARE(column(db, notes.voided, "状态").toString(), QString("已作废"));
        QCOMPARE(stock(db, "U"), 98.0);
        QCOMPARE(stock(db, "P"), 98.0);
        QCOMPARE(stock(db, "V"), 100.0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);

        // Printing the same notes again moves nothing.
        printedOrder.clear();
        BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Print, marks(notes), "操作", "李四", printer);
        // A second run calls the callback again for all three notes but posts nothing, since none
        // of them is unprinted any more.
        QCOMPARE(printedOrder.size(), 3);
        QCOMPARE(stock(db, "U"), 98.0);
    }

    void failedPrintLeavesThatNoteUnposted()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        const auto printer = [&](qint64 psid) {
            if (psid == notes.unprinted)
                throw CoreError("打印机未就绪");
        };
        // The callback's CoreError comes out of apply, and the note whose print failed stays
        // unprinted with U at 100.
        QVERIFY_THROWS_EXCEPTION(CoreError, BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Print, marks(notes),
                                                                      "操作", "李四", printer));
        QCOMPARE(column(db, notes.unprinted, "状态").toString(), QString("未打印"));
        QCOMPARE(stock(db, "U"), 100.0);
    }

    void batchPrintWithoutTemplatePostsNothing()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        // With no callback nothing prints and nothing posts, so notes is 0, yet the marks are
        // still cleared.
        const auto result = BatchProcessing(db, kDesk).apply(BatchProcessing::Choice::Print, marks(notes), "操作", "李四");
        QCOMPARE(result.notes, 0);
        QCOMPARE(column(db, notes.unprinted, "状态").toString(), QString("未打印"));
        QCOMPARE(stock(db, "U"), 100.0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);
    }

    void listAndSelectAll()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        QStringList numbers;
        // Surrounding spaces in the name are not matched: the list holds 甲's notes D2 and D3, in
        // number order.
        QSqlQuery listed = RegisterQuery::run(db, BatchProcessing::list("  甲 "));
        while (listed.next())
            numbers << listed.value("送货单号").toString();
        QCOMPARE(numbers, QStringList({"D2", "D3"}));

        BatchProcessing batch(db, kDesk);
        // markAll stores a mark for every note of 甲, here 2; clearMarks then removes them.
        QCOMPARE(batch.markAll("甲"), 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 2);
        batch.clearMarks();
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);
    }

    // Two clerks on one database: a desk's batch runs on the notes that desk ticked, and neither its
    // run nor its clear touches the other desk's ticks.
    void desksKeepTheirOwnTicks_data()
    {
        QTest::addColumn<int>("choice");
        // Statuses of D3 and D2 afterwards ("" for deleted), and the notes printed.
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("printed");
        // Whether A's tick on D3 stays: a deleted note's ticks go with it at every desk.
        QTest::addColumn<bool>("d3StaysTicked");

        using C = BatchProcessing::Choice;
        // The status run changes both of B's notes; A's three marks stay untouched.
        QTest::newRow("status") << int(C::SignedBack) << QStringList{"已签回", "已签回"} << QStringList() << true;
        // Delete removes only D3, so its status reads as empty; D2 stays voided, and D3 leaves A's
        // marks too.
        QTest::newRow("delete") << int(C::Delete) << QStringList{"", "已作废"} << QStringList() << false;
        // Both of B's notes go through the printer in number order, but only unprinted D3 changes
        // status.
        QTest::newRow("print") << int(C::Print) << QStringList{"已打印", "已作废"} << QStringList{"D2", "D3"} << true;
    }

    void desksKeepTheirOwnTicks()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, printed);
        QFETCH(bool, d3StaysTicked);

        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const Notes notes = prepare(db);
        const QString a = QStringLiteral("desk-A");
        const QString b = QStringLiteral("desk-B");
        // NoteMarks::of gives a set; sorting makes the before and after lists comparable with
        // QCOMPARE.
        const auto marksOf = [&db](const QString &desk) {
            const QSet<qint64> set = NoteMarks::of(db, desk);
            QList<qint64> sorted(set.cbegin(), set.cend());
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        };
        // A marks every note of 乙 (D1) and ticks D4 and D3; B ticks D3 and D2 on its screen.
        QCOMPARE(BatchProcessing(db, a).markAll("乙"), 1);
        NoteMarks::set(db, a, {{notes.signedBack, true}, {notes.unprinted, true}});
        QList<qint64> marksOfA = marksOf(a);
        QCOMPARE(marksOfA.size(), 3);
        // In the delete case, A's expected marks lose D3, because a deleted note's marks are
        // removed for every desk.
        if (!d3StaysTicked)
            marksOfA.removeOne(notes.unprinted);

        QStringList printedNumbers;
        const auto printer = [&](qint64 psid) { printedNumbers << column(db, psid, "送货单号").toString(); };
        // B runs with rights 管理, which every choice in these rows accepts, so only the desk split
        // decides what changes.
        BatchProcessing(db, b).apply(BatchProcessing::Choice(choice), {{notes.unprinted, true}, {notes.voided, true}},
                                     "管理", "李四", printer);

        QCOMPARE(column(db, notes.unprinted, "状态").toString(), statuses.at(0));
        QCOMPARE(column(db, notes.voided, "状态").toString(), statuses.at(1));
        QCOMPARE(printedNumbers, printed);
        QCOMPARE(column(db, notes.printed, "状态").toString(), QString("已打印"));
        QCOMPARE(column(db, notes.signedBack, "状态").toString(), QString("已签回"));
        QCOMPARE(marksOf(a), marksOfA);
        QVERIFY(marksOf(b).isEmpty());

        // B ticks again; A's clear leaves it.
        NoteMarks::set(db, b, {{notes.signedBack, true}});
        // Clearing desk A removes A's marks alone; B's new mark on D4 survives.
        BatchProcessing(db, a).clearMarks();
        QVERIFY(marksOf(a).isEmpty());
        QCOMPARE(marksOf(b), QList<qint64>{notes.signedBack});
    }
};

QTEST_GUILESS_MAIN(TestBatchProcessing)
#include "tst_batchprocessing.moc"
