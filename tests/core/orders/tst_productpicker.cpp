/*
 * Checks the product picker end to end against a fresh temporary database. It checks that the
 * listing statement yields each product's price and cost at a chosen customer price level. It
 * checks that copying ticked products writes to cust_sp, xdd or cginD by target mode as one
 * transaction, and that an approved order refuses the copy. It also checks that ticks and typed
 * colours live in each PickerModel rather than in the database, and that a double-click fills a
 * single working line. init seeds one customer, three products and sales order header 000001
 * before every test, and cleanup drops the whole database.
 */
#include "../delivery/DeliveryFixture.h"
#include "OrderFixture.h"

#include "core/common/CoreError.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/Documents.h"
#include "core/orders/PickerModel.h"
#include "core/orders/ProductPicker.h"
#include "support/FaultInjector.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace DeliveryFixture;
using namespace OrderFixture;

// Registers Mode with the meta-type system so copyIntoEachTarget_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(ProductPicker::Mode)

// The product picker: rows at the customer's level, ticks held per dialog, and the copy of the
// ticked products into each kind of target as one transaction.
class TestProductPicker : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and released in cleanup, so no test sees rows left by another.
    std::unique_ptr<TempDatabase> m_db;
    // Key returned by addCustomer for customer(); it goes into every Target owner and is compared
    // with cust_sp.psid after an entry-page copy.
    int m_psid = 0;

    // A second document type on its own table pair, as goods receipts will be described.
    static const DocumentTables &receipts()
    {
        // Built once by copying the sales order description and renaming its tables and party and
        // date columns; the result is a function-local static, so the pointer that target() stores
        // in Target.tables stays valid for the whole run.
        static const DocumentTables tables = [] {
            DocumentTables t = DocumentTables::salesOrders();
            t.headerTable = QStringLiteral("cginM");
            t.lineTable = QStringLiteral("cginD");
            t.partyCode = QStringLiteral("供应商编号");
            t.partyName = QStringLiteral("供应商名称");
            t.headerDueDate = QStringLiteral("到货日期");
            // Receipt lines get no per-line date column, unlike the sales order description this
            // is copied from.
            t.lineDate = QString();
            // These are the line columns a copy into cginD can fill; copyIntoEachTarget reads
            // 产品编号, 单价 and 颜色 back from them.
            t.lineFields = {QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格"), QStringLiteral("颜色"),
                            QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                            QStringLiteral("备注")};
            return t;
        }();
        return tables;
    }
    QSqlDatabase db() const { return m_db->db(); }
    static QString customer() { return QStringLiteral("华南五金"); }

    // Maps a product code (商品编号) to the sp key column 编号, which is what Pick and tickedKeys carry.
    qint64 productKey(const QString &code) const
    {
        return Sql::scalar(db(), QStringLiteral("SELECT 编号 FROM sp WHERE 商品编号 = :c"), {{":c", code}}).toLongLong();
    }
    // Keeps the order of the given codes and leaves each colour as a null QVariant;
    // copyIntoEachTarget then sets a colour on one pick to show it overrides the product's own.
    QList<ProductPicker::Pick> picks(const QStringList &codes) const
    {
        QList<ProductPicker::Pick> list;
        for (const QString &code : codes)
            list.append({productKey(code), QVariant()});
        return list;
    }
    // Entry mode needs only the customer owner; both document modes also need order number 000001
    // and the table description of their document type.
    ProductPicker::Target target(ProductPicker::Mode mode) const
    {
        ProductPicker::Target t;
        t.mode = mode;
        t.owner = WorkingLines::Owner(customer(), m_psid, QString());
        if (mode == ProductPicker::Mode::SalesOrder || mode == ProductPicker::Mode::GoodsReceipt) {
            t.number = QStringLiteral("000001");
            t.tables = mode == ProductPicker::Mode::SalesOrder ? &DocumentTables::salesOrders() : &receipts();
        }
        return t;
    }

private slots:
    // Products go in as B2, A1, C3, so keys 1, 2, 3 do not follow code order; the expected rows in
    // rowsAtTheLevel come back as A1, B2, C3.
    void init()
    {
        m_db.reset(new TempDatabase);
        m_psid = addCustomer(db(), customer());
        // For B2, 2.0 is the level-1 price and 1.0 the cost, while 2.2 and 0.7 are the price and
        // cost expected once level 2 is named 特价.
        addProduct(db(), {QStringLiteral("B2"), QStringLiteral("螺母"), 2.0, 2.2, 1.0, 0.7});
        addProduct(db(), {QStringLiteral("A1"), QStringLiteral("螺丝"), 1.0, 1.1, 0.5, 0.3});
        addProduct(db(), {QStringLiteral("C3"), QStringLiteral("垫片"), 3.0, 3.3, 1.5, 0.9});
        // Ties the level-3 price to the key so its order differs from the codes: A1 (key 2) gets
        // 32, B2 (key 1) 31, C3 (key 3) 33. Every product also gets category 五金 for the category
        // search and colour 银, which is the colour a copy keeps when no colour is typed.
        Sql::exec(db(), QStringLiteral("UPDATE sp SET 售价3 = 30 + 编号, 类别 = '五金', 颜色 = '银'"));
        // Sales order 000001 is the number target() uses for SalesOrder mode, and
        // approvedOrderTakesNoProducts approves it.
        header(db(), QStringLiteral("000001"));
    }
    void cleanup() { m_db.reset(); }

    // The 特价 row shows that a named special level swaps in its own cost (0.3, 0.7, 0.9 instead of
    // 0.5, 1, 1.5). The " 螺 " row expects the padded text to still match 螺丝 and 螺母 but not 垫片.
    void rowsAtTheLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<double>>("costs");
        QTest::newRow("level 1") << "售价1" << "" << QStringList{"A1", "B2", "C3"} << QList<double>{1, 2, 3}
                                 << QList<double>{0.5, 1, 1.5};
        QTest::newRow("level 3") << "售价3" << "" << QStringList{"A1", "B2", "C3"} << QList<double>{32, 31, 33}
                                 << QList<double>{0.5, 1, 1.5};
        QTest::newRow("特价 level: special cost") << "特价" << "" << QStringList{"A1", "B2", "C3"} << QList<double>{1.1, 2.2, 3.3}
                                                << QList<double>{0.3, 0.7, 0.9};
        QTest::newRow("search by name") << "售价1" << " 螺 " << QStringList{"A1", "B2"} << QList<double>{1, 2}
                                        << QList<double>{0.5, 1};
        QTest::newRow("search by category") << "售价1" << "五金" << QStringList{"A1", "B2", "C3"} << QList<double>{1, 2, 3}
                                            << QList<double>{0.5, 1, 1.5};
    }
    // The tester checks model invariants while setStatement swaps in the new rows, so a malformed
    // reset fails the test.
    void rowsAtTheLevel()
    {
        QFETCH(QString, level);
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, prices);
        QFETCH(QList<double>, costs);
        // Must run before rowsStatement so that the 特价 row can resolve to level 2.
        setLevelName(db(), 2, QStringLiteral("特价"));
        PickerModel model(db(), {QStringLiteral("颜色")});
        QAbstractItemModelTester tester(&model);
        model.setStatement(ProductPicker::rowsStatement(db(), level, search));
        QCOMPARE(model.rowCount(), codes.size());
        for (int row = 0; row < codes.size(); ++row) {
            QCOMPARE(model.value(row, QStringLiteral("商品编号")).toString(), codes.at(row));
            QCOMPARE(model.value(row, QStringLiteral("售价")).toDouble(), prices.at(row));
            QCOMPARE(model.value(row, QStringLiteral("进价")).toDouble(), costs.at(row));
        }
    }

    // 批发价 is no level in this fixture, so no listing statement is built and both copies report 0
    // rows without writing anything.
    void unknownLevelListsAndCopiesNothing()
    {
        QVERIFY(!ProductPicker::rowsStatement(db(), QStringLiteral("批发价")));
        for (const auto mode : {ProductPicker::Mode::Entry, ProductPicker::Mode::SalesOrder})
            QCOMPARE(ProductPicker::copy(db(), QStringLiteral("批发价"), target(mode), picks({QStringLiteral("A1")})), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd")), 0);
        // An empty level is told, not silently ignored.
        try {
            ProductPicker::rowsStatement(db(), QString());
            QFAIL("an empty level was taken");
        } catch (const CoreError &e) {
            QCOMPARE(e.userMessage(), QStringLiteral("客户价格不能为空"));
        }
    }

    // Expected prices are for A1 then C3, in code order because of ORDER BY 1: the level-3 values
    // 32 and 33 come from the formula in init, and 特价 gives 1.1 and 3.3.
    void copyIntoEachTarget_data()
    {
        QTest::addColumn<ProductPicker::Mode>("mode");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codeColumn");
        QTest::addColumn<QString>("priceColumn");
        QTest::addColumn<QList<double>>("prices");
        QTest::newRow("entry page, level 1") << ProductPicker::Mode::Entry << "售价1" << "cust_sp" << "商品编号" << "售价"
                                             << QList<double>{1, 3};
        QTest::newRow("entry page, 特价") << ProductPicker::Mode::Entry << "特价" << "cust_sp" << "商品编号" << "售价"
                                         << QList<double>{1.1, 3.3};
        QTest::newRow("sales order, level 3") << ProductPicker::Mode::SalesOrder << "售价3" << "xdd" << "产品编号" << "单价"
                                              << QList<double>{32, 33};
        QTest::newRow("goods receipt, level 1") << ProductPicker::Mode::GoodsReceipt << "售价1" << "cginD" << "产品编号" << "单价"
                                                << QList<double>{1, 3};
    }
    // Each mode writes to its own table, but every mode must remove only this owner's blank rows,
    // keep the typed colour and return the number of products copied.
    void copyIntoEachTarget()
    {
        QFETCH(ProductPicker::Mode, mode);
        QFETCH(QString, level);
        QFETCH(QString, table);
        QFETCH(QString, codeColumn);
        QFETCH(QString, priceColumn);
        QFETCH(QList<double>, prices);
        setLevelName(db(), 2, QStringLiteral("特价"));
        // Blank lines of this customer/order go; another customer's and another order's stay.
        WorkingLines::appendBlank(db(), {customer(), m_psid, QString()});
        // 别家 has no psid, so its blank line is told apart only by the customer name.
        WorkingLines::appendBlank(db(), {QStringLiteral("别家"), QVariant(), QString()});
        // One blank line for each order in both document tables; only the 000001 row may be
        // replaced by the copy.
        Sql::exec(db(), QStringLiteral("INSERT INTO xdd (订单号) VALUES ('000001'), ('000002')"));
        Sql::exec(db(), QStringLiteral("INSERT INTO cginD (订单号) VALUES ('000001'), ('000002')"));

        QList<ProductPicker::Pick> ticked = picks({QStringLiteral("C3"), QStringLiteral("A1")});
        // Picks keep the order C3, A1, so index 0 is C3; A1 keeps a null colour and should take
        // the product's 银.
        ticked[0].colour = QStringLiteral("红");
        QCOMPARE(ProductPicker::copy(db(), level, target(mode), ticked), 2);

        // cust_sp is owned by customer name, while the document line tables are owned by order
        // number.
        const QString owned = table == u"cust_sp" ? QStringLiteral("客户名称 = '华南五金'") : QStringLiteral("订单号 = '000001'");
        QSqlQuery lines = Sql::exec(db(), QStringLiteral("SELECT %1, %2, 颜色 FROM %3 WHERE %4 ORDER BY 1")
                                              .arg(codeColumn, priceColumn, table, owned));
        QStringList codes;
        QList<double> copiedPrices;
        QStringList colours;
        while (lines.next()) {
            codes << lines.value(0).toString();
            copiedPrices << lines.value(1).toDouble();
            colours << lines.value(2).toString();
        }
        QCOMPARE(codes, (QStringList{"A1", "C3"}));
        QCOMPARE(copiedPrices, prices);
        // In code order: A1 has no typed colour and keeps 银, while C3 carries the typed 红.
        QCOMPARE(colours, (QStringList{"银", "红"}));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 客户名称 = '别家'")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd WHERE 订单号 = '000002'")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cginD WHERE 订单号 = '000002'")), 1);
        // Entry rows also take the cost into 其它3: the special cost 0.3 at 特价, otherwise the plain
        // cost 0.5, along with the customer's psid.
        if (mode == ProductPicker::Mode::Entry) {
            QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 其它3 FROM cust_sp WHERE 商品编号 = 'A1'")).toDouble(),
                     level == u"特价" ? 0.3 : 0.5);
            QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT psid FROM cust_sp WHERE 商品编号 = 'A1'")).toInt(), m_psid);
        } else {
            // Copied order lines have no quantity yet.
            QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT 数量 FROM %1 WHERE 产品编号 = 'A1'").arg(table)).isNull());
        }
    }

    // The single blank line is the state before any copy, so a count of 1 after a failure means
    // nothing was written and nothing was removed.
    void copyIsAllOrNothing()
    {
        WorkingLines::appendBlank(db(), {customer(), m_psid, QString()});
        const QList<ProductPicker::Pick> ticked = picks({QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")});
        if (TempDatabase::onServer()) {
            // No statement hook on a server: the last product is refused instead.
            RefusedWrite::add(db(), QStringLiteral("refuse"), QStringLiteral("cust_sp"), QStringLiteral("INSERT OR UPDATE"),
                              QStringLiteral("NEW.商品编号 = 'C3'"));
            // The trigger refuses only C3, the last of the three picks, so A1 and B2 would already
            // have gone in without a rollback.
            QVERIFY_THROWS_EXCEPTION(CoreError, ProductPicker::copy(db(), QStringLiteral("售价1"), target(ProductPicker::Mode::Entry), ticked));
            QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 1);
            RefusedWrite::remove(db(), QStringLiteral("refuse"), QStringLiteral("cust_sp"));
            // With the trigger gone, the same picks copy all three and replace the blank line,
            // leaving 3 rows.
            QCOMPARE(ProductPicker::copy(db(), QStringLiteral("售价1"), target(ProductPicker::Mode::Entry), ticked), 3);
            QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 3);
            return;
        }
        FaultInjector faults(db());
        // Fails statement 1, then 2, and so on; each failing run must throw and leave only the
        // blank line. The first number beyond the copy's statement count lets it finish without a
        // fault and ends the loop.
        for (int statement = 1;; ++statement) {
            faults.failAt(statement);
            try {
                QCOMPARE(ProductPicker::copy(db(), QStringLiteral("售价1"), target(ProductPicker::Mode::Entry), ticked), 3);
                QVERIFY(!faults.fired());
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 1);
            }
        }
        faults.failAt(0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 3);
    }

    // Approving through Documents marks 000001 so that copying into it throws and xdd stays empty.
    void approvedOrderTakesNoProducts()
    {
        Documents(db(), DocumentTables::salesOrders()).approve(QStringLiteral("000001"));
        QVERIFY_THROWS_EXCEPTION(CoreError, ProductPicker::copy(db(), QStringLiteral("售价1"),
                                                                target(ProductPicker::Mode::SalesOrder), picks({QStringLiteral("A1")})));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd")), 0);
    }

    // Rows list A1 first at 售价1, so row 0 is A1 in both models.
    void ticksBelongToOneDialog()
    {
        // Two clerks' dialogs on one database: neither sees, copies or clears the other's ticks.
        PickerModel first(db(), {QStringLiteral("颜色")});
        PickerModel second(db(), {QStringLiteral("颜色")});
        first.setStatement(ProductPicker::rowsStatement(db(), QStringLiteral("售价1")));
        second.setStatement(ProductPicker::rowsStatement(db(), QStringLiteral("售价1")));
        const int tickColumn = first.record().indexOf(QStringLiteral("选择"));
        QVERIFY(first.setData(first.index(0, tickColumn), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(first.data(first.index(0, tickColumn), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(second.data(second.index(0, tickColumn), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(second.tickedKeys().isEmpty());
        // productsInScope for 垫片 gives C3's key, which is ticked only in the second model.
        second.tick(ProductPicker::productsInScope(db(), QStringLiteral("垫片")));
        QCOMPARE(second.tickedKeys(), QList<qint64>{productKey(QStringLiteral("C3"))});
        QCOMPARE(first.tickedKeys(), QList<qint64>{productKey(QStringLiteral("A1"))});
        // A typed colour stays with its row across a new search.
        const int colourColumn = first.record().indexOf(QStringLiteral("颜色"));
        // The colour typed on A1 in the first model must survive the 螺丝 search, which leaves A1 as
        // the only row, while the second model still shows the stored 银.
        QVERIFY(first.setData(first.index(0, colourColumn), QStringLiteral("蓝")));
        first.setStatement(ProductPicker::rowsStatement(db(), QStringLiteral("售价1"), QStringLiteral("螺丝")));
        QCOMPARE(first.value(0, QStringLiteral("颜色")).toString(), QStringLiteral("蓝"));
        QCOMPARE(second.value(0, QStringLiteral("颜色")).toString(), QStringLiteral("银"));
        // Clearing the second model's ticks leaves the first model's single tick on A1.
        second.clearTicks();
        QCOMPARE(first.tickedKeys().size(), 1);
        // Nothing of it is stored.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xzcp")), 0);
        // Neither the xzcp table nor sp.选择 may hold any tick.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM sp WHERE 选择 = 1")), 0);
    }

    // The working line starts with quantity 4 so that the amount after filling shows the quantity
    // was kept: 4 × 2.0 = 8.0.
    void doubleClickFillsTheCurrentLine()
    {
        const QVariant line = WorkingLines::appendBlank(db(), {customer(), m_psid, QString()});
        WorkingLines::setValue(db(), line, QStringLiteral("数量"), 4);
        const WorkingLines::Owner owner(customer(), m_psid, QString());
        // onNote is false before the fill, true for this owner after it, and still false for 别家.
        QVERIFY(!ProductPicker::onNote(db(), owner, QStringLiteral("B2")));
        const QList<QVariantMap> row = ProductPicker::rows(db(), QStringLiteral("售价1"), picks({QStringLiteral("B2")}));
        // fillEntryLine returns the key of the line it filled, which here is the existing blank
        // line rather than a new one.
        QCOMPARE(ProductPicker::fillEntryLine(db(), owner, line, row.first()), line);
        QVERIFY(ProductPicker::onNote(db(), owner, QStringLiteral("B2")));
        QVERIFY(!ProductPicker::onNote(db(), WorkingLines::Owner(QStringLiteral("别家"), QVariant(), QString()), QStringLiteral("B2")));
        const QVariantMap stored = WorkingLines::load(db(), owner).first();
        QCOMPARE(stored.value(QStringLiteral("名称")).toString(), QStringLiteral("螺母"));
        QCOMPARE(stored.value(QStringLiteral("售价")).toDouble(), 2.0);
        // 其它3 takes B2's level-1 cost of 1.0.
        QCOMPARE(stored.value(QStringLiteral("其它3")).toDouble(), 1.0);
        QCOMPARE(stored.value(QStringLiteral("金额")).toDouble(), 8.0);
        // The document modes give order line columns.
        const QVariantMap orderLine = ProductPicker::lineValues(ProductPicker::Mode::SalesOrder, row.first());
        QCOMPARE(orderLine.value(QStringLiteral("产品编号")).toString(), QStringLiteral("B2"));
        QCOMPARE(orderLine.value(QStringLiteral("单价")).toDouble(), 2.0);
        QCOMPARE(orderLine.value(QStringLiteral("规格")).toString(), QStringLiteral("规格B2"));
    }
};

QTEST_GUILESS_MAIN(TestProductPicker)
#include "tst_productpicker.moc"
