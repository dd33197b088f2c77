/*
 * Exercises goods-receipt approval and reversal, each test on a fresh temporary database. header
 * and line insert rows straight into cginM and cginD, the Documents object from receipts()
 * approves or withdraws them, and product, products and status read the results back from sp and
 * cginM. Approval is expected to raise stock, set 进价 and create products sp lacks, and reversal to
 * take the stock out again. A fault at any statement must leave every table unchanged. The later
 * tests copy open receipt lines through OrderPicker into working lines and post them with
 * Posting::print, then check the receipt lines' delivered and remaining quantities.
 */
#include "../delivery/DeliveryFixture.h"

#include "core/common/CoreError.h"
#include "core/common/Rights.h"
#include "core/delivery/Posting.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/Documents.h"
#include "core/orders/OrderPicker.h"
#include "core/orders/PickerModel.h"
#include "support/DatabaseDump.h"
#include "support/FaultInjector.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;

// Goods receipts: approval posts stock and purchase prices and creates unknown products, reversal
// takes the stock out again, each as one transaction; the receipt picker hands open receipt lines
// to a delivery note whose posting advances them.
class TestGoodsReceipts : public QObject
{
    Q_OBJECT

private:
    // Replaced in init and dropped in cleanup, so every test function starts from a new
    // TempDatabase holding only what init seeds.
    std::unique_ptr<TempDatabase> m_db;
    QSqlDatabase db() const { return m_db->db(); }
    // Builds a new Documents over the goods-receipt tables on each call; no state is carried in it
    // from one call to the next.
    Documents receipts() const { return Documents(db(), DocumentTables::goodsReceipts()); }

    // Writes only number and supplier, so the header starts open; approve is what sets its 状态, and
    // the refusal tests depend on that starting state.
    void header(const QString &number, const QString &supplier = QStringLiteral("江南机械"))
    {
        Sql::exec(db(), QStringLiteral("INSERT INTO cginM (订单号, 供应商名称) VALUES (:no, :gys)"), {{":no", number}, {":gys", supplier}});
    }
    // Writes a receipt line with plain SQL, so the code is stored exactly as given, spaces
    // included. Name, spec and remark come from the trimmed code (code "N9 " gives 品N9, 规N9, 注N9),
    // while color, unit, 类别 and 产地 are fixed. delivered defaults to a null double, so 送货数量 is left
    // empty. Returns the new row's id.
    qint64 line(const QString &number, const QString &code, const QVariant &quantity, const QVariant &price,
                const QVariant &delivered = QVariant(QMetaType(QMetaType::Double)))
    {
        return Sql::exec(db(),
                         QStringLiteral("INSERT INTO cginD (订单号, 产品编号, 产品名称, 规格, 颜色, 单位, 数量, 单价, 备注, 送货数量, 类别, 产地) "
                                        "VALUES (:no, :bh, :mc, :gg, '红', '箱', :sl, :dj, :bz, :sh, '五金', '宁波')"),
                         {{":no", number}, {":bh", code}, {":mc", QStringLiteral("品") + code.trimmed()},
                          {":gg", QStringLiteral("规") + code.trimmed()}, {":sl", quantity}, {":dj", price},
                          {":bz", QStringLiteral("注") + code.trimmed()}, {":sh", delivered}})
            .lastInsertId()
            .toLongLong();
    }
    // column is pasted into the SQL text, so callers pass a literal sp column name. The code is
    // bound as a parameter and matched exactly, without trimming.
    QVariant product(const QString &code, const QString &column)
    {
        return value(db(), QStringLiteral("SELECT %1 FROM sp WHERE 商品编号 = :c").arg(column), {{":c", code}});
    }
    // Row count of sp, compared before and after approval to prove a product was or was not added.
    int products() { return value(db(), QStringLiteral("SELECT COUNT(*) FROM sp")).toInt(); }
    QString status(const QString &number)
    {
        return value(db(), QStringLiteral("SELECT 状态 FROM cginM WHERE 订单号 = :no"), {{":no", number}}).toString();
    }

private slots:
    // A1 starts with 库存 10. B2 is added without a stock figure, and the tests expect it at 0
    // (receiving 2 gives 2.0). Receipt 000001 starts with no lines; each test adds its own.
    void init()
    {
        m_db.reset(new TempDatabase);
        addProduct(db(), {QStringLiteral("A1"), QStringLiteral("螺丝"), 1.0, 1.2, 0.5, 0.4, 10});
        addProduct(db(), {QStringLiteral("B2"), QStringLiteral("螺母"), 2.0, 2.4, 1.0, 0.8});
        header(QStringLiteral("000001"));
    }
    void cleanup() { m_db.reset(); }

    // N9 has no row in sp, so approval must add one. The descriptive columns come from the line,
    // both 售价 and 进价 take the line's 单价 3.5, and 库存 is the received 6.
    void approvalCreatesAnUnknownProduct()
    {
        line(QStringLiteral("000001"), QStringLiteral("N9"), 6, 3.5);
        receipts().approve(QStringLiteral("000001"));
        QCOMPARE(status(QStringLiteral("000001")), DocumentStatus::approved);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM sp WHERE 商品编号 = 'N9'").toInt(), 1);
        QCOMPARE(product("N9", "名称").toString(), QStringLiteral("品N9"));
        QCOMPARE(product("N9", "规格型号").toString(), QStringLiteral("规N9"));
        QCOMPARE(product("N9", "颜色").toString(), QStringLiteral("红"));
        QCOMPARE(product("N9", "单位").toString(), QStringLiteral("箱"));
        QCOMPARE(product("N9", "备注").toString(), QStringLiteral("注N9"));
        QCOMPARE(product("N9", "售价").toDouble(), 3.5);
        QCOMPARE(product("N9", "库存").toDouble(), 6.0);
        QCOMPARE(product("N9", "进价").toDouble(), 3.5);
    }

    // A code typed with spaces is one product, created and raised under the trimmed code.
    void codeIsTrimmedForLookupAndUpdate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("stockBefore");
        QTest::addColumn<int>("productsAdded");
        QTest::newRow("new product, trailing space") << "N9 " << "N9" << 0.0 << 1;
        QTest::newRow("new product, leading space") << " N9" << "N9" << 0.0 << 1;
        QTest::newRow("known product, trailing space") << "A1 " << "A1" << 10.0 << 0;
    }
    // The lookup by the typed code must find nothing, which proves no product was stored with the
    // spaces. Stock rises by the line's 4 from stockBefore: A1 goes 10 + 4 = 14, and a new N9 goes
    // 0 + 4 = 4.
    void codeIsTrimmedForLookupAndUpdate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(double, stockBefore);
        QFETCH(int, productsAdded);
        const int before = products();
        line(QStringLiteral("000001"), typed, 4, 2.25);
        receipts().approve(QStringLiteral("000001"));
        QCOMPARE(products(), before + productsAdded);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM sp WHERE 商品编号 = :c", {{":c", typed}}).toInt(), 0);
        QCOMPARE(product(code, "库存").toDouble(), stockBefore + 4);
        QCOMPARE(product(code, "进价").toDouble(), 2.25);
    }

    // A code typed with a space around it: the grid stores it trimmed; a line an older file holds
    // untrimmed still reaches its product through the picker. Either way the note that takes the
    // line carries the product's code, so posting lowers its stock and advances the receipt.
    void codeWithSpacesReachesStockThroughThePickedNote_data()
    {
        QTest::addColumn<bool>("typedInTheGrid");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed in the grid") << true << "XP001";
        QTest::newRow("stored by an older file") << false << "XP001 ";
    }
    void codeWithSpacesReachesStockThroughThePickedNote()
    {
        QFETCH(bool, typedInTheGrid);
        QFETCH(QString, stored);
        // Set here, as in every test below that calls Posting::print.
        setOption(db(), QStringLiteral("是否生成单号"), 1);
        const int psid = addCustomer(db(), QStringLiteral("华南五金"), QStringLiteral("售价2"));
        header(QStringLiteral("000002"));
        if (typedInTheGrid) {
            DocumentLinesModel lines(db(), DocumentTables::goodsReceipts());
            lines.setNumber(QStringLiteral("000002"));
            lines.setValues(lines.appendLine(), {{QStringLiteral("产品编号"), QStringLiteral("XP001 ")},
                                                 {QStringLiteral("产品名称"), QStringLiteral("新型扳手")},
                                                 {QStringLiteral("数量"), 30}, {QStringLiteral("单价"), 12.5}});
            lines.write();
        } else {
            line(QStringLiteral("000002"), QStringLiteral("XP001 "), 30, 12.5);
        }
        // The grid trims the code on write, while the raw insert keeps the trailing space; the
        // rest of the test must behave the same either way.
        QCOMPARE(value(db(), "SELECT 产品编号 FROM cginD WHERE 订单号 = '000002'").toString(), stored);
        // Approval finds no XP001 in sp, so it creates the product under the trimmed code with the
        // 30 received.
        receipts().approve(QStringLiteral("000002"));
        QCOMPARE(product(QStringLiteral("XP001"), "库存").toDouble(), 30.0);

        const WorkingLines::Owner owner(QStringLiteral("华南五金"), psid, QString());
        // The receipt has one open line, so exactly one line is expected in the customer's working
        // lines.
        QCOMPARE(OrderPicker::copy(db(), owner, QStringLiteral("售价2"), QStringLiteral("000002"),
                                   OrderPicker::linesOf(db(), QStringLiteral("000002"), OrderPicker::Source::goodsReceipts()),
                                   OrderPicker::Source::goodsReceipts()),
                 1);
        const QVariantMap picked = WorkingLines::load(db(), owner).value(0);
        QCOMPARE(picked.value(QStringLiteral("商品编号")).toString(), QStringLiteral("XP001"));
        QCOMPARE(picked.value(QStringLiteral("其它3")).toDouble(), 12.5); // the product's cost, found by its code
        // Only 10 of the 30 go on the note, leaving the receipt line partly open: stock becomes 30
        // − 10 = 20 and 剩余数量 becomes 30 − 10 = 20.
        WorkingLines::setValue(db(), picked.value(QStringLiteral("id")), QStringLiteral("数量"), 10);
        Posting::Request request;
        request.customerPsid = psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate(2024, 5, 6);
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        QCOMPARE(product(QStringLiteral("XP001"), "库存").toDouble(), 20.0);
        QCOMPARE(value(db(), "SELECT 商品编号 FROM shdsp WHERE 送货单号 = 'N1'").toString(), QStringLiteral("XP001"));
        QCOMPARE(value(db(), "SELECT 送货数量 FROM cginD WHERE 订单号 = '000002'").toDouble(), 10.0);
        QCOMPARE(value(db(), "SELECT 剩余数量 FROM cginD WHERE 订单号 = '000002'").toDouble(), 20.0);
    }

    // Both quantities reach stock, and the later line in the grid sets 进价, whichever is cheaper.
    void twoLinesOfOneProduct_data()
    {
        QTest::addColumn<double>("firstPrice");
        QTest::addColumn<double>("secondPrice");
        QTest::newRow("cheaper first") << 1.5 << 2.5;
        QTest::newRow("dearer first") << 2.5 << 1.5;
    }
    void twoLinesOfOneProduct()
    {
        QFETCH(double, firstPrice);
        QFETCH(double, secondPrice);
        // An index that hands the lines back by price, as another engine's plan might.
        Sql::exec(db(), QStringLiteral("CREATE INDEX ix_test_price ON cginD (订单号, 单价 DESC)"));
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, firstPrice);
        line(QStringLiteral("000001"), QStringLiteral("A1"), 5, secondPrice);
        receipts().approve(QStringLiteral("000001"));
        // Stock takes both lines: 10 + 3 + 5 = 18.
        QCOMPARE(product("A1", "库存").toDouble(), 18.0);
        QCOMPARE(product("A1", "进价").toDouble(), secondPrice);
    }

    void emptyCodeChangesNoProduct_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("spaces") << QVariant(QStringLiteral("   "));
    }
    void emptyCodeChangesNoProduct()
    {
        QFETCH(QVariant, code);
        line(QStringLiteral("000001"), code.toString(), 7, 1.0);
        // This UPDATE clears the code of every cginD row, so it must run while the blank-code line
        // is the only one, before B2's line is added.
        if (code.isNull())
            Sql::exec(db(), QStringLiteral("UPDATE cginD SET 产品编号 = NULL"));
        line(QStringLiteral("000001"), QStringLiteral("B2"), 2, 1.1);
        // Counted after the lines are written, so only a product added by the approval itself
        // would change the count.
        const int before = products();
        receipts().approve(QStringLiteral("000001"));
        QCOMPARE(products(), before);
        // The blank-code line's 7 reaches no product: A1 stays at 10, B2 gets only its own 2, and
        // the receipt is still approved.
        QCOMPARE(product("A1", "库存").toDouble(), 10.0);
        QCOMPARE(product("B2", "库存").toDouble(), 2.0);
        QCOMPARE(status(QStringLiteral("000001")), DocumentStatus::approved);
    }

    void approveTwiceAndReverseOpenAreRefused()
    {
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, 0.7);
        // Reversing a receipt that was never approved must throw before any stock moves.
        try {
            receipts().withdrawApproval(QStringLiteral("000001"), Rights::admin);
            QFAIL("an open receipt was reversed");
        } catch (const CoreError &e) {
            QCOMPARE(e.userMessage(), QStringLiteral("入库单未审核！"));
        }
        QCOMPARE(product("A1", "库存").toDouble(), 10.0);
        receipts().approve(QStringLiteral("000001"));
        try {
            receipts().approve(QStringLiteral("000001"));
            QFAIL("an approved receipt was approved again");
        } catch (const CoreError &e) {
            QCOMPARE(e.userMessage(), QStringLiteral("入库单已审核！"));
        }
        // Still 13 = 10 + 3, so the refused second approval added nothing.
        QCOMPARE(product("A1", "库存").toDouble(), 13.0);
        // Reversal needs 管理.
        QVERIFY_THROWS_EXCEPTION(CoreError, receipts().withdrawApproval(QStringLiteral("000001"), QStringLiteral("开单员")));
        // The refused reversal leaves both the stock and the approved status as they were.
        QCOMPARE(product("A1", "库存").toDouble(), 13.0);
        QCOMPARE(status(QStringLiteral("000001")), DocumentStatus::approved);
    }

    void reverseThenApproveAgainMovesStockEachTime()
    {
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, 0.7);
        line(QStringLiteral("000001"), QStringLiteral("N9"), 2, 4.0);
        receipts().approve(QStringLiteral("000001"));
        QCOMPARE(product("A1", "库存").toDouble(), 13.0);
        QCOMPARE(product("N9", "库存").toDouble(), 2.0);
        receipts().withdrawApproval(QStringLiteral("000001"), Rights::admin);
        // Reversal clears 状态, which status() reads back as an empty string.
        QVERIFY(status(QStringLiteral("000001")).isEmpty());
        QCOMPARE(product("A1", "库存").toDouble(), 10.0);
        // N9's stock returns to 0, but its row in sp remains.
        QCOMPARE(product("N9", "库存").toDouble(), 0.0);
        // Reversal keeps 进价 and the product the approval added.
        QCOMPARE(product("A1", "进价").toDouble(), 0.7);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM sp WHERE 商品编号 = 'N9'").toInt(), 1);
        // The second approval finds N9 already in sp, so it raises its stock again rather than
        // adding a second row.
        receipts().approve(QStringLiteral("000001"));
        QCOMPARE(product("A1", "库存").toDouble(), 13.0);
        QCOMPARE(product("N9", "库存").toDouble(), 2.0);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM sp WHERE 商品编号 = 'N9'").toInt(), 1);
    }

    // Lines still pending in the grid are written inside the approval: they reach stock with it.
    void pendingLinesAreWrittenByTheApproval()
    {
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, 0.7);
        DocumentLinesModel lines(db(), DocumentTables::goodsReceipts());
        lines.setNumber(QStringLiteral("000001"));
        const int row = lines.appendLine();
        lines.setValues(row, {{QStringLiteral("产品编号"), QStringLiteral("B2")}, {QStringLiteral("数量"), 4}, {QStringLiteral("单价"), 1.5}});
        QVERIFY(lines.isDirty());
        // The callback is how approve writes the grid's pending line. B2 then reaches stock at 4
        // with 进价 1.5, alongside the line already in cginD.
        receipts().approve(QStringLiteral("000001"), [&] { lines.write(); });
        QCOMPARE(product("B2", "库存").toDouble(), 4.0);
        QCOMPARE(product("B2", "进价").toDouble(), 1.5);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM cginD WHERE 订单号 = '000001'").toInt(), 2);
    }

    // A statement failing anywhere in an approval or a reversal leaves every table as it was, the
    // pending grid lines included; the run that goes through is whole.
    void faultAtEveryStatementChangesNothing_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("approval") << false;
        QTest::newRow("reversal") << true;
    }
    void faultAtEveryStatementChangesNothing()
    {
        QFETCH(bool, reverse);
        // The four lines cover a known code, an unknown one, a repeat of A1 with a trailing space,
        // and a blank code, so the fault loop passes through each of these cases.
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, 0.7);
        line(QStringLiteral("000001"), QStringLiteral("N9"), 2, 4.0);
        line(QStringLiteral("000001"), QStringLiteral("A1 "), 1, 0.9);
        line(QStringLiteral("000001"), QString(), 1, 1.0);
        // For the reversal case, the receipt is approved first without faults, and that approved
        // state becomes the baseline.
        if (reverse)
            receipts().approve(QStringLiteral("000001"));
        DocumentLinesModel lines(db(), DocumentTables::goodsReceipts());
        // Snapshot of the rows of every table; each failed run must restore exactly this.
        const QStringList before = DatabaseDump::rows(db());

        if (TempDatabase::onServer())
            QSKIP("faults are injected at a given statement through the file engine's own statement hook");
        FaultInjector faults(db());
        int statement = 1;
        // Fails statement 1, then 2, then 3, and so on, until a run gets through because the
        // operation now uses fewer statements than the fault's position.
        for (;; ++statement) {
            std::function<void()> pending;
            if (!reverse) {
                // On each approval attempt, a B2 line is put in the grid and written through the
                // callback, so the write also falls inside the statements that can fail.
                lines.setNumber(QStringLiteral("000001"));
                const int row = lines.appendLine();
                lines.setValues(row, {{QStringLiteral("产品编号"), QStringLiteral("B2")}, {QStringLiteral("数量"), 4},
                                      {QStringLiteral("单价"), 1.5}});
                pending = [&] { lines.write(); };
            }
            faults.failAt(statement);
            try {
                if (reverse)
                    receipts().withdrawApproval(QStringLiteral("000001"), Rights::admin);
                else
                    receipts().approve(QStringLiteral("000001"), pending);
                // A run that succeeds even though the fault fired would mean a failed statement
                // went unnoticed.
                QVERIFY2(!faults.fired(), qPrintable(QStringLiteral("statement %1 failed, yet the approval went through").arg(statement)));
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                // Disarmed before the dump, since the dump's own queries would otherwise count as
                // statements and could trip it.
                faults.failAt(0);
                QCOMPARE(DatabaseDump::rows(db()), before);
            }
        }
        faults.failAt(0);
        // At least five runs must have failed before one got through, so the faults reached well
        // into the operation.
        QVERIFY(statement > 5);
        if (reverse) {
            // Reversal takes the earlier approval's stock back out: A1 returns to 10 and N9 to 0.
            QCOMPARE(product("A1", "库存").toDouble(), 10.0);
            QCOMPARE(product("N9", "库存").toDouble(), 0.0);
        } else {
            // A1 gets 10 + 3 + 1 = 14 from its two lines and takes 进价 0.9 from the later one; the
            // blank-code line moves nothing, and B2's pending line adds 4.
            QCOMPARE(product("A1", "库存").toDouble(), 14.0);
            QCOMPARE(product("A1", "进价").toDouble(), 0.9);
            QCOMPARE(product("N9", "库存").toDouble(), 2.0);
            QCOMPARE(product("B2", "库存").toDouble(), 4.0);
        }
    }

    // A receipt's quick input prices a new line at the product's 进价 and adds to an existing line.
    void quickInputTakesThePurchasePrice()
    {
        // The quantity text "3" at A1's 进价 0.5 gives 金额 3 × 0.5 = 1.5.
        const auto first = receipts().quickInput(QStringLiteral("000001"), QStringLiteral("A1"), QStringLiteral("3"));
        QVERIFY(first && first->added);
        QCOMPARE(value(db(), "SELECT 单价 FROM cginD WHERE 产品编号 = 'A1'").toDouble(), 0.5);
        QCOMPARE(value(db(), "SELECT 金额 FROM cginD WHERE 产品编号 = 'A1'").toDouble(), 1.5);
        // An empty quantity for the same code adds to the existing line: 数量 goes from 3 to 4, and
        // no second line appears.
        const auto second = receipts().quickInput(QStringLiteral("000001"), QStringLiteral("A1"), QString());
        QVERIFY(second && !second->added);
        QCOMPARE(value(db(), "SELECT 数量 FROM cginD WHERE 产品编号 = 'A1'").toDouble(), 4.0);
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM cginD").toInt(), 1);
    }

    void pricesHiddenOnlyForNonAdminsUnderTheOption_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("option, clerk") << true << "开单员" << true;
        QTest::newRow("option, finance") << true << "财务" << true;
        QTest::newRow("option, admin") << true << "管理" << false;
        QTest::newRow("no option, clerk") << false << "开单员" << false;
    }
    void pricesHiddenOnlyForNonAdminsUnderTheOption()
    {
        QFETCH(bool, option);
        QFETCH(QString, right);
        QFETCH(bool, hidden);
        // Under the option, only 管理 sees prices; without the option, a clerk sees them too.
        QCOMPARE(DocumentTables::pricesHidden(option, right), hidden);
    }

    // Receipts of any supplier and status with something left; search by number or supplier.
    void receiptPickerListsOpenReceipts()
    {
        header(QStringLiteral("000002"), QStringLiteral("北方钢材"));
        header(QStringLiteral("000003"));
        line(QStringLiteral("000001"), QStringLiteral("A1"), 3, 0.7);
        line(QStringLiteral("000002"), QStringLiteral("B2"), 2, 1.0);
        // 000002 is approved and 000003 is fully delivered, so the picker is expected to list
        // approved receipts but skip those with nothing left.
        line(QStringLiteral("000003"), QStringLiteral("B2"), 2, 1.0, 2); // delivered in full
        receipts().approve(QStringLiteral("000002"));
        const auto numbers = [this](const QString &search) {
            PickerModel model(db(), {});
            // The first argument is empty here. 000001 and 000002 have different suppliers, and
            // both are listed.
            model.setStatement(OrderPicker::ordersStatement(QString(), search, OrderPicker::Source::goodsReceipts()));
            QStringList found;
            for (int row = 0; row < model.rowCount(); ++row)
                found << model.value(row, QStringLiteral("订单号")).toString();
            return found;
        };
        QCOMPARE(numbers(QString()), (QStringList{"000001", "000002"}));
        QCOMPARE(numbers(QStringLiteral("北方")), QStringList{"000002"});
        // Both searches match part of a value: "北方" matches the supplier 北方钢材, and "01" matches
        // only the number 000001.
        QCOMPARE(numbers(QStringLiteral("01")), QStringList{"000001"});
    }

    // The picked lines carry 入库单号, so posting the note advances the receipt lines.
    void receiptPickerFeedsANoteWhosePostingAdvancesTheReceipt()
    {
        setOption(db(), QStringLiteral("是否生成单号"), 1);
        const int psid = addCustomer(db(), QStringLiteral("华南五金"), QStringLiteral("售价2"));
        // A1 ordered 10 with 4 already delivered leaves 6 open; all 3 of B2 are open.
        line(QStringLiteral("000001"), QStringLiteral("A1"), 10, 0.7, 4);
        line(QStringLiteral("000001"), QStringLiteral("B2"), 3, 1.0);
        // Approval raises A1 to 10 + 10 = 20 and B2 to 3.
        receipts().approve(QStringLiteral("000001"));
        const QList<qint64> all = OrderPicker::linesOf(db(), QStringLiteral("000001"), OrderPicker::Source::goodsReceipts());
        const WorkingLines::Owner owner(QStringLiteral("华南五金"), psid, QString());
        QCOMPARE(OrderPicker::copy(db(), owner, QStringLiteral("售价2"), QStringLiteral("000001"), all,
                                   OrderPicker::Source::goodsReceipts()),
                 2);
        // Both copied lines point back to the receipt and to no order.
        QCOMPARE(value(db(), "SELECT COUNT(*) FROM cust_sp WHERE 入库单号 = '000001' AND 订单号 IS NULL").toInt(), 2);
        QCOMPARE(value(db(), "SELECT 数量 FROM cust_sp WHERE 商品编号 = 'A1'").toDouble(), 6.0);
        // 售价 1.2 is not the receipt's 单价 0.7; the line is priced at the customer's level 售价2,
        // while 类别 and 产地 are carried over from the receipt line.
        QCOMPARE(value(db(), "SELECT 售价 FROM cust_sp WHERE 商品编号 = 'A1'").toDouble(), 1.2);
        QCOMPARE(value(db(), "SELECT 类别 FROM cust_sp WHERE 商品编号 = 'A1'").toString(), QStringLiteral("五金"));
        QCOMPARE(value(db(), "SELECT 产地 FROM cust_sp WHERE 商品编号 = 'A1'").toString(), QStringLiteral("宁波"));
        Posting::Request request;
        request.customerPsid = psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate(2024, 5, 6);
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        // Posting adds the note's 6 to the 4 already delivered, giving 送货数量 10 and 剩余数量 0.
        QCOMPARE(value(db(), "SELECT 送货数量 FROM cginD WHERE 产品编号 = 'A1'").toDouble(), 10.0);
        QCOMPARE(value(db(), "SELECT 剩余数量 FROM cginD WHERE 产品编号 = 'A1'").toDouble(), 0.0);
        QCOMPARE(value(db(), "SELECT 送货数量 FROM cginD WHERE 产品编号 = 'B2'").toDouble(), 3.0);
        // Stock went up with the receipt and down with the note.
        QCOMPARE(product("A1", "库存").toDouble(), 14.0);
        // A1 is 10 + 10 − 6 = 14; B2 started at 0, took 3 in and gave 3 out.
        QCOMPARE(product("B2", "库存").toDouble(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestGoodsReceipts)
#include "tst_goodsreceipts.moc"
