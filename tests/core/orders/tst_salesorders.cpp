/*
 * Checks sales orders through the Documents layer and the models and import built on it, each test
 * on a fresh temporary database. It covers the next order number derived from the highest stored
 * one, and line amounts from quantity, price and discount. It checks that edits, deletion, quick
 * input and import all throw once an order is approved, and that withdrawing approval is limited
 * to the admin right. It checks that header deletion and renumbering carry the lines along, and
 * that line writes and deletion are all or nothing. Quick-input matching, spreadsheet import, and
 * the search and row limit of the order list are covered too.
 */
#include "../delivery/DeliveryFixture.h"
#include "OrderFixture.h"

#include "core/common/CoreError.h"
#include "core/common/Rights.h"
#include "core/db/Sql.h"
#include "core/io/SheetTable.h"
#include "core/orders/DocumentLineImport.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/DocumentListModel.h"
#include "core/orders/DocumentNumber.h"
#include "core/orders/Documents.h"
#include "support/FaultInjector.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;
using namespace OrderFixture;

// Sales orders: numbering, line arithmetic, approval, deletion, quick input and import.
class TestSalesOrders : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and released in cleanup, so each test starts with empty header (xdm) and
    // line (xdd) tables.
    std::unique_ptr<TempDatabase> m_db;
    QSqlDatabase db() const { return m_db->db(); }

    // Builds a sheet whose first row holds the eight header names, including the 订单数量 quantity
    // column; the given data rows follow it in order.
    static SheetTable sheet(const QList<SheetRow> &dataRows)
    {
        SheetTable table;
        table.sheetName = QStringLiteral("订单");
        table.rows.append({SheetCell::text(QStringLiteral("送货日期")), SheetCell::text(QStringLiteral("产品编号")),
                           SheetCell::text(QStringLiteral("产品名称")), SheetCell::text(QStringLiteral("规格")),
                           SheetCell::text(QStringLiteral("单位")), SheetCell::text(QStringLiteral("订单数量")),
                           SheetCell::text(QStringLiteral("单价")), SheetCell::text(QStringLiteral("备注"))});
        table.rows.append(dataRows);
        return table;
    }

private slots:
    void init() { m_db.reset(new TempDatabase); }
    void cleanup() { m_db.reset(); }

    // Numeric highest numbers are incremented and zero-padded to six digits, growing past six only
    // when needed (999999 gives 1000000). A number with any non-digit gives an empty string,
    // meaning there is no automatic next number.
    void numberAfterHighest_data()
    {
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("next");
        QTest::newRow("first order") << "" << "000001";
        QTest::newRow("after 000009") << "000009" << "000010";
        QTest::newRow("after 000099") << "000099" << "000100";
        QTest::newRow("after 099999") << "099999" << "100000";
        QTest::newRow("after 999999") << "999999" << "1000000";
        QTest::newRow("after 1000000") << "1000000" << "1000001";
        QTest::newRow("hand-typed A1") << "A1" << "";
        QTest::newRow("hand-typed 12-3") << "12-3" << "";
    }
    void numberAfterHighest()
    {
        QFETCH(QString, highest);
        QFETCH(QString, next);
        QCOMPARE(DocumentNumber::after(highest), next);
    }

    void numberFromTheTable_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList() << "000001";
        QTest::newRow("six digits") << QStringList{"000003", "000009"} << "000010";
        // 1000000 sorts before 999999 as text; the number must still move on, not repeat.
        QTest::newRow("past a million") << QStringList{"999999", "1000000"} << "1000001";
        QTest::newRow("highest typed by hand") << QStringList{"000005", "A1"} << "";
    }
    // Only when a next number exists does the test check the stored header: its 订单日期 must be the
    // ISO form of the given date, and the next number must then have moved on.
    void numberFromTheTable()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        for (const QString &number : stored)
            header(db(), number);
        QCOMPARE(DocumentNumber::next(db(), orders()), next);
        // 增加 stores the header under it at once, so the next one moves on.
        Documents documents(db(), orders());
        QCOMPARE(documents.create(QDate(2024, 3, 4)).number, next);
        if (!next.isEmpty()) {
            QCOMPARE(documents.header(next).value(QStringLiteral("订单日期")).toString(), QStringLiteral("2024-03-04"));
            QVERIFY(DocumentNumber::next(db(), orders()) != next);
        }
    }

    // Amount is quantity × price × discount / 100 with a null discount meaning no discount: 3 ×
    // 2.5 = 7.5, then at 90 it is 6.75. A discount of 0 gives 0, a missing quantity gives 0, and
    // 0.125 rounds half to even to 0.12.
    void lineAmount_data()
    {
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("amount");
        const QVariant none;
        QTest::newRow("3 x 2.5 at 90") << QVariant(3) << QVariant(2.5) << QVariant(90) << 6.75;
        QTest::newRow("no discount") << QVariant(3) << QVariant(2.5) << none << 7.5;
        QTest::newRow("discount 0") << QVariant(3) << QVariant(2.5) << QVariant(0) << 0.0;
        QTest::newRow("no quantity") << none << QVariant(2.5) << none << 0.0;
        QTest::newRow("rounded half to even") << QVariant(1) << QVariant(0.125) << none << 0.12;
    }
    void lineAmount()
    {
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, price);
        QFETCH(QVariant, discount);
        QFETCH(double, amount);
        QCOMPARE(Documents::lineAmount(quantity, price, discount), amount);
    }

    // The model recomputes 金额 as soon as 数量, 单价 or 折扣 changes, before anything is written.
    void lineGridComputesAmountAndWritesInOneBatch()
    {
        header(db(), QStringLiteral("000001"));
        DocumentLinesModel lines(db(), orders());
        lines.setNumber(QStringLiteral("000001"));
        const int row = lines.appendLine();
        lines.setValues(row, {{QStringLiteral("产品编号"), QStringLiteral("P1")}});
        lines.setData(lines.index(row, lines.fieldIndex(QStringLiteral("数量"))), 3);
        lines.setData(lines.index(row, lines.fieldIndex(QStringLiteral("单价"))), 2.5);
        QCOMPARE(lines.value(row, QStringLiteral("金额")).toDouble(), 7.5);
        lines.setData(lines.index(row, lines.fieldIndex(QStringLiteral("折扣"))), 90);
        QCOMPARE(lines.value(row, QStringLiteral("金额")).toDouble(), 6.75);
        // Nothing reaches the table before the grid is left.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd")), 0);
        lines.write();
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 金额 FROM xdd WHERE 订单号 = '000001'")).toDouble(), 6.75);
    }

    // Three lines wait in the model, and the trigger refuses only P2, the last one written.
    void lineWriteIsAllOrNothing()
    {
        header(db(), QStringLiteral("000001"));
        DocumentLinesModel lines(db(), orders());
        lines.setNumber(QStringLiteral("000001"));
        for (int i = 0; i < 3; ++i)
            lines.setValues(lines.appendLine(), {{QStringLiteral("产品编号"), QStringLiteral("P%1").arg(i)}});
        // The last of the three lines is refused.
        RefusedWrite::add(db(), QStringLiteral("refuse"), QStringLiteral("xdd"), QStringLiteral("INSERT"),
                          QStringLiteral("NEW.产品编号 = 'P2'"));
        // The refused insert must also undo P0 and P1, leaving xdd empty.
        QVERIFY_THROWS_EXCEPTION(CoreError, lines.write());
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd")), 0);
    }

    // The order has one line, so after every refused change the test expects still one header, one
    // line and a null 备注.
    void approvalBlocksEveryChange()
    {
        header(db(), QStringLiteral("000001"));
        line(db(), QStringLiteral("000001"), QStringLiteral("P1"), 2);
        addProduct(db(), {QStringLiteral("P2"), QStringLiteral("螺丝"), 1.5});
        Documents documents(db(), orders());
        documents.approve(QStringLiteral("000001"));
        QVERIFY(documents.isApproved(QStringLiteral("000001")));
        const QString editRefusal = QStringLiteral("销售订单已审核，不能再修改。");

        // refusal returns an optional message for each kind of change; an approved order gives
        // different texts for editing and for deleting.
        QCOMPARE(documents.refusal(QStringLiteral("000001"), Documents::Change::Edit).value_or(QString()), editRefusal);
        QCOMPARE(documents.refusal(QStringLiteral("000001"), Documents::Change::Delete).value_or(QString()),
                 QStringLiteral("销售订单已审核，不可以删除，请联系管理员！"));
        // Header edits, lines written from the grid, quick input, "全部删除", deletion, import.
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.saveHeader(documents.header(QStringLiteral("000001")).value(QStringLiteral("ID")),
                                                                 {{QStringLiteral("备注"), QStringLiteral("x")}}, false));
        DocumentLinesModel lines(db(), orders());
        lines.setNumber(QStringLiteral("000001"));
        lines.setValues(lines.appendLine(), {{QStringLiteral("产品编号"), QStringLiteral("P9")}});
        QVERIFY_THROWS_EXCEPTION(CoreError, lines.write());
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.quickInput(QStringLiteral("000001"), QStringLiteral("P2"), QString()));
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.removeLines(QStringLiteral("000001")));
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.remove(QStringLiteral("000001")));
        QVERIFY_THROWS_EXCEPTION(ImportRefused,
                                 DocumentLineImport(db(), orders(), QStringLiteral("000001"),
                                                    sheet({{SheetCell(), SheetCell::text("P3"), SheetCell(), SheetCell(),
                                                            SheetCell(), SheetCell::number(1), SheetCell(), SheetCell()}})));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdm")), 1);
        QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT 备注 FROM xdm")).isNull());
    }

    // Only Rights::admin may withdraw approval; 财务 and 操作 get the permission message, and the
    // order stays approved.
    void withdrawingApprovalNeedsTheRight_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("管理") << Rights::admin << true;
        QTest::newRow("财务") << Rights::finance << false;
        QTest::newRow("操作") << Rights::operatorRight << false;
    }
    void withdrawingApprovalNeedsTheRight()
    {
        QFETCH(QString, right);
        QFETCH(bool, allowed);
        header(db(), QStringLiteral("000001"), QStringLiteral("华南五金"), DocumentStatus::approved);
        Documents documents(db(), orders());
        if (allowed) {
            documents.withdrawApproval(QStringLiteral("000001"), right);
            QVERIFY(!documents.isApproved(QStringLiteral("000001")));
        } else {
            try {
                documents.withdrawApproval(QStringLiteral("000001"), right);
                QFAIL("withdrawn without the right");
            } catch (const CoreError &e) {
                QCOMPARE(e.userMessage(), QStringLiteral("您没有权限使用此功能！"));
            }
            QVERIFY(documents.isApproved(QStringLiteral("000001")));
        }
    }

    // Order 000001 has two lines and 000002 one, so the counts show both whether the failure left
    // 000001 whole and whether the final delete spared 000002.
    void deleteTakesHeaderAndLinesTogether()
    {
        header(db(), QStringLiteral("000001"));
        header(db(), QStringLiteral("000002"));
        line(db(), QStringLiteral("000001"), QStringLiteral("P1"), 2);
        line(db(), QStringLiteral("000001"), QStringLiteral("P2"), 2);
        line(db(), QStringLiteral("000002"), QStringLiteral("P1"), 5);
        Documents documents(db(), orders());

        // A failure at any statement leaves the order whole.
        if (TempDatabase::onServer())
            QSKIP("faults are injected at a given statement through the file engine's own statement hook");
        FaultInjector faults(db());
        // Fails statement 1, 2, and so on until remove runs with no injected fault. Each failure
        // must leave both lines and the header of 000001.
        for (int statement = 1;; ++statement) {
            faults.failAt(statement);
            try {
                documents.remove(QStringLiteral("000001"));
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd WHERE 订单号 = '000001'")), 2);
                QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdm WHERE 订单号 = '000001'")), 1);
            }
        }
        faults.failAt(0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd WHERE 订单号 = '000001'")), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdm WHERE 订单号 = '000001'")), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdd WHERE 订单号 = '000002'")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM xdm WHERE 订单号 = '000002'")), 1);
    }

    // Renumbering to an existing number throws; renumbering to A7 moves the header together with
    // its line and saves 备注 in the same call.
    void renumberingTakesTheLinesAlong()
    {
        header(db(), QStringLiteral("000001"));
        header(db(), QStringLiteral("000002"));
        line(db(), QStringLiteral("000001"), QStringLiteral("P1"), 2, 3.0);
        Documents documents(db(), orders());
        const QVariant id = documents.header(QStringLiteral("000001")).value(QStringLiteral("ID"));
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.saveHeader(id, {{QStringLiteral("订单号"), QStringLiteral("000002")}}, true));
        documents.saveHeader(id, {{QStringLiteral("订单号"), QStringLiteral("A7")}, {QStringLiteral("备注"), QStringLiteral("急")}}, true);
        QCOMPARE(documents.lines(QStringLiteral("A7")).size(), 1);
        QCOMPARE(documents.header(QStringLiteral("A7")).value(QStringLiteral("备注")).toString(), QStringLiteral("急"));
        QCOMPARE(documents.header(QStringLiteral("A7")).value(QStringLiteral("订单金额")).toDouble(), 0.0);
    }

    // Matching prefers an exact code, then an exact barcode, then text contained in a name or
    // code, then the pinyin code. An empty quantity means 1. For "P1", both SP10 and SP1 contain
    // it, and SP10 is expected because it was added first.
    void quickInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("lineQuantity");
        // SP10 comes first in the table and contains "SP1": the exact code must still win.
        QTest::newRow("exact code over a longer one") << "SP1" << "2" << "SP1" << 2.0;
        QTest::newRow("exact barcode") << "6901234" << "" << "SP2" << 1.0;
        QTest::newRow("contained in a name") << "螺母" << "3" << "SP2" << 3.0;
        QTest::newRow("contained in a code, first product") << "P1" << "" << "SP10" << 1.0;
        QTest::newRow("pinyin code") << "lsd" << "" << "SP10" << 1.0;
    }
    void quickInput()
    {
        QFETCH(QString, text);
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        QFETCH(double, lineQuantity);
        addProduct(db(), {QStringLiteral("SP10"), QStringLiteral("螺丝钉"), 1.25, 0, 0, 0, nullNumber(), QString(), QStringLiteral("lsd")});
        addProduct(db(), {QStringLiteral("SP1"), QStringLiteral("垫片"), 0.5, 0, 0, 0, nullNumber(), QString(), QStringLiteral("dp")});
        addProduct(db(), {QStringLiteral("SP2"), QStringLiteral("螺母"), 0.8, 0, 0, 0, nullNumber(), QStringLiteral("6901234"), QStringLiteral("lm")});
        header(db(), QStringLiteral("000001"));
        const auto result = Documents(db(), orders()).quickInput(QStringLiteral("000001"), text, quantity);
        QVERIFY(result && result->added);
        const QList<QVariantMap> lines = Documents(db(), orders()).lines(QStringLiteral("000001"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().value(QStringLiteral("产品编号")).toString(), code);
        QCOMPARE(lines.first().value(QStringLiteral("数量")).toDouble(), lineQuantity);
    }

    // The existing line has quantity 2, price 2.5 and discount 90. Quick input of SP1 adds 1 to it
    // rather than a new line, giving 3 × 2.5 × 0.9 = 6.75, and reports the existing line's ID with
    // added false.
    void quickInputOntoAnExistingLine()
    {
        addProduct(db(), {QStringLiteral("SP1"), QStringLiteral("垫片"), 2.5});
        header(db(), QStringLiteral("000001"));
        header(db(), QStringLiteral("000002"));
        const qint64 existing = line(db(), QStringLiteral("000001"), QStringLiteral("SP1"), 2, 2.5);
        Sql::exec(db(), QStringLiteral("UPDATE xdd SET 折扣 = 90 WHERE ID = :id"), {{":id", existing}});
        line(db(), QStringLiteral("000002"), QStringLiteral("SP1"), 7, 2.5);
        Documents documents(db(), orders());
        const auto first = documents.quickInput(QStringLiteral("000001"), QStringLiteral("SP1"), QString());
        QVERIFY(first && !first->added);
        QCOMPARE(first->lineId.toLongLong(), existing);
        const QList<QVariantMap> lines = documents.lines(QStringLiteral("000001"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().value(QStringLiteral("数量")).toDouble(), 3.0);
        QCOMPARE(lines.first().value(QStringLiteral("金额")).toDouble(), 6.75);
        // The other order's line of the product is not touched.
        QCOMPARE(documents.lines(QStringLiteral("000002")).first().value(QStringLiteral("数量")).toDouble(), 7.0);
        // Nothing found: nothing added; a quantity that is not a number is refused.
        QVERIFY(!documents.quickInput(QStringLiteral("000001"), QStringLiteral("无此物"), QString()));
        QVERIFY_THROWS_EXCEPTION(CoreError, documents.quickInput(QStringLiteral("000001"), QStringLiteral("SP1"), QStringLiteral("两")));
        QCOMPARE(documents.lines(QStringLiteral("000001")).first().value(QStringLiteral("数量")).toDouble(), 3.0);
    }

    // Only rows with a positive quantity are taken: quantity 0 (A2), an empty cell (A3) and -2
    // (A4) are skipped. A text cell "2" (A5) counts as a quantity.
    void importTakesRowsWithAQuantity()
    {
        header(db(), QStringLiteral("000001"));
        const SheetTable table = sheet({
            {SheetCell::date(QDate(2024, 5, 6)), SheetCell::text("A1"), SheetCell::text("扳手"), SheetCell::text("10寸"),
             SheetCell::text("把"), SheetCell::number(4), SheetCell::number(2.345), SheetCell::text("加急")},
            {SheetCell(), SheetCell::text("A2"), SheetCell::text("锤子"), SheetCell(), SheetCell(), SheetCell::number(0),
             SheetCell::number(3), SheetCell()},
            {SheetCell(), SheetCell::text("A3"), SheetCell::text("钳子"), SheetCell(), SheetCell(), SheetCell(),
             SheetCell::number(3), SheetCell()},
            {SheetCell(), SheetCell::text("A4"), SheetCell::text("锯"), SheetCell(), SheetCell(), SheetCell::number(-2),
             SheetCell::number(3), SheetCell()},
            {SheetCell(), SheetCell::text("A5"), SheetCell::text("尺"), SheetCell(), SheetCell(), SheetCell::text("2"),
             SheetCell(), SheetCell()},
        });
        DocumentLineImport import(db(), orders(), QStringLiteral("000001"), table);
        // importNext handles at most two rows per call, so the loop runs until atEnd reports that
        // all five data rows are done.
        while (!import.atEnd())
            import.importNext(2);
        QCOMPARE(import.added(), 2);
        const QList<QVariantMap> lines = Documents(db(), orders()).lines(QStringLiteral("000001"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value(QStringLiteral("产品编号")).toString(), QStringLiteral("A1"));
        QCOMPARE(lines.at(0).value(QStringLiteral("送货日期")).toString(), QStringLiteral("2024-05-06"));
        QCOMPARE(lines.at(0).value(QStringLiteral("数量")).toDouble(), 4.0);
        // 4 × 2.345 = 9.38 after rounding to two decimals.
        QCOMPARE(lines.at(0).value(QStringLiteral("金额")).toDouble(), 9.38);
        QCOMPARE(lines.at(0).value(QStringLiteral("备注")).toString(), QStringLiteral("加急"));
        QCOMPARE(lines.at(1).value(QStringLiteral("产品编号")).toString(), QStringLiteral("A5"));
        // A5 has no price, so 单价 and 金额 stay null rather than 0, and its empty 规格 stays null too.
        QVERIFY(lines.at(1).value(QStringLiteral("单价")).isNull());
        QVERIFY(lines.at(1).value(QStringLiteral("金额")).isNull());
        QVERIFY(lines.at(1).value(QStringLiteral("规格")).isNull());
    }

    // A header row without the 订单数量 column makes the constructor throw before any row is read.
    void importRefusesASheetWithoutQuantities()
    {
        header(db(), QStringLiteral("000001"));
        SheetTable table;
        table.rows.append({SheetCell::text(QStringLiteral("产品编号"))});
        table.rows.append({SheetCell::text(QStringLiteral("A1"))});
        QVERIFY_THROWS_EXCEPTION(CoreError, DocumentLineImport(db(), orders(), QStringLiteral("000001"), table));
    }

    // One search text is matched against the number, customer and status columns; a lone quote
    // must simply match nothing rather than throw.
    void listSearchesEveryListedColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("no search: newest first") << "" << QStringList{"000003", "000002", "000001"};
        QTest::newRow("customer") << "机电" << QStringList{"000002"};
        QTest::newRow("status") << "审核" << QStringList{"000003"};
        QTest::newRow("number") << "0001" << QStringList{"000001"};
        QTest::newRow("quote in the text") << "'" << QStringList{};
    }
    void listSearchesEveryListedColumn()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        header(db(), QStringLiteral("000001"), QStringLiteral("华南五金"));
        header(db(), QStringLiteral("000002"), QStringLiteral("东方机电"));
        header(db(), QStringLiteral("000003"), QStringLiteral("华南五金"), DocumentStatus::approved);
        DocumentListModel list(db(), orders());
        list.setSearchText(text);
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown << list.value(row, QStringLiteral("订单号")).toString();
        QCOMPARE(shown, numbers);
    }

    // 230 orders are numbered 000001 to 000230 through DocumentNumber::after. Without search text
    // the list stops at defaultLimit, newest first. Search text "0" matches all 230 numbers, and
    // the full count then shows the limit applies only when there is no search.
    void listWithoutSearchShowsTheNewest200()
    {
        for (int i = 1; i <= 230; ++i)
            header(db(), DocumentNumber::after(i == 1 ? QString() : QStringLiteral("%1").arg(i - 1, 6, 10, QLatin1Char('0'))));
        DocumentListModel list(db(), orders());
        list.reload();
        // fetchMore is repeated until nothing is left, so rowCount is the full result and not only
        // the first fetched batch.
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), DocumentListModel::defaultLimit);
        QCOMPARE(list.value(0, QStringLiteral("订单号")).toString(), QStringLiteral("000230"));
        list.setSearchText(QStringLiteral("0"));
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), 230);
    }
};

QTEST_GUILESS_MAIN(TestSalesOrders)
#include "tst_salesorders.moc"
