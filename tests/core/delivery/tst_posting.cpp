/*
 * Tests Posting, which turns a customer's working lines into a stored delivery note by print or
 * save. For each test, init gives a fresh TempDatabase with one customer, two products and the
 * note counter at 7. The tests add working lines with DeliveryFixture helpers, build a
 * Posting::Request with request(), and read back shd, shdsp, sp, khdj, cust and cust_sp. The cases
 * cover stock and order movements, checking and correcting the note number, options read from the
 * database, carrying the balance and its conflict between clerks, remembered prices, appended
 * products, report variables, customers sharing one name, and working lines kept per desk.
 */
#include "DeliveryFixture.h"

#include "core/common/CoreError.h"
#include "core/delivery/NoteNumber.h"
#include "core/delivery/Posting.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/Register.h"
#include "core/masterdata/CustomerTree.h"
#include "core/delivery/WorkingLines.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;

// Lets Posting::Outcome serve as a QTest data column and be compared by QTEST.
Q_DECLARE_METATYPE(Posting::Outcome)

namespace {
const QString kCustomer = QStringLiteral("华南五金");
// Each request is dated kToday at 9:30, and the stored 日期, 日期2 and 录入时间 are checked against that.
const QDate kToday(2024, 5, 6);
}

// Printing and saving a note from the entry page: what is stored, moved, remembered and cleared.
class TestPosting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        // m_psid is the key of the customer that request() posts for.
        m_psid = addCustomer(db, kCustomer);
        // A001 starts with 100 in stock and B100 with null stock, which posting counts as 0.
        addProduct(db, {QStringLiteral("A001"), QStringLiteral("红苹果汁"), 5, 4, 3, 2, QVariant(100.0)});
        addProduct(db, {QStringLiteral("B100"), QStringLiteral("螺丝钉"), 0.5, 0.4, 0.2, 0.1, nullNumber()});
        // With the counter at 7, the first shown number ends in 0007. A number used on a note
        // moves the counter to 8.
        setCounter(db, 7, QStringLiteral("202405"));
    }
    void cleanup() { m_db.reset(); }

    void printPostsTheNote()
    {
        const QSqlDatabase db = m_db->db();
        // The customer row supplies the address and salesman that are copied onto the note.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 送货地址 = '东莞', 业务员 = '小李', 格式名称 = '标准格式', 是否打印单价 = 1 "
                                     "WHERE psid = :p"), {{":p", m_psid}});
        const int first = addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5);
        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), 4, 0.5);
        // This line has no quantity. It is stored, but it moves no stock and adds nothing to the
        // total.
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), none(), 5); // a ready line without quantity
        // A kept price of 4.2 for A001, which posting must replace with the line price 5.
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:k, 'A001', 4.2)"), {{":k", kCustomer}});

        // The request brings forward 100 and receives 30.
        const Posting::Result r = Posting::print(db, request(QStringLiteral("2024050007"), 100, 30));

        QCOMPARE(r.outcome, Posting::Outcome::Done);
        QCOMPARE(r.number, QStringLiteral("2024050007"));
        QVERIFY(!r.clearNumber);
        // Stock falls by the quantities; a null stock counts as 0; a line without quantity moves nothing.
        QCOMPARE(value(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A001'")).toDouble(), 90.0);
        // The null stock is read as 0: 0 - 4 = -4.
        QCOMPARE(value(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'B100'")).toDouble(), -4.0);

        QSqlQuery note = Sql::exec(db, QStringLiteral("SELECT * FROM shd"));
        QVERIFY(note.next());
        QCOMPARE(note.value(QStringLiteral("送货单号")).toString(), QStringLiteral("2024050007"));
        QCOMPARE(note.value(QStringLiteral("状态")).toString(), QStringLiteral("已打印"));
        // 10 × 5 + 4 × 0.5 = 52; the line without quantity adds nothing.
        QCOMPARE(note.value(QStringLiteral("总金额")).toDouble(), 52.0);
        QCOMPARE(note.value(QStringLiteral("大写金额")).toString(), QStringLiteral("人民币伍拾贰圆整"));
        QCOMPARE(note.value(QStringLiteral("上欠金额")).toDouble(), 100.0);
        QCOMPARE(note.value(QStringLiteral("本次收款")).toDouble(), 30.0);
        // 100 + 52 - 30 = 122.
        QCOMPARE(note.value(QStringLiteral("累计欠款")).toDouble(), 122.0);
        QCOMPARE(note.value(QStringLiteral("日期")).toString(), QStringLiteral("2024年05月06日"));
        QCOMPARE(note.value(QStringLiteral("日期2")).toString(), QStringLiteral("2024-05-06"));
        QCOMPARE(note.value(QStringLiteral("送货地址")).toString(), QStringLiteral("东莞"));
        QCOMPARE(note.value(QStringLiteral("业务员")).toString(), QStringLiteral("小李"));
        QCOMPARE(note.value(QStringLiteral("录入人员")).toString(), QStringLiteral("张三"));
        QCOMPARE(note.value(QStringLiteral("录入时间")).toString(), QStringLiteral("2024-05-06 09:30:00"));
        QVERIFY(!note.next());

        // Every working line is stored, in order, keeping its working id.
        QSqlQuery lines = Sql::exec(db, QStringLiteral("SELECT id, 商品编号, 数量, 送货单号 FROM shdsp ORDER BY spid"));
        QList<int> ids;
        while (lines.next()) {
            ids << lines.value(0).toInt();
            QCOMPARE(lines.value(3).toString(), QStringLiteral("2024050007"));
        }
        // The shdsp rows keep the working lines' ids, in the same order, rather than getting new
        // ones.
        QCOMPARE(ids, (QList<int>{first, first + 1, first + 2}));

        // Prices are remembered, updated or new, and the balance carries; lines keep no quantity.
        QCOMPARE(value(db, QStringLiteral("SELECT 客户价格 FROM khdj WHERE 商品编号 = 'A001'")).toDouble(), 5.0);
        // The existing A001 row was updated, not duplicated.
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM khdj WHERE 商品编号 = 'A001'")).toInt(), 1);
        QCOMPARE(value(db, QStringLiteral("SELECT 客户价格 FROM khdj WHERE 商品编号 = 'B100'")).toDouble(), 0.5);
        // The customer's 上欠金额 becomes the note's 累计欠款, which the next note brings forward.
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 122.0);
        QCOMPARE(counter(db), 8);
        // The working lines are kept while 是否删除 is off, but the next check shows that each one
        // lost its 数量 and 金额.
        QCOMPARE(WorkingLines::count(db, {kCustomer, QVariant(), QString()}), 3);
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 数量 IS NOT NULL OR 金额 IS NOT NULL")).toInt(), 0);
        // The counter moved, so the next shown number is one higher.
        QCOMPARE(NoteNumber::nextShown(db, kToday)->number, QStringLiteral("2024050008"));

        // The report gets the customer row as it was, every line and the variables.
        QCOMPARE(r.print.lines.size(), 3);
        QCOMPARE(r.print.lines.first().value(QStringLiteral("数量")).toDouble(), 10.0);
        // The customer row given to the report was read before posting, when 上欠金额 was still null.
        QVERIFY(r.print.customer.value(QStringLiteral("上欠金额")).isNull());
        QCOMPARE(r.print.variables.texts.value(QStringLiteral("shdno")), QStringLiteral("2024050007"));
        // The report texts carry the number and the total as money text with the ￥ sign and two
        // places.
        QCOMPARE(r.print.variables.texts.value(QStringLiteral("xje")), QStringLiteral("￥52.00"));
        QCOMPARE(r.print.variables.balanceTexts.value(QStringLiteral("ljqk")), QStringLiteral("￥122.00"));
        QVERIFY(r.print.variables.hidden.contains(QStringLiteral("dxje")));
    }

    void saveStoresWithoutMoving()
    {
        const QSqlDatabase db = m_db->db();
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5, QStringLiteral("000001"));
        addOrderLine(db, QStringLiteral("xdd"), QStringLiteral("000001"), QStringLiteral("A001"), 50, 0);

        const Posting::Result r = Posting::save(db, request(QStringLiteral("2024050007")));

        QCOMPARE(r.outcome, Posting::Outcome::Done);
        QCOMPARE(r.message, QStringLiteral("送货单已经保存!"));
        // A saved note stays 未打印.
        QCOMPARE(value(db, QStringLiteral("SELECT 状态 FROM shd")).toString(), QStringLiteral("未打印"));
        QCOMPARE(value(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A001'")).toDouble(), 100.0);
        QCOMPARE(value(db, QStringLiteral("SELECT 送货数量 FROM xdd")).toDouble(), 0.0);
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shdsp")).toInt(), 1);
        QCOMPARE(value(db, QStringLiteral("SELECT 客户价格 FROM khdj")).toDouble(), 5.0);
        // A null brought-forward amount counts as 0: 0 + 50.
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 50.0);
        // Save uses up a number as well, so the counter moves just as it does on print.
        QCOMPARE(counter(db), 8);
    }

    void movementsAgainstOrdersAndReceipts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("orderOnTable"); // the order line's 订单号
        QTest::addColumn<QString>("productOnTable");
        QTest::addColumn<QVariant>("deliveredBefore");
        QTest::addColumn<QString>("lineOrder");   // the working line's 订单号 or 入库单号
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("remaining");
        // 50 ordered, 5 delivered before and 10 on the line give 15 delivered and 35 left.
        QTest::newRow("order line raised") << "xdd" << "000001" << "A001" << QVariant(5.0) << "000001" << 15.0 << 35.0;
        // A null delivered quantity counts as 0: 0 + 10.
        QTest::newRow("order line, null delivered") << "xdd" << "000001" << "A001" << QVariant() << "000001" << 10.0 << 40.0;
        // The order number must match as well as the product.
        QTest::newRow("other order untouched") << "xdd" << "000002" << "A001" << QVariant(5.0) << "000001" << 5.0 << 45.0;
        QTest::newRow("other product untouched") << "xdd" << "000001" << "B100" << QVariant(5.0) << "000001" << 5.0 << 45.0;
        // A line without an order number raises no order line.
        QTest::newRow("line without order") << "xdd" << "000001" << "A001" << QVariant(5.0) << "" << 5.0 << 45.0;
        // cginD rows are matched through the working line's 入库单号 rather than its 订单号.
        QTest::newRow("receipt line raised") << "cginD" << "000009" << "A001" << QVariant(0.0) << "000009" << 10.0 << 40.0;
        QTest::newRow("receipt of other product") << "cginD" << "000009" << "B100" << QVariant(0.0) << "000009" << 0.0 << 50.0;
    }
    void movementsAgainstOrdersAndReceipts()
    {
        QFETCH(QString, table);
        QFETCH(QString, orderOnTable);
        QFETCH(QString, productOnTable);
        QFETCH(QVariant, deliveredBefore);
        QFETCH(QString, lineOrder);
        const QSqlDatabase db = m_db->db();
        // The order line holds 50, and its 剩余数量 starts as 50 minus the delivered quantity.
        addOrderLine(db, table, orderOnTable, productOnTable, 50, deliveredBefore);
        const QVariant number = lineOrder.isEmpty() ? QVariant() : QVariant(lineOrder);
        // xdd is matched by 订单号 and cginD by 入库单号, so the number goes into the matching addLine
        // argument and the other stays null.
        if (table == QLatin1String("xdd"))
            addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5, number, QVariant());
        else
            addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5, QVariant(), number);

        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);

        QSqlQuery row = Sql::exec(db, QStringLiteral("SELECT 送货数量, 剩余数量 FROM %1").arg(table));
        QVERIFY(row.next());
        QTEST(row.value(0).toDouble(), "delivered");
        // An untouched line keeps its 剩余数量 as it was stored: 数量 − 送货数量.
        QTEST(row.isNull(1) ? 50.0 - row.value(0).toDouble() : row.value(1).toDouble(), "remaining");
    }

    void numberRules_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("handTyped");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("alreadyStored");
        QTest::addColumn<Posting::Outcome>("outcome");
        QTest::addColumn<QString>("stored");  // the new note's number, empty for none
        QTest::addColumn<int>("counterAfter"); // from 7
        QTest::addColumn<bool>("clearNumber");
        QTest::addColumn<QString>("message");
        using O = Posting::Outcome;
        QTest::newRow("shown matches counter") << false << false << "2024050007" << "" << O::Done << "2024050007" << 8 << false << "";
        // A shown number behind the counter is replaced by the counter's number, 0007.
        QTest::newRow("shown behind counter is corrected") << false << false << "2024050003" << "" << O::Done << "2024050007" << 8 << false << "";
        // A taken number stores nothing, yet it still moves the counter to 8.
        QTest::newRow("number already stored") << false << false << "2024050007" << "2024050007" << O::NumberTaken << "" << 8 << false << "送货单号重复,进行自动修正!";
        // The number is corrected first, and the corrected 0007 is the one found taken.
        QTest::newRow("corrected number already stored") << false << false << "2024050003" << "2024050007" << O::NumberTaken << "" << 8 << false << "送货单号重复,进行自动修正!";
        QTest::newRow("empty number") << false << false << "" << "" << O::Refused << "" << 7 << false << "送货单号不能为空！";
        // With 是否生成单号 set, a hand-typed number is used as it stands, the counter stays at 7, and
        // print reports that the number box is to be cleared.
        QTest::newRow("hand-typed kept, counter still") << false << true << "HT-12" << "" << O::Done << "HT-12" << 7 << true << "";
        // A taken hand-typed number is refused like a generated one, and the counter still moves.
        QTest::newRow("hand-typed already stored") << false << true << "HT-12" << "HT-12" << O::NumberTaken << "" << 8 << false << "送货单号重复,进行自动修正!";
        QTest::newRow("save: corrected") << true << false << "2024050003" << "" << O::Done << "2024050007" << 8 << false << "送货单已经保存!";
        QTest::newRow("save: already stored is refused") << true << false << "2024050007" << "2024050007" << O::NumberTaken << "" << 8 << false << "送货单号重复,进行自动修正!";
        // Save with a hand-typed number leaves clearNumber false.
        QTest::newRow("save: hand-typed keeps the box") << true << true << "HT-12" << "" << O::Done << "HT-12" << 7 << false << "送货单已经保存!";
        // Save gives its own message for an empty number.
        QTest::newRow("save: empty number") << true << false << "" << "" << O::Refused << "" << 7 << false << "送货单号没有生成，送货单不能保存，请跟软件客服联系！";
    }
    void numberRules()
    {
        QFETCH(bool, save);
        QFETCH(bool, handTyped);
        QFETCH(QString, shown);
        QFETCH(QString, alreadyStored);
        QFETCH(QString, stored);
        const QSqlDatabase db = m_db->db();
        // 是否生成单号 = 1 marks numbers as hand-typed.
        setOption(db, QStringLiteral("是否生成单号"), handTyped ? 1 : 0);
        if (!alreadyStored.isEmpty())
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称) VALUES (:n, '老客户')"), {{":n", alreadyStored}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5);

        const Posting::Result r = save ? Posting::save(db, request(shown)) : Posting::print(db, request(shown));

        QTEST(r.outcome, "outcome");
        QTEST(r.message, "message");
        QTEST(counter(db), "counterAfter");
        QTEST(r.clearNumber, "clearNumber");
        // The customer has one note when it was stored, and none otherwise.
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 客户名称 = :k"), {{":k", kCustomer}}).toInt(),
                 stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty()) {
            QCOMPARE(r.number, stored);
            QCOMPARE(value(db, QStringLiteral("SELECT 送货单号 FROM shd WHERE 客户名称 = :k"), {{":k", kCustomer}}).toString(), stored);
            QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shdsp WHERE 送货单号 = :n"), {{":n", stored}}).toInt(), 1);
        } else {
            // Refused or taken: nothing moved, the line keeps its quantity.
            QCOMPARE(value(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A001'")).toDouble(), 100.0);
            QCOMPARE(value(db, QStringLiteral("SELECT 数量 FROM cust_sp")).toDouble(), 10.0);
        }
    }

    void nonNumericTailPostsNothing()
    {
        const QSqlDatabase db = m_db->db();
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5);
        // A shown number whose tail is not digits throws before anything is written: no note, and
        // the counter and stock are unchanged.
        QVERIFY_THROWS_EXCEPTION(CoreError, Posting::print(db, request(QStringLiteral("2024AB"))));
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 0);
        QCOMPARE(counter(db), 7);
        QCOMPARE(value(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A001'")).toDouble(), 100.0);
    }

    void printRequestChecks_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("numberStored");
        QTest::addColumn<bool>("onlyWithQuantity");
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<Posting::Outcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("counterAfter");
        using O = Posting::Outcome;
        QTest::newRow("ready") << "2024050007" << false << false << QVariant(1.0) << O::Done << "" << 7;
        QTest::newRow("empty number") << "" << false << false << QVariant(1.0) << O::Refused << "送货单号不能为空！" << 7;
        // Even the check alone moves the counter when the number is taken.
        QTest::newRow("stored number moves the counter") << "2024050007" << true << false << QVariant(1.0) << O::NumberTaken << "送货单号重复,进行自动修正!" << 8;
        // Without 有数量, a line with no quantity still counts as a product.
        QTest::newRow("lines without quantity count") << "2024050007" << false << false << QVariant() << O::Done << "" << 7;
        QTest::newRow("only lines with quantity: none") << "2024050007" << false << true << QVariant() << O::Refused << "送货产品不能为空!" << 7;
        // With 有数量, a zero quantity counts as no quantity.
        QTest::newRow("only lines with quantity: zero") << "2024050007" << false << true << QVariant(0.0) << O::Refused << "送货产品不能为空!" << 7;
    }
    void printRequestChecks()
    {
        QFETCH(QString, shown);
        QFETCH(bool, numberStored);
        QFETCH(bool, onlyWithQuantity);
        QFETCH(QVariant, quantity);
        const QSqlDatabase db = m_db->db();
        setOption(db, QStringLiteral("有数量"), onlyWithQuantity ? 1 : 0);
        if (numberStored)
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号) VALUES (:n)"), {{":n", shown}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), quantity, 5);
        // checkPrintRequest takes the customer key, a desk (empty here) and the shown number. It
        // stores no note.
        const Posting::Result r = Posting::checkPrintRequest(db, m_psid, QString(), shown);
        QTEST(r.outcome, "outcome");
        QTEST(r.message, "message");
        QTEST(counter(db), "counterAfter");
    }

    void noLinesIsRefused()
    {
        const QSqlDatabase db = m_db->db();
        // With no working lines at all, the post is refused before any number is used.
        const Posting::Result r = Posting::print(db, request(QStringLiteral("2024050007")));
        QCOMPARE(r.outcome, Posting::Outcome::Refused);
        QCOMPARE(r.message, QStringLiteral("送货产品不能为空!"));
        QCOMPARE(counter(db), 7);
    }

    void quantityOnlyAndDeleteOptions_data()
    {
        QTest::addColumn<bool>("onlyWithQuantity");
        QTest::addColumn<bool>("deleteLines");
        QTest::addColumn<int>("previewLines");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("all lines, keep") << false << false << 3 << 3;
        QTest::newRow("all lines, delete") << false << true << 3 << 0;
        QTest::newRow("quantity only, keep") << true << false << 1 << 3;
        QTest::newRow("quantity only, delete") << true << true << 1 << 0;
    }
    void quantityOnlyAndDeleteOptions()
    {
        QFETCH(bool, onlyWithQuantity);
        QFETCH(bool, deleteLines);
        const QSqlDatabase db = m_db->db();
        setOption(db, QStringLiteral("有数量"), onlyWithQuantity ? 1 : 0);
        setOption(db, QStringLiteral("是否删除"), deleteLines ? 1 : 0);
        // Three lines with quantity 2, quantity 0 and no quantity. Under 有数量, only the first one
        // counts.
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 2, 5);
        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), 0, 0.5);
        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), none(), 0.5);
        // Another customer's line, which must be neither posted nor cleared.
        const int otherPsid = addCustomer(db, QStringLiteral("别家"));
        addLine(db, otherPsid, QStringLiteral("别家"), QStringLiteral("A001"), 9, 5);

        // preview only builds the print data, so shd stays empty.
        QTEST(int(Posting::preview(db, request(QStringLiteral("2024050007"))).lines.size()), "previewLines");
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 0);

        const Posting::Result r = Posting::print(db, request(QStringLiteral("2024050007")));
        QCOMPARE(r.outcome, Posting::Outcome::Done);
        // The stored note holds every working line of the customer, whatever the preview showed.
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shdsp")).toInt(), 3);
        // 是否删除 removes the customer's working lines once the note is posted.
        QTEST(WorkingLines::count(db, {kCustomer, QVariant(), QString()}), "linesLeft");
        // The other customer's line still has its quantity 9.
        QCOMPARE(value(db, QStringLiteral("SELECT 数量 FROM cust_sp WHERE 客户名称 = '别家'")).toDouble(), 9.0);
    }

    void balanceCarriesAcrossNotes()
    {
        const QSqlDatabase db = m_db->db();
        Sql::exec(db, QStringLiteral("UPDATE cust SET 上欠金额 = 100 WHERE psid = :p"), {{":p", m_psid}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 10, 5);
        // 100 + 10 × 5 - 20 = 130, which becomes the customer's 上欠金额.
        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050007"), shownBalance(db), 20)).outcome, Posting::Outcome::Done);

        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), 4, 0.5);
        // The second note brings forward 130, adds 4 × 0.5 = 2 and receives nothing, which gives
        // 132.
        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050008"), shownBalance(db), std::nullopt)).outcome,
                 Posting::Outcome::Done);

        QSqlQuery notes = Sql::exec(db, QStringLiteral("SELECT 上欠金额, 总金额, 本次收款, 累计欠款 FROM shd ORDER BY psid"));
        QVERIFY(notes.next());
        QCOMPARE(notes.value(0).toDouble(), 100.0);
        QCOMPARE(notes.value(3).toDouble(), 130.0);
        QVERIFY(notes.next());
        QCOMPARE(notes.value(0).toDouble(), 130.0);
        QCOMPARE(notes.value(1).toDouble(), 2.0);
        // A received value of nullopt is stored as null and counts as 0.
        QVERIFY(notes.isNull(2));
        QCOMPARE(notes.value(3).toDouble(), 132.0);
        QCOMPARE(shownBalance(db), std::optional<double>(132.0));
    }

    // Two clerks, one customer: the second clerk's page still shows the balance before the first
    // clerk's note. An untouched box takes the balance as it is now; a box typed otherwise is refused
    // with the balance now, storing nothing; with nothing moved, the typed box stands.
    void balanceMovedByAnotherClerk_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<double>("carried");
        // Typed equals shown, so the box was untouched. The current 150 is used, and 150 + 2 × 5 =
        // 160 is carried.
        QTest::newRow("box untouched, balance moved") << 100.0 << 100.0 << true << 150.0;
        // Typed 80 differs from the shown 100 while the balance has moved. The post is refused,
        // and the message carries 150.
        QTest::newRow("box typed, balance moved") << 100.0 << 80.0 << false << 0.0;
        // Shown matches the current 150, so the typed 80 stands and 80 + 10 is carried.
        QTest::newRow("box typed, nothing moved") << 150.0 << 80.0 << true << 80.0;
    }

    void balanceMovedByAnotherClerk()
    {
        QFETCH(double, shown);
        QFETCH(double, typed);
        QFETCH(bool, posted);
        QFETCH(double, carried);
        const QSqlDatabase db = m_db->db();
        // The other clerk's note has just moved the balance from 100 to 150.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 上欠金额 = 150 WHERE psid = :p"), {{":p", m_psid}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 2, 5);
        // typed is the 上欠金额 box. balanceShown is what the page showed when it loaded, and
        // balanceKnown marks that value as set.
        Posting::Request r = request(QStringLiteral("2024050007"), typed, std::nullopt);
        r.balanceKnown = true;
        r.balanceShown = shown;
        const Posting::Result result = Posting::print(db, r);
        if (!posted) {
            QCOMPARE(result.outcome, Posting::Outcome::Refused);
            // balanceMoved is a message template whose argument is the current balance as text.
            QCOMPARE(result.message, Posting::balanceMoved.arg(QStringLiteral("150")));
            QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 0);
            QCOMPARE(shownBalance(db), std::optional<double>(150.0));
            return;
        }
        QCOMPARE(result.outcome, Posting::Outcome::Done);
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM shd")).toDouble(), carried);
        QCOMPARE(shownBalance(db), std::optional<double>(carried + 10));
    }

    void newProductsAppended_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<int>("products");
        QTest::newRow("on") << true << 3;
        QTest::newRow("off") << false << 2;
    }
    void newProductsAppended()
    {
        QFETCH(bool, append);
        const QSqlDatabase db = m_db->db();
        // 是否追加 adds to sp any product that it does not yet hold.
        setOption(db, QStringLiteral("是否追加"), append ? 1 : 0);
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 1, 5);
        // The code is padded with spaces, and the appended product must use it trimmed.
        const int typed = addLine(db, m_psid, kCustomer, QStringLiteral(" N9 "), 2, 7.5);
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 名称 = '新款水杯500ml', 类别 = '杯' WHERE id = :id"), {{":id", typed}});
        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);
        // With the option on, sp holds A001, B100 and N9; with it off, only the first two.
        QTEST(value(db, QStringLiteral("SELECT COUNT(*) FROM sp")).toInt(), "products");
        if (append) {
            QSqlQuery p = Sql::exec(db, QStringLiteral("SELECT 名称, 售价, 类别, 客户名称, 拼音码, 拼音首字母 FROM sp WHERE 商品编号 = 'N9'"));
            QVERIFY(p.next());
            QCOMPARE(p.value(1).toDouble(), 7.5);
            QCOMPARE(p.value(2).toString(), QStringLiteral("杯"));
            QCOMPARE(p.value(3).toString(), kCustomer);
            // Both pinyin columns are filled from the product name.
            QCOMPARE(p.value(4).toString(), QStringLiteral("xksb500ml"));
            QCOMPARE(p.value(5).toString(), QStringLiteral("xksb500ml"));
            // Appended once, found again by its trimmed code next time.
            addLine(db, m_psid, kCustomer, QStringLiteral("N9"), 1, 7.5);
            // The second print uses the trimmed code, finds the product and adds no row.
            Posting::print(db, request(QStringLiteral("2024050008")));
            QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM sp")).toInt(), 3);
        }
    }

    // As if each line in turn set the customer's price: the last line of a product decides, every
    // row already kept for it follows, other customers' rows and lines without a product stay out.
    void pricesRememberedLineByLine()
    {
        const QSqlDatabase db = m_db->db();
        const int other = addCustomer(db, QStringLiteral("乙商行"));
        // Two kept A001 rows for this customer, and rows for 乙商行 that must stay at 9.
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:k, 'A001', 4.2), (:k2, 'A001', 4.3), "
                                     "('乙商行', 'A001', 9), ('乙商行', 'B100', 9)"),
                  {{":k", kCustomer}, {":k2", kCustomer}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 1, 5);
        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), 1, 0.5);
        // The last A001 line, at price 6, decides the price for A001.
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 1, 6);
        addLine(db, m_psid, kCustomer, QStringLiteral("B100"), 1, 0.7);
        addLine(db, m_psid, kCustomer, QStringLiteral("C9"), 1, 1.5);
        // A line with no code remembers no price.
        addLine(db, m_psid, kCustomer, QString(), 1, 2.5);
        // 乙商行's own line is not part of this customer's note.
        addLine(db, other, QStringLiteral("乙商行"), QStringLiteral("C9"), 1, 99);
        // Save remembers prices in the same way as print.
        QCOMPARE(Posting::save(db, request(QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);

        QStringList kept;
        QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT 客户名称, 商品编号, 客户价格 FROM khdj ORDER BY id"));
        while (rows.next())
            kept << QStringLiteral("%1 %2 %3").arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
        // The kept rows change in place and keep their ids. The new rows for B100 and C9 come
        // after them.
        QCOMPARE(kept, (QStringList{kCustomer + QStringLiteral(" A001 6"), kCustomer + QStringLiteral(" A001 6"),
                                    QStringLiteral("乙商行 A001 9"), QStringLiteral("乙商行 B100 9"),
                                    kCustomer + QStringLiteral(" B100 0.7"), kCustomer + QStringLiteral(" C9 1.5")}));
    }

    // A new product typed on two lines is appended once; a line without a code only to an empty list.
    void newProductAppendedOnceForTwoLines_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("products kept") << false << QStringList{"A001", "B100", "N9"};
        // With sp emptied, the two lines without a code append one product with an empty code.
        QTest::newRow("no products yet") << true << QStringList{"", "N9"};
    }
    void newProductAppendedOnceForTwoLines()
    {
        QFETCH(bool, emptyList);
        const QSqlDatabase db = m_db->db();
        setOption(db, QStringLiteral("是否追加"), 1);
        if (emptyList)
            Sql::exec(db, QStringLiteral("DELETE FROM sp"));
        addLine(db, m_psid, kCustomer, QString(), 1, 2);
        // N9 with a trailing space and N9 without one are the same product once trimmed.
        addLine(db, m_psid, kCustomer, QStringLiteral("N9 "), 1, 3);
        addLine(db, m_psid, kCustomer, QStringLiteral("N9"), 2, 4);
        addLine(db, m_psid, kCustomer, QString(), 1, 5);
        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);
        QStringList codes;
        // Ordered by 编号, so the appended products follow the existing ones.
        QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT 商品编号, 售价 FROM sp ORDER BY 编号"));
        while (rows.next())
            codes << rows.value(0).toString();
        QTEST(codes, "codes");
        // The N9 product takes 3, the price of its first line.
        QCOMPARE(value(db, QStringLiteral("SELECT 售价 FROM sp WHERE 商品编号 = 'N9'")).toDouble(), 3.0);
    }

    void reportVariables_data()
    {
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        using O = ReportVariables::Origin;
        // 打印用户名 = 1 makes the maker the login name.
        QTest::newRow("maker by login name") << int(O::EntryPrint) << "标准" << "kdr" << "张三";
        // companyChoice 公司名称2 makes gsmc take 中文简称.
        QTest::newRow("firm name 2") << int(O::EntryPrint) << "标准" << "gsmc" << "简称公司";
        QTest::newRow("year digits") << int(O::EntryPrint) << "标准" << "yy" << "24";
        QTest::newRow("month digits") << int(O::EntryPrint) << "标准" << "mm" << "05";
        QTest::newRow("day digits") << int(O::EntryPrint) << "标准" << "dd" << "06";
        QTest::newRow("web, print") << int(O::EntryPrint) << "标准" << "wz" << "网址:www.example.cn";
        // The origin sets what follows 网址: ':' on print, ': ' on preview, and a full-width colon
        // on the register.
        QTest::newRow("web, preview") << int(O::EntryPreview) << "标准" << "wz" << "网址: www.example.cn";
        QTest::newRow("web, register") << int(O::Register) << "标准" << "wz" << "网址：www.example.cn";
        QTest::newRow("qq, preview") << int(O::EntryPreview) << "标准" << "qq" << "QQ:12345";
        QTest::newRow("phone") << int(O::EntryPrint) << "标准" << "dhcz" << "电话: 0769-1";
        // ywmc stays empty under a format that does not print the English name.
        QTest::newRow("english only for its formats") << int(O::EntryPrint) << "标准" << "ywmc" << "";
        QTest::newRow("english name") << int(O::EntryPrint) << "朔云科技格式(不打单价)" << "ywmc" << "Example Ltd";
        // Only this format lists shdbc among the required objects, and it carries the note number.
        QTest::newRow("barcode number") << int(O::EntryPrint) << "栖桐塑胶格式" << "shdbc" << "2024050007";
        QTest::newRow("total") << int(O::EntryPrint) << "标准" << "xje" << "￥52.00";
    }
    void reportVariables()
    {
        QFETCH(int, origin);
        QFETCH(QString, format);
        QFETCH(QString, object);
        const QSqlDatabase db = m_db->db();
        // The settings row whose values the expected texts are built from.
        Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文简称 = '简称公司', 英文名称 = 'Example Ltd', 公司网址 = 'www.example.cn', "
                                     "qq = '12345', 公司电话 = '0769-1', 打印用户名 = 1, 小数位数 = 3"));
        ReportVariables::Inputs in;
        in.origin = ReportVariables::Origin(origin);
        in.formatName = format;
        in.number = QStringLiteral("2024050007");
        in.dateText = QStringLiteral("2024年05月06日");
        in.total = 52;
        in.companyChoice = QStringLiteral("公司名称2");
        in.loginName = QStringLiteral("张三");
        // Only broughtForward is given, so sqje is the only entry among balanceTexts.
        in.broughtForward = 10;
        const ReportVariables vars = ReportVariables::build(SettingsRow::load(db), in);
        QTEST(vars.texts.value(object), "text");
        QCOMPARE(vars.required.contains(QStringLiteral("shdbc")), format == QStringLiteral("栖桐塑胶格式"));
        // 小数位数 3 gives the number format %2.3n.
        QCOMPARE(vars.numberFormat, QStringLiteral("%2.3n"));
        // Only the boxes that hold a number are printed.
        QCOMPARE(vars.balanceTexts.keys(), QStringList{QStringLiteral("sqje")});
        QVERIFY(vars.hidden.isEmpty());
    }

    // Older files may hold two customers of one name. Posting for either is refused, naming the
    // other, until one is renamed; then each note holds only its own customer's lines and balance.
    void sameNameCustomersNeverShareAnAccount()
    {
        const QSqlDatabase db = m_db->db();
        // The first customer holds 500 and customer number K1, which the refusal names.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 上欠金额 = 500, 客户编号 = 'K1' WHERE psid = :p"), {{":p", m_psid}});
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 2, 5);
        // A second customer with the same name but its own psid.
        const int twin = addCustomer(db, kCustomer);
        addLine(db, twin, kCustomer, QStringLiteral("B100"), 30, 0.5);

        const QString refusal = QStringLiteral("另有一个客户也叫“华南五金”（编号 K1）。");
        QVERIFY(Posting::checkPrintRequest(db, twin, QString(), QStringLiteral("2024050007")).message.startsWith(refusal));
        // Print and save refuse in the same way.
        for (bool save : {false, true}) {
            const Posting::Result r = save ? Posting::save(db, requestFor(twin, QStringLiteral("2024050007")))
                                           : Posting::print(db, requestFor(twin, QStringLiteral("2024050007")));
            QCOMPARE(r.outcome, Posting::Outcome::Refused);
            QVERIFY(r.message.startsWith(refusal));
        }
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 0);
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 500.0);
        // 2 + 30: no line was cleared.
        QCOMPARE(value(db, QStringLiteral("SELECT SUM(数量) FROM cust_sp")).toDouble(), 32.0);
        QCOMPARE(counter(db), 7);

        // After the rename the names differ, and posting goes through.
        QVERIFY(CustomerTree::rename(db, twin, QStringLiteral("华南五金二店")));
        QCOMPARE(Posting::print(db, requestFor(twin, QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);
        QCOMPARE(value(db, QStringLiteral("SELECT group_concat(商品编号) FROM shdsp")).toString(), QStringLiteral("B100"));
        // The twin brought nothing forward, and 30 × 0.5 = 15.
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", twin}}).toDouble(), 15.0);
        QCOMPARE(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 500.0);
        // The first customer's line keeps its quantity 2.
        QCOMPARE(value(db, QStringLiteral("SELECT 数量 FROM cust_sp WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 2.0);
    }

    // A line that carries another customer's key is that customer's, whatever name it shows.
    void linesKeyedToAnotherCustomerAreNeverTaken()
    {
        const QSqlDatabase db = m_db->db();
        addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 2, 5);
        const int other = addCustomer(db, QStringLiteral("别家"));
        // This line is keyed to the other customer but named kCustomer, so it must not be taken.
        addLine(db, other, kCustomer, QStringLiteral("B100"), 30, 0.5);
        // Lines from before they carried a key still go by the name.
        addLine(db, 0, kCustomer, QStringLiteral("B100"), 4, 0.5);
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET psid = NULL WHERE psid = 0"));

        QCOMPARE(Posting::preview(db, request(QStringLiteral("2024050007"))).lines.size(), 2);
        QCOMPARE(Posting::print(db, request(QStringLiteral("2024050007"))).outcome, Posting::Outcome::Done);
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM shdsp")).toInt(), 2);
        // 2 × 5 + 4 × 0.5 = 12.
        QCOMPARE(value(db, QStringLiteral("SELECT 总金额 FROM shd")).toDouble(), 12.0);
        QCOMPARE(value(db, QStringLiteral("SELECT 数量 FROM cust_sp WHERE psid = :p"), {{":p", other}}).toDouble(), 30.0);
        // The two posted lines lost their quantity, while the other customer's line keeps 30.
        QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 数量 IS NULL")).toInt(), 2);
    }

    // Two clerks (desks) writing a note for the same customer on one database: what one desk does
    // with its working lines never reads, posts or clears the other's.
    void desksKeepTheirOwnWorkingLines_data()
    {
        QTest::addColumn<QString>("operation");
        // A001 on the stored notes, and the products left on A's lines afterwards.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("linesOfA");
        QTest::newRow("print") << "print" << QStringList{"A001"} << QStringList{"A001"};
        QTest::newRow("save") << "save" << QStringList{"A001"} << QStringList{"A001"};
        QTest::newRow("clear") << "clear" << QStringList() << QStringList();
        QTest::newRow("copy from register") << "copy" << QStringList() << QStringList{"B100"};
    }

    void desksKeepTheirOwnWorkingLines()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, linesOfA);
        const QSqlDatabase db = m_db->db();
        const QString a = QStringLiteral("desk-A");
        const QString b = QStringLiteral("desk-B");
        const WorkingLines::Owner atA(kCustomer, m_psid, a);
        const WorkingLines::Owner atB(kCustomer, m_psid, b);
        // Adds through QuickInput at a given desk with price level 售价1, and returns whether a line
        // was added.
        const auto type = [&](const QString &desk, const QString &code, const QString &quantity) {
            return QuickInput::add(db, {kCustomer, m_psid, QStringLiteral("售价1"), code, quantity, desk}).outcome;
        };
        const auto codes = [&db](const WorkingLines::Owner &owner) {
            QStringList list;
            for (const QVariantMap &line : WorkingLines::load(db, owner))
                list << line.value(QStringLiteral("商品编号")).toString();
            return list;
        };
        QCOMPARE(type(a, QStringLiteral("A001"), QStringLiteral("10")), QuickInput::Outcome::Added);
        QCOMPARE(type(b, QStringLiteral("B100"), QStringLiteral("4")), QuickInput::Outcome::Added);
        // The same product scanned at B is a line of B's, not more on A's.
        QCOMPARE(type(b, QStringLiteral("A001"), QStringLiteral("1")), QuickInput::Outcome::Added);
        QCOMPARE(codes(atA), QStringList{"A001"});
        QCOMPARE(codes(atB), (QStringList{"B100", "A001"}));
        QCOMPARE(WorkingLines::count(db, atA), 1);
        // A has 10 × 5 = 50; B has 4 × 0.5 + 1 × 5 = 7.
        QCOMPARE(WorkingLines::total(db, atA), 50.0);
        QCOMPARE(WorkingLines::total(db, atB), 7.0);

        Posting::Request atDeskA = request(QStringLiteral("2024050007"));
        atDeskA.desk = a;
        // Desk A's check and preview see only A's single line.
        QCOMPARE(Posting::checkPrintRequest(db, m_psid, a, QStringLiteral("2024050007")).outcome, Posting::Outcome::Done);
        QCOMPARE(Posting::preview(db, atDeskA).lines.size(), 1);
        if (operation == u"print") {
            QCOMPARE(Posting::print(db, atDeskA).outcome, Posting::Outcome::Done);
        } else if (operation == u"save") {
            QCOMPARE(Posting::save(db, atDeskA).outcome, Posting::Outcome::Done);
        } else if (operation == u"clear") {
            WorkingLines::removeAll(db, atA);
        } else {
            // A note a third desk stored for the customer, copied at A.
            const QString c = QStringLiteral("desk-C");
            type(c, QStringLiteral("B100"), QStringLiteral("2"));
            Posting::Request atDeskC = request(QStringLiteral("2024050007"));
            atDeskC.desk = c;
            QCOMPARE(Posting::save(db, atDeskC).outcome, Posting::Outcome::Done);
            const qint64 note = value(db, QStringLiteral("SELECT psid FROM shd")).toLongLong();
            // Copying the third desk's stored note into A's lines returns 1. A is then left with
            // only B100, so its earlier A001 line is gone.
            QCOMPARE(Register(db).copyToWorkingLines(note, kCustomer, a), 1);
        }

        QStringList storedCodes;
        // A001 on 2024050007 with quantity 10 can only be A's line. In the copy case, the note
        // holds only C's B100.
        QSqlQuery lines = Sql::exec(db, QStringLiteral("SELECT 商品编号 FROM shdsp WHERE 商品编号 = 'A001' AND 送货单号 = '2024050007' "
                                                       "AND 数量 = 10"));
        while (lines.next())
            storedCodes << lines.value(0).toString();
        QCOMPARE(storedCodes, stored);
        QCOMPARE(codes(atA), linesOfA);
        // B's lines are as B left them, quantities and all.
        QCOMPARE(codes(atB), (QStringList{"B100", "A001"}));
        QCOMPARE(WorkingLines::total(db, atB), 7.0);
        // 4 + 1: A's posting did not clear B's quantities.
        QCOMPARE(value(db, QStringLiteral("SELECT SUM(数量) FROM cust_sp WHERE desk = :b"), {{":b", b}}).toDouble(), 5.0);
    }

    // Whatever stored the note, its money is in whole 分 and is what the note prints; the register's
    // later "保存" finds nothing to round.
    void noteMoneyIsInWholeCents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("broughtForward");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("accumulated");
        QTest::addColumn<QString>("printed");
        QTest::newRow("quick input adds to a line") << "quick" << 0.0 << 0.0 << 1.0 << 1.0 << "￥1.00";
        QTest::newRow("lines with fractions of a fen") << "lines" << 0.0 << 0.0 << 1.0 << 1.0 << "￥1.00";
        // 10.004 and 0.996 become 10.00 and 1.00 first, so 10 - 1 + 1 = 10, not 10.008.
        QTest::newRow("boxes with fractions of a fen") << "lines" << 10.004 << 0.996 << 1.0 << 10.0 << "￥1.00";
        // 0.1 + 0.2 is not exactly 0.3 in doubles, yet the stored total must be.
        QTest::newRow("binary noise") << "noise" << 0.1 << 0.0 << 0.3 << 0.4 << "￥0.30";
    }
    void noteMoneyIsInWholeCents()
    {
        QFETCH(QString, path);
        QFETCH(double, broughtForward);
        QFETCH(double, received);
        QFETCH(double, delivered);
        QFETCH(double, accumulated);
        const QSqlDatabase db = m_db->db();
        // C3 is priced at 0.333, so the amounts fall between whole 分.
        addProduct(db, {QStringLiteral("C3"), QStringLiteral("小零件"), 0.333, 0.3, 0.1, 0.1, QVariant(100.0)});
        if (path == QLatin1String("quick")) {
            // Two quick inputs of one product add to one line of quantity 3: 3 × 0.333 = 0.999,
            // stored as 1.00.
            for (const char *quantity : {"1", "2"})
                QuickInput::add(db, {kCustomer, m_psid, QStringLiteral("售价1"), QStringLiteral("C3"), QString::fromLatin1(quantity)});
        } else if (path == QLatin1String("lines")) {
            // Three lines of 0.333 total 0.999, which is stored as 1.00.
            for (int i = 0; i < 3; ++i)
                addLine(db, m_psid, kCustomer, QStringLiteral("C3"), 1, 0.333);
        } else {
            addLine(db, m_psid, kCustomer, QStringLiteral("C3"), 1, 0.1);
            addLine(db, m_psid, kCustomer, QStringLiteral("C3"), 1, 0.2);
        }

        const Posting::Result r = Posting::save(db, request(QStringLiteral("2024050007"), broughtForward, received));
        QCOMPARE(r.outcome, Posting::Outcome::Done);
        const auto stored = [&db](const char *column) {
            return value(db, QStringLiteral("SELECT %1 FROM shd").arg(QString::fromUtf8(column))).toDouble();
        };
        // Within 1e-9 rather than fuzzy, so that leftover fractions of a 分 fail the check.
        const auto exact = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        QVERIFY2(exact(stored("总金额"), delivered), qPrintable(QString::number(stored("总金额"), 'g', 17)));
        QVERIFY2(exact(stored("累计欠款"), accumulated), qPrintable(QString::number(stored("累计欠款"), 'g', 17)));
        // The stored boxes add up exactly to 累计欠款.
        QVERIFY(exact(stored("上欠金额") - stored("本次收款") + stored("总金额"), accumulated));
        QVERIFY(exact(value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), accumulated));
        QTEST(r.print.variables.texts.value(QStringLiteral("xje")), "printed");
        QCOMPARE(r.print.variables.balanceTexts.value(QStringLiteral("ljqk")), QStringLiteral("￥%1").arg(accumulated, 0, 'f', 2));

        // The register's "保存" recomputes the same note from the same lines: nothing changes.
        const qint64 note = value(db, QStringLiteral("SELECT psid FROM shd")).toLongLong();
        const double totalBefore = stored("总金额");
        const double balanceBefore = stored("累计欠款");
        // With no changed lines, saveLines only recomputes the note from its stored lines.
        Register(db).saveLines(note, {});
        QCOMPARE(stored("总金额"), totalBefore);
        QCOMPARE(stored("累计欠款"), balanceBefore);
    }

    void formatRefusals()
    {
        // 客户对账单 is refused with a message pointing to where it is printed.
        QCOMPARE(Posting::formatRefusal(QStringLiteral("客户对账单")), QStringLiteral("客户对账单在统计报表打印！"));
        // An empty format name asks for a format to be chosen.
        QCOMPARE(Posting::formatRefusal(QString()), QStringLiteral("请先选择打印报表格式"));
        QVERIFY(Posting::formatRefusal(QStringLiteral("标准格式")).isEmpty());
    }

private:
    // A null quantity for addLine.
    static QVariant none() { return nullNumber(); }

    // Builds a request for m_psid on kToday at 9:30 with the standard format and a fixed login.
    // The shown number and both boxes vary per test, and nullopt means an empty box.
    Posting::Request request(const QString &number, std::optional<double> broughtForward = std::nullopt,
                             std::optional<double> received = std::nullopt) const
    {
        Posting::Request r;
        r.customerPsid = m_psid;
        r.shownNumber = number;
        r.date = kToday;
        r.broughtForward = broughtForward;
        r.received = received;
        r.formatName = QStringLiteral("标准格式");
        r.loginName = QStringLiteral("张三");
        r.now = QDateTime(kToday, QTime(9, 30));
        return r;
    }

    // The same request, posting for another customer key.
    Posting::Request requestFor(int psid, const QString &number) const
    {
        Posting::Request r = request(number);
        r.customerPsid = psid;
        return r;
    }

    // The customer's 上欠金额 as the page would show it, with null turned into nullopt.
    std::optional<double> shownBalance(const QSqlDatabase &db) const
    {
        const QVariant v = value(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}});
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }

    // The table name is inserted as text because it is either xdd or cginD. 剩余数量 is 数量 minus
    // delivered, and a null delivered counts as 0.
    static void addOrderLine(const QSqlDatabase &db, const QString &table, const QString &order, const QString &product,
                             double quantity, const QVariant &delivered)
    {
        Sql::exec(db, QStringLiteral("INSERT INTO %1 (订单号, 产品编号, 数量, 送货数量, 剩余数量) VALUES (:o, :p, :q, :d, :r)").arg(table),
                  {{":o", order}, {":p", product}, {":q", quantity}, {":d", delivered},
                   {":r", quantity - delivered.toDouble()}});
    }

    // Created by init and released by cleanup.
    std::unique_ptr<TempDatabase> m_db;
    int m_psid = 0;
};

QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
