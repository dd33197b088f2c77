/*
 * Tests how Register changes a stored note's status, posts it for printing, deletes it and copies
 * it into a customer's working lines, using a fresh TempDatabase for each test. Most tests build
 * one note with prepare, act on it through Register, then check stock, order and receipt figures
 * with verifyQuantities. Each status-change row gives a start status, a target status, a user
 * right, the expected refusal message and whether the quantities must be taken afterwards. Helpers
 * such as product, note, stock, delivered, remaining, column and count come from NoteFixture.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "support/NoteFixture.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace NoteFixture;

// Status changes, delete, reprint and copy of stored notes, with their stock, order and receipt effects.
class TestRegisterStatus : public QObject
{
    Q_OBJECT

private:
    // A note "D1" of two lines: 5 of A from order O1, 3 of B from receipt R1, and a line without
    // quantity. Stock, order and receipt are set as if the note had taken its quantities or not.
    static qint64 prepare(const QSqlDatabase &db, const QString &status)
    {
        // The start status decides whether the seeded figures already show the note's 5 of A and 3
        // of B removed. For example, A holds 100 - 5 = 95 in stock, and order O1 shows 5 of its 20
        // delivered.
        const bool taken = NoteStatus::takesQuantities(status);
        product(db, "A", taken ? 95 : 100);
        product(db, "B", taken ? 47 : 50);
        // C's line has no quantity, so C's stock of 7 must never move; this checks that a null
        // quantity is skipped.
        product(db, "C", 7);
        orderLine(db, "O1", "A", 20, taken ? 5 : 0);
        receiptLine(db, "R1", "B", 10, taken ? 3 : 0);
        return note(db, "D1", "甲公司", status,
                    {{"A", 5.0, "O1", ""}, {"B", 3.0, "", "R1"}, {"C", QVariant(), "", ""}},
                    {{"上欠金额", 10.0}, {"本次收款", 2.0}, {"累计欠款", 25.0}, {"选择", 1}});
    }

    // Checks both figures of each kind against the taken or untaken values seeded by prepare.
    // Remaining is the ordered amount less the delivered amount: 20 - 5 = 15 for O1, and 10 - 3 =
    // 7 for R1.
    static void verifyQuantities(const QSqlDatabase &db, bool taken)
    {
        // Every status change keeps the summaries' totals (kept only in the file) equal to what the lines give.
        if (SummaryTotals::available(db)) {
            // Any mismatches are joined one per line into the failure message.
            const QStringList totals = SummaryTotals::differences(db);
            QVERIFY2(totals.isEmpty(), qPrintable(totals.join(u'\n')));
        }
        QCOMPARE(stock(db, "A"), taken ? 95.0 : 100.0);
        QCOMPARE(stock(db, "B"), taken ? 47.0 : 50.0);
        QCOMPARE(stock(db, "C"), 7.0);
        QCOMPARE(delivered(db, "xdd", "O1", "A"), taken ? 5.0 : 0.0);
        QCOMPARE(remaining(db, "xdd", "O1", "A"), taken ? 15.0 : 20.0);
        QCOMPARE(delivered(db, "cginD", "R1", "B"), taken ? 3.0 : 0.0);
        QCOMPARE(remaining(db, "cginD", "R1", "B"), taken ? 7.0 : 10.0);
    }

private slots:
    // takenAfter describes the status the note ends in, so a refused change keeps the start
    // status's state. For example, a refused printed→void change by finance stays printed and
    // therefore taken.
    void statusChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("takenAfter");

        // The rights are the stored right strings. The row with an empty right shows that signing
        // back needs no right.
        const QString admin = "管理", finance = "财务", clerk = "操作";
        QTest::newRow("unprinted→printed admin") << "未打印" << "已打印" << admin << "" << true;
        QTest::newRow("unprinted→printed finance") << "未打印" << "已打印" << finance
                                                   << "管理权限才能将送货单改为已打印状态,!" << false;
        QTest::newRow("unprinted→signed clerk") << "未打印" << "已签回" << clerk << "" << true;
        QTest::newRow("unprinted→signed no right") << "未打印" << "已签回" << "" << "" << true;
        QTest::newRow("unprinted→paid finance") << "未打印" << "已收款" << finance << "" << true;
        QTest::newRow("unprinted→paid clerk") << "未打印" << "已收款" << clerk
                                              << "管理或财务权限才能将送货单改为已收款状态,!" << false;
        QTest::newRow("unprinted→posted finance") << "未打印" << "已过账" << finance << "" << true;
        QTest::newRow("unprinted→posted clerk") << "未打印" << "已过账" << clerk
                                                << "管理或财务权限才能将送货单改为已过账状态,!" << false;
        QTest::newRow("unprinted→outsourced clerk") << "未打印" << "外发单" << clerk << "" << true;
        // Changing to void or unprinted gives the quantities back, and so does staying unprinted.
        QTest::newRow("unprinted→void admin") << "未打印" << "已作废" << admin << "" << false;
        QTest::newRow("unprinted→unprinted admin") << "未打印" << "未打印" << admin << "" << false;
        QTest::newRow("printed→unprinted admin") << "已打印" << "未打印" << admin << "" << false;
        QTest::newRow("printed→unprinted finance") << "已打印" << "未打印" << finance
                                                   << "管理权限才能将送货单改为未打印状态,!" << true;
        QTest::newRow("printed→void admin") << "已打印" << "已作废" << admin << "" << false;
        QTest::newRow("printed→void finance") << "已打印" << "已作废" << finance
                                              << "管理权限用户才能将送货单改为已作废状态,!" << true;
        // Setting printed again on a printed note must not take the quantities a second time.
        QTest::newRow("printed→printed admin") << "已打印" << "已打印" << admin << "" << true;
        QTest::newRow("printed→signed clerk") << "已打印" << "已签回" << clerk << "" << true;
        QTest::newRow("signed→paid admin") << "已签回" << "已收款" << admin << "" << true;
        QTest::newRow("void→printed admin") << "已作废" << "已打印" << admin << "" << true;
        QTest::newRow("void→signed clerk") << "已作废" << "已签回" << clerk << "" << true;
        QTest::newRow("void→unprinted admin") << "已作废" << "未打印" << admin << "" << false;
        QTest::newRow("void→void admin") << "已作废" << "已作废" << admin << "" << false;
        QTest::newRow("outsourced→posted finance") << "外发单" << "已过账" << finance << "" << true;
        // prepare seeds an unknown start status as taken, so voiding it must return the
        // quantities.
        QTest::newRow("unknown status counts as taken") << "其它" << "已作废" << admin << "" << false;
    }

    void statusChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(bool, takenAfter);

        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), from);
        // A fixed time lets the sign-back stamp be compared as exact text.
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
        QString refused;
        try {
            // A thrown CoreError supplies the refusal message; an empty message means the change
            // was accepted.
            Register(temp.db()).setStatus(psid, to, right, "张三", now);
        } catch (const CoreError &error) {
            refused = error.userMessage();
        }
        QCOMPARE(refused, refusal);
        // A refused change keeps the start status.
        QCOMPARE(column(temp.db(), psid, "状态").toString(), refusal.isEmpty() ? to : from);
        verifyQuantities(temp.db(), takenAfter);

        // Only an accepted change to signed back records the signer and the time; every other row
        // expects both columns empty.
        const bool stamped = refusal.isEmpty() && to == NoteStatus::signedBack;
        QCOMPARE(column(temp.db(), psid, "签回人员").toString(), stamped ? QString("张三") : QString());
        QCOMPARE(column(temp.db(), psid, "签回时间").toString(), stamped ? QString("2024-03-05 14:07:09") : QString());
        // A status change leaves the money columns and the batch mark alone.
        QCOMPARE(column(temp.db(), psid, "累计欠款").toDouble(), 25.0);
        QCOMPARE(column(temp.db(), psid, "总金额").toDouble(), 8.0);
        QCOMPARE(column(temp.db(), psid, "选择").toInt(), 1);
    }

    void anySequenceKeepsQuantitiesCountedOnce()
    {
        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), NoteStatus::unprinted);
        Register notes(temp.db());
        // A fixed seed makes the 60-step sequence repeatable, and repeated picks of the same
        // status are possible.
        QRandomGenerator random(20240305);
        const QStringList statuses = NoteStatus::all();
        for (int step = 0; step < 60; ++step) {
            const QString to = statuses.at(random.bounded(statuses.size()));
            // No exception is caught here, so the test relies on the admin right being accepted
            // for every pair the random walk reaches.
            notes.setStatus(psid, to, "管理", "Admin");
            // After each step, the taken state depends only on the new status, which shows the
            // quantities are never counted twice.
            verifyQuantities(temp.db(), NoteStatus::takesQuantities(to));
        }
    }

    void failedChangeLeavesEverythingAsItWas()
    {
        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), NoteStatus::unprinted);
        // The receipt update fails after stock and order were already moved.
        RefusedWrite::add(temp.db(), QStringLiteral("refuse_cgind"), QStringLiteral("cginD"), QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(CoreError, Register(temp.db()).setStatus(psid, "已打印", "管理", "Admin"));
        // The status and all the quantities must be back to unprinted values, so the earlier stock
        // and order moves must have been undone.
        QCOMPARE(column(temp.db(), psid, "状态").toString(), QString("未打印"));
        verifyQuantities(temp.db(), false);
    }

    void reprintTakesOutOnce()
    {
        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), NoteStatus::unprinted);
        Register notes(temp.db());
        // The first posting returns true, sets the note to printed and takes the quantities. The
        // second returns false and moves nothing more.
        QVERIFY(notes.postForPrint(psid));
        QCOMPARE(column(temp.db(), psid, "状态").toString(), QString("已打印"));
        verifyQuantities(temp.db(), true);
        QVERIFY(!notes.postForPrint(psid));
        verifyQuantities(temp.db(), true);
    }

    void reprintOfVoidNoteMovesNothing()
    {
        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), NoteStatus::voided);
        // A void note is not posted: the call returns false and both status and quantities stay as
        // they were.
        QVERIFY(!Register(temp.db()).postForPrint(psid));
        QCOMPARE(column(temp.db(), psid, "状态").toString(), QString("已作废"));
        verifyQuantities(temp.db(), false);
    }

    void deleteRefusedUnlessUnprinted_data()
    {
        QTest::addColumn<QString>("status");
        // Each status gets one row, named by its UTF-8 text.
        for (const QString &status : NoteStatus::all())
            QTest::newRow(status.toUtf8()) << status;
    }

    void deleteRefusedUnlessUnprinted()
    {
        QFETCH(QString, status);
        TempDatabase temp;
        const qint64 psid = prepare(temp.db(), status);
        const bool allowed = status == NoteStatus::unprinted;
        // The page asks this before its question; the delete itself holds to the same answer.
        QCOMPARE(Register(temp.db()).deleteRefusal(psid),
                 allowed ? QString() : QString("请改为未打印状态，才能删除送货单!"));
        // Both branches are run so that the refusal from deleteRefusal is shown to match what
        // deleteNote enforces.
        if (allowed) {
            Register(temp.db()).deleteNote(psid);
        } else {
            try {
                Register(temp.db()).deleteNote(psid);
                QFAIL("delete was not refused");
            } catch (const CoreError &error) {
                QCOMPARE(error.userMessage(), QString("请改为未打印状态，才能删除送货单!"));
            }
        }
        // A refused delete keeps the note row and all three of its lines. Either way no quantities
        // move, because an unprinted note holds none.
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd"), allowed ? 0 : 1);
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shdsp"), allowed ? 0 : 3);
        verifyQuantities(temp.db(), NoteStatus::takesQuantities(status));
    }

    void deleteKeepsLinesOfAnotherNoteWithTheSameNumber()
    {
        TempDatabase temp;
        product(temp.db(), "A", 95);
        // Two notes share the number D9: a printed one with 5 of A and an unprinted one without
        // lines.
        const qint64 printed = note(temp.db(), "D9", "甲", "已打印", {{"A", 5.0}});
        const qint64 saved = note(temp.db(), "D9", "甲", "未打印");
        // Deleting the unprinted note must remove only its own lines, so the printed note's line
        // survives.
        Register(temp.db()).deleteNote(saved);
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shdsp WHERE 送货单号 = 'D9'"), 1);
        // Voiding the printed note returns its 5 of A, giving 95 + 5 = 100, which proves its line
        // was kept.
        Register(temp.db()).setStatus(printed, "已作废", "管理", "Admin");
        QCOMPARE(stock(temp.db(), "A"), 100.0);
    }

    // Two customers of one name (older files) share their working lines by name: copying is refused.
    void copyRefusedForASharedName()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Two customers share the name 丁 but have the numbers D01 and D02.
        Sql::exec(db, "INSERT INTO cust (fatherid, 客户名称, 客户编号) VALUES (0, '丁', 'D01'), (0, '丁', 'D02')");
        Sql::exec(db, "INSERT INTO cust_sp (psid, 客户名称, 商品编号, 数量) VALUES (2, '丁', 'MINE', 3)");
        const qint64 psid = note(db, "D3", "甲", "已打印", {{"P1", 2.0}});
        try {
            Register(db).copyToWorkingLines(psid, "丁", QString());
            QFAIL("copied into the lines of two customers");
        } catch (const CoreError &error) {
            // The refusal message names the other customer's number.
            QVERIFY(error.userMessage().startsWith("另有一个客户也叫“丁”（编号 D02）。"));
        }
        // The existing working line stays, and nothing was added.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM cust_sp WHERE 商品编号 = 'MINE'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM cust_sp"), 1);
    }

    void copyGivesNewIdsInNoteOrder()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Another customer's working lines hold ids the note's lines also carry.
        for (int i = 0; i < 4; ++i)
            Sql::exec(db, "INSERT INTO cust_sp (客户名称, 商品编号, 数量) VALUES ('乙', :c, 1)", {{":c", QString("Y%1").arg(i)}});
        // 丙's old line must be replaced by the copy, so its count drops to 0.
        Sql::exec(db, "INSERT INTO cust_sp (客户名称, 商品编号, 数量) VALUES ('丙', 'OLD', 9)");
        const qint64 psid = note(db, "D2", "甲", "已打印", {{"P1", 2.0, "O1", "R1"}, {"P2", 4.0, "O1", ""}});
        // Line ids 1 and 2 collide with 乙's; a third line is added with a lower spid but a later id.
        Sql::exec(db, "UPDATE shdsp SET id = 3 WHERE 商品编号 = 'P1'");
        Sql::exec(db, "UPDATE shdsp SET id = 1 WHERE 商品编号 = 'P2'");
        // The document number set here, like the order and receipt numbers, must not be carried
        // into the working lines.
        Sql::exec(db, "UPDATE shdsp SET 单据编号 = 'X1' WHERE 商品编号 = 'P1'");

        // The return value is the number of lines copied.
        QCOMPARE(Register(db).copyToWorkingLines(psid, "丙", QString()), 2);

        QSqlQuery lines = Sql::exec(db, "SELECT id, 商品编号, 数量, 订单号, 入库单号, 单据编号 FROM cust_sp "
                                        "WHERE 客户名称 = '丙' ORDER BY id");
        QStringList codes;
        while (lines.next()) {
            // Five rows exist before the copy, so new ids above 5 show the note's own ids were not
            // reused.
            QVERIFY(lines.value(0).toInt() > 5);
            codes << lines.value(1).toString();
            QVERIFY(lines.value(3).isNull());
            QVERIFY(lines.value(4).isNull());
            QVERIFY(lines.value(5).isNull());
        }
        QCOMPARE(codes, QStringList({"P2", "P1"}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM cust_sp WHERE 客户名称 = '乙'"), 4);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM cust_sp WHERE 商品编号 = 'OLD'"), 0);
        // The copied quantities sum to 2 + 4 = 6.
        QCOMPARE(count(db, "SELECT SUM(数量) FROM cust_sp WHERE 客户名称 = '丙'"), 6);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestRegisterStatus)
#include "tst_registerstatus.moc"
