/*
 * Tests OrderPicker over customer orders. init seeds one customer at level 售价2, two stocked
 * products, and four orders whose lines are open, delivered in part or in full, or belong to
 * another customer. ordersStatement and linesStatement feed a PickerModel for listing, and linesOf
 * gives the line ids to tick. copy writes the open ticked lines into the customer's working lines
 * at a named price level. Posting::print turns those lines into a note, after which the order
 * lines' 送货数量 and 剩余数量 are checked. A failure at any statement must leave the working lines as
 * they were.
 */
#include "../delivery/DeliveryFixture.h"
#include "OrderFixture.h"

#include "core/common/CoreError.h"
#include "core/delivery/Posting.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/Documents.h"
#include "core/orders/OrderPicker.h"
#include "core/orders/PickerModel.h"
#include "support/FaultInjector.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;
using namespace OrderFixture;

// The order picker: the customer's open orders, their lines, and the copy of ticked open lines into
// the working lines, which posting then counts as delivered on the order.
class TestOrderPicker : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    // psid of the seeded customer, set in init and used by owner() and by every posting request.
    int m_psid = 0;
    QSqlDatabase db() const { return m_db->db(); }
    static QString customer() { return QStringLiteral("华南五金"); }
    // Key under which copy writes the seeded customer's working lines and WorkingLines counts and
    // loads them.
    WorkingLines::Owner owner() const { return WorkingLines::Owner(customer(), m_psid, QString()); }

    // Collects 订单号 from every row the orders statement yields for who, optionally narrowed by
    // search, in the model's row order.
    QStringList orderNumbers(const QString &who, const QString &search = {})
    {
        PickerModel model(db(), {});
        model.setStatement(OrderPicker::ordersStatement(who, search));
        QStringList numbers;
        for (int row = 0; row < model.rowCount(); ++row)
            numbers << model.value(row, QStringLiteral("订单号")).toString();
        return numbers;
    }

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        m_psid = addCustomer(db(), customer(), QStringLiteral("售价2"));
        addProduct(db(), {QStringLiteral("P1"), QStringLiteral("螺丝"), 1.0, 1.25, 0.5, 0.2, 100});
        addProduct(db(), {QStringLiteral("P2"), QStringLiteral("螺母"), 2.0, 2.5, 1.0, 0.4, 100});
        header(db(), QStringLiteral("000001"));                      // open
        header(db(), QStringLiteral("000002"));                      // fully delivered
        header(db(), QStringLiteral("000003"), QStringLiteral("东方机电")); // another customer
        header(db(), QStringLiteral("000004"), customer(), QStringLiteral("已审核")); // open, approved
        // P1 has 4 of 10 delivered, leaving 6; all 3 of P2 are open; P3, which has no row in sp,
        // is delivered in full.
        line(db(), QStringLiteral("000001"), QStringLiteral("P1"), 10, 0.9, 4);
        line(db(), QStringLiteral("000001"), QStringLiteral("P2"), 3, 1.8);
        line(db(), QStringLiteral("000001"), QStringLiteral("P3"), 5, 7.0, 5); // delivered in full
        line(db(), QStringLiteral("000002"), QStringLiteral("P1"), 2, 1.0, 2);
        line(db(), QStringLiteral("000003"), QStringLiteral("P1"), 2);
        line(db(), QStringLiteral("000004"), QStringLiteral("P2"), 1);
    }
    void cleanup() { m_db.reset(); }

    void listsTheCustomersOpenOrders()
    {
        // 000002 drops out because it is fully delivered and 000003 because it belongs to another
        // customer; the approved 000004 stays.
        QCOMPARE(orderNumbers(customer()), (QStringList{"000001", "000004"}));
        QCOMPARE(orderNumbers(customer(), QStringLiteral("04")), QStringList{"000004"});
        QCOMPARE(orderNumbers(QStringLiteral("东方机电")), QStringList{"000003"});
        // Every line of an open order is listed, the delivered one too.
        PickerModel lines(db(), {QStringLiteral("颜色")});
        lines.setStatement(OrderPicker::linesStatement(QStringLiteral("000001")));
        QCOMPARE(lines.rowCount(), 3);
        QCOMPARE(OrderPicker::linesOf(db(), QStringLiteral("000001")).size(), 3);
    }

    void copiesOpenTickedLinesAtTheCustomersLevel()
    {
        // The blank line does not add to the count: WorkingLines count is 1 after it and 2 after a
        // two-line copy, and load returns two lines here.
        WorkingLines::appendBlank(db(), owner());
        const QList<qint64> ticked = OrderPicker::linesOf(db(), QStringLiteral("000001"))
                                     + OrderPicker::linesOf(db(), QStringLiteral("000003"));
        // The delivered line and the other order's tick are not copied.
        QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000001"), ticked), 2);
        const QList<QVariantMap> lines = WorkingLines::load(db(), owner());
        QCOMPARE(lines.size(), 2);
        const QVariantMap first = lines.at(0);
        QCOMPARE(first.value(QStringLiteral("订单号")).toString(), QStringLiteral("000001"));
        QCOMPARE(first.value(QStringLiteral("商品编号")).toString(), QStringLiteral("P1"));
        // The open quantity is 10 − 4 = 6, priced at P1's level-售价2 price of 1.25, giving 金额 6 ×
        // 1.25 = 7.5.
        QCOMPARE(first.value(QStringLiteral("数量")).toDouble(), 6.0);
        QCOMPARE(first.value(QStringLiteral("售价")).toDouble(), 1.25);
        QCOMPARE(first.value(QStringLiteral("金额")).toDouble(), 7.5);
        QCOMPARE(first.value(QStringLiteral("其它3")).toDouble(), 0.5);
        QCOMPARE(first.value(QStringLiteral("面积")).toDouble(), 10.0);
        QCOMPARE(first.value(QStringLiteral("类别")).toString(), QStringLiteral("色P1"));
        QCOMPARE(first.value(QStringLiteral("产地")).toString(), QStringLiteral("料P1"));
        QCOMPARE(first.value(QStringLiteral("psid")).toInt(), m_psid);
        // P2: 3 × 2.5 = 7.5.
        QCOMPARE(lines.at(1).value(QStringLiteral("金额")).toDouble(), 7.5);
    }

    void levelDecidesWhatIsCopied()
    {
        const QList<qint64> ticked = OrderPicker::linesOf(db(), QStringLiteral("000001"));
        // With the level 批发价, copy writes no line; with an empty level name, it throws.
        QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("批发价"), QStringLiteral("000001"), ticked), 0);
        QCOMPARE(WorkingLines::count(db(), owner()), 0);
        QVERIFY_THROWS_EXCEPTION(CoreError, OrderPicker::copy(db(), owner(), QString(), QStringLiteral("000001"), ticked));
        // Once level 5 is named 特价 and 售价5 is set to 9 for all products, copy prices P1 at 9 and
        // puts 0.2 in 其它3 instead of the 0.5 seen at 售价2.
        setLevelName(db(), 5, QStringLiteral("特价"));
        Sql::exec(db(), QStringLiteral("UPDATE sp SET 售价5 = 9"));
        QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("特价"), QStringLiteral("000001"), ticked), 2);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 其它3 FROM cust_sp WHERE 商品编号 = 'P1'")).toDouble(), 0.2);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 售价 FROM cust_sp WHERE 商品编号 = 'P1'")).toDouble(), 9.0);
    }

    void copyIsAllOrNothing()
    {
        WorkingLines::appendBlank(db(), owner());
        const QList<qint64> ticked = OrderPicker::linesOf(db(), QStringLiteral("000001"));
        if (TempDatabase::onServer()) {
            // No statement hook on a server: the second line is refused instead.
            RefusedWrite::add(db(), QStringLiteral("refuse"), QStringLiteral("cust_sp"), QStringLiteral("INSERT"),
                              QStringLiteral("NEW.商品编号 = 'P2'"));
            // The trigger rejects P2's insert, and the count stays at the blank line's 1, so
            // nothing from the failed copy remains.
            QVERIFY_THROWS_EXCEPTION(CoreError, OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000001"), ticked));
            QCOMPARE(WorkingLines::count(db(), owner()), 1);
            RefusedWrite::remove(db(), QStringLiteral("refuse"), QStringLiteral("cust_sp"));
            QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000001"), ticked), 2);
            QCOMPARE(WorkingLines::count(db(), owner()), 2);
            return;
        }
        FaultInjector faults(db());
        // Fails each statement position in turn. After every failure only the blank line remains,
        // and the first run that gets through leaves two lines.
        for (int statement = 1;; ++statement) {
            faults.failAt(statement);
            try {
                OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000001"), ticked);
                QVERIFY(!faults.fired());
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(WorkingLines::count(db(), owner()), 1);
            }
        }
        faults.failAt(0);
        QCOMPARE(WorkingLines::count(db(), owner()), 2);
    }

    void postingThePickedLinesAdvancesTheOrder()
    {
        setOption(db(), QStringLiteral("是否生成单号"), 1);
        const QList<qint64> all = OrderPicker::linesOf(db(), QStringLiteral("000001"));
        // Only the first two line ids are ticked, which the checks below treat as P1 and P2; P3
        // has nothing left in any case.
        QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000001"), {all.at(0), all.at(1)}), 2);
        Posting::Request request;
        request.customerPsid = m_psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate(2024, 5, 6);
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        // P1 had 4 delivered and the note adds 6, giving 10 with 0 left; P2 goes from nothing
        // delivered to 3.
        QCOMPARE(deliveredOf(QStringLiteral("P1")), 10.0);
        QCOMPARE(remainingOf(QStringLiteral("P1")), 0.0);
        QCOMPARE(deliveredOf(QStringLiteral("P2")), 3.0);
        // Nothing is left to deliver: the order leaves the picker.
        QCOMPARE(orderNumbers(customer()), QStringList{"000004"});
    }

    // An order line's code typed with spaces around it is stored trimmed, however the line is
    // written; one an older file stored untrimmed is trimmed by the picker. The posted note lowers
    // the product's stock and advances the order line.
    void codeWithSpacesReachesStockThroughThePickedNote_data()
    {
        QTest::addColumn<QString>("writtenBy");
        QTest::addColumn<QString>("stored");
        QTest::newRow("grid") << "grid" << "P2";
        QTest::newRow("import, quick input") << "insert" << "P2";
        QTest::newRow("older file") << "sql" << " P2 ";
    }
    void codeWithSpacesReachesStockThroughThePickedNote()
    {
        QFETCH(QString, writtenBy);
        QFETCH(QString, stored);
        setOption(db(), QStringLiteral("是否生成单号"), 1);
        header(db(), QStringLiteral("000005"));
        // Spaces on both sides of the code.
        const QString typed = QStringLiteral(" P2 ");
        if (writtenBy == QStringLiteral("grid")) {
            DocumentLinesModel lines(db(), orders());
            lines.setNumber(QStringLiteral("000005"));
            lines.setValues(lines.appendLine(), {{QStringLiteral("产品编号"), typed}, {QStringLiteral("数量"), 6}});
            lines.write();
        } else if (writtenBy == QStringLiteral("insert")) {
            Documents(db(), orders()).insertLine(QStringLiteral("000005"), {{QStringLiteral("产品编号"), typed}, {QStringLiteral("数量"), 6}});
        } else {
            line(db(), QStringLiteral("000005"), typed, 6);
        }
        // The grid and insertLine store the trimmed P2, while the raw SQL keeps " P2 ".
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 产品编号 FROM xdd WHERE 订单号 = '000005'")).toString(), stored);
        QCOMPARE(OrderPicker::copy(db(), owner(), QStringLiteral("售价2"), QStringLiteral("000005"),
                                   OrderPicker::linesOf(db(), QStringLiteral("000005"))),
                 1);
        // However it was stored, the copied line carries the trimmed code and P2's 售价2 price of
        // 2.5.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 商品编号 FROM cust_sp")).toString(), QStringLiteral("P2"));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 售价 FROM cust_sp")).toDouble(), 2.5);
        Posting::Request request;
        request.customerPsid = m_psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate(2024, 5, 6);
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        // Stock falls 100 − 6 = 94, and the order line is delivered in full: 送货数量 6 and 剩余数量 0.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'P2'")).toDouble(), 94.0);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM xdd WHERE 订单号 = '000005'")).toDouble(), 6.0);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 剩余数量 FROM xdd WHERE 订单号 = '000005'")).toDouble(), 0.0);
    }

private:
    // Reads order 000001's line by code, matched exactly as stored.
    double deliveredOf(const QString &code)
    {
        return Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM xdd WHERE 订单号 = '000001' AND 产品编号 = :c"), {{":c", code}}).toDouble();
    }
    double remainingOf(const QString &code)
    {
        return Sql::scalar(db(), QStringLiteral("SELECT 剩余数量 FROM xdd WHERE 订单号 = '000001' AND 产品编号 = :c"), {{":c", code}}).toDouble();
    }
};

QTEST_GUILESS_MAIN(TestOrderPicker)
#include "tst_orderpicker.moc"
