/*
 * Tests working-line arithmetic on the entry page, note totals and quick input, each against a
 * fresh TempDatabase with one customer and five products. WorkingLines::setValue writes one
 * cust_sp column and recomputes dependent ones (price, amount, tax), so the editRecomputes rows
 * start from known values and check what each edit changes. NoteTotals turns the lines' total and
 * the two boxes into words and an accumulated balance. QuickInput::add matches typed text against
 * product code, barcode, pinyin, five-stroke code or name; it adds a line, increases a matching
 * line or refuses, depending on the match and the input.
 */
#include "DeliveryFixture.h"

#include "core/common/CoreError.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;

// Lets QuickInput::Outcome be a QTest data column.
Q_DECLARE_METATYPE(QuickInput::Outcome)

namespace {
// The NULL value rows use for cleared number columns.
const QVariant none = nullNumber();

// Reads one column of a cust_sp line; the column name is pasted into the SQL, so callers pass only
// known names.
QVariant lineValue(const QSqlDatabase &db, int id, const QString &column)
{
    return Sql::scalar(db, QStringLiteral("SELECT %1 FROM cust_sp WHERE id = :id").arg(column), {{":id", id}});
}
}

// The entry page's line arithmetic, totals and quick input, against a real database.
class TestLineEntry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        m_psid = addCustomer(db, QStringLiteral("华南五金"));
        // A001 and A002 share the code prefix A00 and the name part 红苹果, and B100 and C7 both
        // contain 钉, so matching rows can be ambiguous; D6 has a double quote in its name and
        // pinyin.
        addProduct(db, {QStringLiteral("A001"), QStringLiteral("红苹果汁"), 5.5, 5.0, 3.0, 2.0, none,
                        QStringLiteral("6901234567890"), QStringLiteral("hpgz"), QStringLiteral("xaqz")});
        addProduct(db, {QStringLiteral("A002"), QStringLiteral("红苹果酱"), 8, 7.5, 4, 3.5, none, QString(),
                        QStringLiteral("hpgj"), QString()});
        addProduct(db, {QStringLiteral("B100"), QStringLiteral("螺丝钉"), 0.1, 0.09, 0.05, 0.04, none, QString(),
                        QStringLiteral("lsd"), QString()});
        addProduct(db, {QStringLiteral("C7"), QStringLiteral("铁钉"), 0.2, 0.18, 0.1, 0.08, none, QString(),
                        QStringLiteral("td"), QString()});
        addProduct(db, {QStringLiteral("D6"), QStringLiteral("M6\"螺栓"), 0.3, 0.3, 0.1, 0.1, none, QString(),
                        QStringLiteral("M6\"ls"), QString()});
    }
    void cleanup() { m_db.reset(); }

    void editRecomputes_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<QVariant>("taxRate");
        QTest::addColumn<QVariant>("taxInclusive");
        QTest::addColumn<QVariant>("price");    // after
        QTest::addColumn<QVariant>("amount");   // after
        QTest::addColumn<QVariant>("taxAmount"); // after; the line starts with 税额 1.5
        // The line starts with 数量 3 and 售价 2.
        QTest::newRow("quantity, no discount") << "数量" << QVariant(4) << none << none << none << QVariant(2.0) << QVariant(8.0) << QVariant(1.5);
        // 5 × 2 × 90% = 9.
        QTest::newRow("quantity, discount 90") << "数量" << QVariant(5) << QVariant(90) << none << none << QVariant(2.0) << QVariant(9.0) << QVariant(1.5);
        QTest::newRow("discount 0 gives 0") << "折扣" << QVariant(0) << none << none << none << QVariant(2.0) << QVariant(0.0) << QVariant(1.5);
        // A NULL discount counts as full price: 3 × 2 = 6 with the old 50 gone.
        QTest::newRow("discount cleared: full") << "折扣" << none << QVariant(50) << none << none << QVariant(2.0) << QVariant(6.0) << QVariant(1.5);
        QTest::newRow("quantity cleared counts 0") << "数量" << none << none << none << none << QVariant(2.0) << QVariant(0.0) << QVariant(1.5);
        // 3 × 0.335 = 1.005, stored as 1.00; the price itself is kept with three places.
        QTest::newRow("price rounds half to even") << "售价" << QVariant(0.335) << none << none << none << QVariant(0.335) << QVariant(1.0) << QVariant(1.5);
        // Loose pieces leave quantity as it is but still trigger a recompute: 3 × 2 × 80% = 4.8.
        QTest::newRow("loose pieces recompute only") << "散数" << QVariant(7) << QVariant(80) << none << none << QVariant(2.0) << QVariant(4.8) << QVariant(1.5);
        // Setting the rate derives the price from the tax-inclusive price: 11.3 / 1.13 = 10.00,
        // times 3 gives 30.
        QTest::newRow("tax 13 on 11.3 gives 10.00") << "税率" << QVariant(13) << none << none << QVariant(11.3) << QVariant(10.0) << QVariant(30.0) << QVariant(1.5);
        // 10 / 1.03 = 9.7087..., rounded to 9.71, and 3 × 9.71 = 29.13.
        QTest::newRow("tax rate rounds price to cents") << "税率" << QVariant(3) << none << none << QVariant(10) << QVariant(9.71) << QVariant(29.13) << QVariant(1.5);
        // With the rate already at 3, the derived price keeps 4 places, 9.7087, and the amount 3 ×
        // 9.7087 = 29.1261 rounds to 29.13.
        QTest::newRow("tax-inclusive rounds to 4 places") << "含税单价" << QVariant(10) << none << QVariant(3) << none << QVariant(9.7087) << QVariant(29.13) << QVariant(1.5);
        // Clearing the rate leaves the price at 2 but makes tax NULL and recomputes the amount to
        // 6.
        QTest::newRow("tax rate cleared empties tax") << "税率" << none << none << QVariant(13) << QVariant(11.3) << QVariant(2.0) << QVariant(6.0) << none;
        // No rate means no derivation: the price stays 2 and the amount is recomputed to 6.
        QTest::newRow("tax-inclusive without rate keeps price") << "含税单价" << QVariant(50) << none << none << none << QVariant(2.0) << QVariant(6.0) << QVariant(1.5);
        // A non-number column recomputes nothing, so the 金额 of 99 set below stays.
        QTest::newRow("name changes nothing") << "名称" << QVariant(QStringLiteral("新名")) << none << none << none << QVariant(2.0) << QVariant(99.0) << QVariant(1.5);
    }
    void editRecomputes()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, newValue);
        QFETCH(QVariant, discount);
        QFETCH(QVariant, taxRate);
        QFETCH(QVariant, taxInclusive);
        const QSqlDatabase db = m_db->db();
        const int id = addLine(db, m_psid, QStringLiteral("华南五金"), QStringLiteral("A001"), 3, 2);
        // Sets the row's starting discount, rate and tax-inclusive price, plus a tax of 1.5 and an
        // amount of 99, so a recompute shows as a change.
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 折扣 = :z, 税率 = :t, 含税单价 = :h, 税额 = 1.5, 金额 = 99 WHERE id = :id"),
                  {{":z", discount}, {":t", taxRate}, {":h", taxInclusive}, {":id", id}});

        WorkingLines::setValue(db, id, column, newValue);

        QTEST(lineValue(db, id, QStringLiteral("售价")), "price");
        QFETCH(QVariant, amount);
        QFETCH(QVariant, taxAmount);
        QCOMPARE(lineValue(db, id, QStringLiteral("金额")).toDouble(), amount.toDouble());
        QCOMPARE(lineValue(db, id, QStringLiteral("税额")).isNull(), taxAmount.isNull());
        if (!taxAmount.isNull())
            QCOMPARE(lineValue(db, id, QStringLiteral("税额")).toDouble(), taxAmount.toDouble());
    }

    void unknownColumnIsRefused()
    {
        const QSqlDatabase db = m_db->db();
        const int id = addLine(db, m_psid, QStringLiteral("华南五金"), QStringLiteral("A001"), 3, 2);
        // A column name holding SQL is refused before it can reach the query.
        QVERIFY_THROWS_EXCEPTION(CoreError, WorkingLines::setValue(db, id, QStringLiteral("id = 0; --"), 1));
    }

    void totals_data()
    {
        QTest::addColumn<double>("linesTotal");
        QTest::addColumn<QString>("broughtForward");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("accumulated");
        // Empty boxes count as 0, so the balance is the lines' total.
        QTest::newRow("empty boxes: balance is the total") << 125.5 << "" << "" << "人民币壹佰贰拾伍圆伍角整" << "125.5";
        // Accumulated is total + brought forward - received: 50 + 100 - 30 = 120; the words give
        // only the lines' total.
        QTest::newRow("debt and payment") << 50.0 << "100" << "30" << "人民币伍拾圆整" << "120";
        QTest::newRow("negative lines") << -3.0 << "" << "" << "人民币负叁圆整" << "-3";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; both the words and plainText show 0.3.
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "" << "" << "人民币叁角整" << "0.3";
        // 10 + 5 - 20.25 = -5.25: paying too much leaves a negative balance.
        QTest::newRow("overpaid") << 10.0 << "5" << "20.25" << "人民币壹拾圆整" << "-5.25";
    }
    void totals()
    {
        QFETCH(double, linesTotal);
        QFETCH(QString, broughtForward);
        QFETCH(QString, received);
        const NoteTotals t = NoteTotals::of(linesTotal, NoteTotals::parseBox(broughtForward), NoteTotals::parseBox(received));
        QTEST(t.words, "words");
        QTEST(NoteTotals::plainText(t.accumulated), "accumulated");
    }

    void quickInputMatching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QuickInput::Outcome>("outcome");
        QTest::addColumn<QString>("code");
        QTest::newRow("code") << "A001" << QuickInput::Outcome::Added << "A001";
        QTest::newRow("code part of two") << "A00" << QuickInput::Outcome::Ambiguous << "";
        QTest::newRow("barcode") << "6901234567890" << QuickInput::Outcome::Added << "A001";
        QTest::newRow("pinyin initials") << "hpgz" << QuickInput::Outcome::Added << "A001";
        QTest::newRow("pinyin in capitals") << "HPGJ" << QuickInput::Outcome::Added << "A002";
        QTest::newRow("five-stroke") << "xaqz" << QuickInput::Outcome::Added << "A001";
        QTest::newRow("name part") << "铁" << QuickInput::Outcome::Added << "C7";
        QTest::newRow("name part of two") << "钉" << QuickInput::Outcome::Ambiguous << "";
        QTest::newRow("name of two") << "红苹果" << QuickInput::Outcome::Ambiguous << "";
        QTest::newRow("nothing") << "不存在" << QuickInput::Outcome::NotFound << "";
        QTest::newRow("quote in the name") << "6\"螺" << QuickInput::Outcome::Added << "D6";
        QTest::newRow("underscore is a wildcard as ever") << "D_" << QuickInput::Outcome::Added << "D6";
    }
    void quickInputMatching()
    {
        QFETCH(QString, text);
        const QSqlDatabase db = m_db->db();
        const QuickInput::Result r = QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"), text, QString()});
        QTEST(r.outcome, "outcome");
        QFETCH(QString, code);
        // An Added outcome leaves exactly one line; Ambiguous and NotFound leave none.
        QCOMPARE(WorkingLines::count(db, {QStringLiteral("华南五金"), QVariant(), QString()}), code.isEmpty() ? 0 : 1);
        // With no line the scalar reads as an empty string, matching the rows' empty code.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 商品编号 FROM cust_sp")).toString(), code);
    }

    // A code typed whole takes that product, though longer codes contain it; a part of both still asks.
    void wholeCodeBeatsLongerCodes()
    {
        const QSqlDatabase db = m_db->db();
        // A0010 contains A001, so the exact code must win over a longer code that contains it.
        addProduct(db, {QStringLiteral("A0010"), QStringLiteral("苹果干"), 1, 1, 1, 1, none, QString(), QStringLiteral("pgg"), QString()});
        const auto typed = [&db, this](const QString &text) {
            return QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"), text, QString()}).outcome;
        };
        QCOMPARE(typed(QStringLiteral("A001")), QuickInput::Outcome::Added);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 商品编号 FROM cust_sp")).toString(), QStringLiteral("A001"));
        QCOMPARE(typed(QStringLiteral("A00")), QuickInput::Outcome::Ambiguous);
    }

    void searchFollowsProductEdits()
    {
        const QSqlDatabase db = m_db->db();
        const auto codes = [&db](const QString &text) {
            QStringList list;
            // Up to 5 matches for the text, priced at level 售价1.
            for (const QuickInput::Match &m : QuickInput::find(db, text, QStringLiteral("售价1"), 5))
                list << m.code;
            return list;
        };
        QCOMPARE(codes(QStringLiteral("苹果")), (QStringList{QStringLiteral("A001"), QStringLiteral("A002")}));
        Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '青苹果汁', 拼音码 = 'qpgz', 库存 = 5 WHERE 商品编号 = 'A002'"));
        Sql::exec(db, QStringLiteral("DELETE FROM sp WHERE 商品编号 = 'A001'"));
        addProduct(db, {QStringLiteral("E1"), QStringLiteral("苹果醋"), 1, 1, 1, 1, none, QString(), QStringLiteral("pgc"), QString()});
        // The renamed A002 is found by its new name; the deleted A001 and the old pinyin hpgj are
        // gone.
        QCOMPARE(codes(QStringLiteral("青苹果")), QStringList{QStringLiteral("A002")});
        QCOMPARE(codes(QStringLiteral("红苹果")), QStringList{});
        QCOMPARE(codes(QStringLiteral("hpgj")), QStringList{});
        QCOMPARE(codes(QStringLiteral("苹果")), (QStringList{QStringLiteral("A002"), QStringLiteral("E1")}));
        // Pinyin matching ignores case here as well.
        QCOMPARE(codes(QStringLiteral("PGC")), QStringList{QStringLiteral("E1")});
    }

    void quickInputNewLine_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("expectedQuantity");
        QTest::newRow("level 1, empty quantity is 1") << "售价1" << "" << 5.5 << 3.0 << 1.0;
        QTest::newRow("level 2") << "售价2" << "4" << 5.0 << 3.0 << 4.0;
        QTest::newRow("special level takes special cost") << "特价" << "2.5" << 5.0 << 2.0 << 2.5;
    }
    void quickInputNewLine()
    {
        QFETCH(QString, level);
        QFETCH(QString, quantity);
        QFETCH(double, price);
        QFETCH(double, cost);
        QFETCH(double, expectedQuantity);
        const QSqlDatabase db = m_db->db();
        setLevelName(db, 2, QStringLiteral("售价2"));
        // The level named 特价 replaces 售价2 as level 2's name; in this row it takes the special
        // cost, 2.0 against 3.0.
        if (level == QStringLiteral("特价"))
            setLevelName(db, 2, QStringLiteral("特价"));
        const QuickInput::Result r = QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, level, QStringLiteral("A001"), quantity});
        QCOMPARE(r.outcome, QuickInput::Outcome::Added);
        const int id = r.lineId.toInt();
        QCOMPARE(lineValue(db, id, QStringLiteral("售价")).toDouble(), price);
        QCOMPARE(lineValue(db, id, QStringLiteral("其它3")).toDouble(), cost);
        // 其它1 keeps the level's name and 其它3 the cost it picked.
        QCOMPARE(lineValue(db, id, QStringLiteral("其它1")).toString(), level);
        QCOMPARE(lineValue(db, id, QStringLiteral("数量")).toDouble(), expectedQuantity);
        // E.g. level 1 with empty quantity: 1 × 5.5 = 5.5.
        QCOMPARE(lineValue(db, id, QStringLiteral("金额")).toDouble(), expectedQuantity * price);
        QCOMPARE(lineValue(db, id, QStringLiteral("psid")).toInt(), m_psid);
        QCOMPARE(lineValue(db, id, QStringLiteral("名称")).toString(), QStringLiteral("红苹果汁"));
    }

    void quickInputAddsToExistingLine()
    {
        const QSqlDatabase db = m_db->db();
        const int id = addLine(db, m_psid, QStringLiteral("华南五金"), QStringLiteral("A001"), 2, 1.1);
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 折扣 = 90, 税率 = 13 WHERE id = :id"), {{":id", id}});
        const int second = addLine(db, m_psid, QStringLiteral("华南五金"), QStringLiteral("A001"), 1, 1.1);
        const int otherCustomer = addLine(db, m_psid, QStringLiteral("别的客户"), QStringLiteral("A001"), 7, 1.1);

        const QuickInput::Result r = QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"),
                                                          QStringLiteral("hpgz"), QStringLiteral("3")});
        // The first matching line of this customer grows from 2 to 5; the second A001 line and the
        // other customer's line stay as they were.
        QCOMPARE(r.outcome, QuickInput::Outcome::Increased);
        QCOMPARE(r.lineId.toInt(), id);
        QCOMPARE(WorkingLines::count(db, {QStringLiteral("华南五金"), QVariant(), QString()}), 2);
        QCOMPARE(lineValue(db, id, QStringLiteral("数量")).toDouble(), 5.0);
        // Recomputed from the line's own price, discount and rate, not rounded.
        QVERIFY(qFuzzyCompare(lineValue(db, id, QStringLiteral("金额")).toDouble(), 5 * 1.1 * 0.9));
        QVERIFY(qFuzzyCompare(lineValue(db, id, QStringLiteral("税额")).toDouble(), 5 * 1.1 * 0.9 * 0.13));
        QCOMPARE(lineValue(db, second, QStringLiteral("数量")).toDouble(), 1.0);
        QCOMPARE(lineValue(db, otherCustomer, QStringLiteral("数量")).toDouble(), 7.0);

        QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"), QStringLiteral("A001"), QString()});
        // An empty quantity adds 1, 5 to 6.
        QCOMPARE(lineValue(db, id, QStringLiteral("数量")).toDouble(), 6.0);
        // Without a tax rate the tax is 0, without a discount the full price.
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 折扣 = NULL, 税率 = NULL WHERE id = :id"), {{":id", id}});
        QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"), QStringLiteral("A001"), QStringLiteral("1")});
        // 7 × 1.1 = 7.7 at full price, with the tax at 0 and not NULL.
        QVERIFY(qFuzzyCompare(lineValue(db, id, QStringLiteral("金额")).toDouble(), 7 * 1.1));
        QCOMPARE(lineValue(db, id, QStringLiteral("税额")).toDouble(), 0.0);
    }

    void quickInputRefusals()
    {
        const QSqlDatabase db = m_db->db();
        try {
            // An empty price level is refused with this exact user message.
            QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QString(), QStringLiteral("A001"), QString()});
            QFAIL("an empty price level must be refused");
        } catch (const CoreError &e) {
            QCOMPARE(e.userMessage(), QStringLiteral("客户价格不能为空"));
        }
        // A quantity that is not a plain number, such as "3件", is refused.
        QVERIFY_THROWS_EXCEPTION(CoreError, QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("售价1"),
                                                                  QStringLiteral("A001"), QStringLiteral("3件")}));
        // A level name nobody configured prices nothing.
        QCOMPARE(QuickInput::add(db, {QStringLiteral("华南五金"), m_psid, QStringLiteral("批发价"), QStringLiteral("A001"), QString()}).outcome,
                 QuickInput::Outcome::NotFound);
        // None of the three attempts left a line behind.
        QCOMPARE(WorkingLines::count(db, {QStringLiteral("华南五金"), QVariant(), QString()}), 0);
    }

    void priceLevelChange_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cost");
        QTest::newRow("level 2") << "售价2" << 5.0 << 3.0;
        QTest::newRow("special") << "特价" << 5.5 << 2.0;
        // A name no level carries leaves the line's price at 9.
        QTest::newRow("unknown name keeps price") << "随便" << 9.0 << 3.0;
    }
    void priceLevelChange()
    {
        QFETCH(QString, level);
        const QSqlDatabase db = m_db->db();
        setLevelName(db, 2, QStringLiteral("售价2"));
        setLevelName(db, 1, QStringLiteral("特价"));
        const int id = addLine(db, m_psid, QStringLiteral("华南五金"), QStringLiteral("A001"), 2, 9);
        Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 折扣 = 50 WHERE id = :id"), {{":id", id}});
        WorkingLines::changePriceLevel(db, id, level);
        QTEST(lineValue(db, id, QStringLiteral("售价")).toDouble(), "price");
        QTEST(lineValue(db, id, QStringLiteral("其它3")).toDouble(), "cost");
        QCOMPARE(lineValue(db, id, QStringLiteral("其它1")).toString(), level);
        QFETCH(double, price);
        // The amount follows the new price with the kept discount of 50, e.g. level 2: 2 × 5 × 0.5
        // = 5.
        QCOMPARE(lineValue(db, id, QStringLiteral("金额")).toDouble(), 2 * price * 0.5);
    }

private:
    std::unique_ptr<TempDatabase> m_db;
    int m_psid = 0;
};

QTEST_GUILESS_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
