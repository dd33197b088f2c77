/*
 * Checks Profit's line query and its sums against a temporary database. init creates the database
 * before each test and cleanup drops it, so each test sees only the notes it inserts through
 * NoteFixture. Lines are run through RegisterQuery and read by column name. Profit::sums gets the
 * same bound statement, so totals are compared against the same rows.
 */
#include "core/accounts/Profit.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QtTest>

// One test class for the per-line profit formula, the note-status rule, and the filters with their
// sums and lookup lists.
class TestProfit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profitOfALine_data();
    void profitOfALine();
    void onlyPrintedNotesThatAreNotVoid();
    void filtersAndSums();

private:
    std::unique_ptr<TempDatabase> m_temp;
};

void TestProfit::init()
{
    m_temp = std::make_unique<TempDatabase>();
}

void TestProfit::cleanup()
{
    m_temp.reset();
}

void TestProfit::profitOfALine_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<QVariant>("purchase");
    QTest::addColumn<QVariant>("profit");
    // Profit here is quantity × (price × 折扣/100 − purchase price): 2 × (10 × 50/100 − 3) = 4.
    QTest::newRow("折扣 50") << QVariant(2) << QVariant(10) << QVariant(50) << QVariant(3) << QVariant(4.0);
    // A null discount counts as full price, 2 × (10 − 3) = 14, while a discount of 0 removes the
    // price, 2 × (0 − 3) = −6.
    QTest::newRow("折扣 null") << QVariant(2) << QVariant(10) << QVariant() << QVariant(3) << QVariant(14.0);
    QTest::newRow("折扣 0: price counts nothing") << QVariant(2) << QVariant(10) << QVariant(0) << QVariant(3) << QVariant(-6.0);
    // A null quantity, price or purchase price makes the whole profit null.
    QTest::newRow("purchase price null") << QVariant(2) << QVariant(10) << QVariant(50) << QVariant() << QVariant();
    QTest::newRow("quantity null") << QVariant() << QVariant(10) << QVariant() << QVariant(3) << QVariant();
    QTest::newRow("price null") << QVariant(2) << QVariant() << QVariant() << QVariant(3) << QVariant();
}

void TestProfit::profitOfALine()
{
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, price);
    QFETCH(QVariant, discount);
    QFETCH(QVariant, purchase);
    QFETCH(QVariant, profit);
    NoteFixture::note(m_temp->db(), QStringLiteral("N1"), QStringLiteral("张三"), QStringLiteral("已打印"),
                      {NoteFixture::Line{QStringLiteral("P1"), quantity, {}, {}, price}});
    // The UPDATE has no WHERE, so the single line of N1 takes both values, with 其它3 as the
    // purchase price.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE shdsp SET 折扣 = :d, 其它3 = :j"), {{":d", discount}, {":j", purchase}});
    const BoundSql list = Profit::lines(ProfitFilter());
    QSqlQuery query = RegisterQuery::run(m_temp->db(), list);
    QVERIFY(query.next());
    const QVariant value = query.value(QStringLiteral("利润"));
    // Nullness must agree first; the value is compared only when a profit is expected.
    QCOMPARE(value.isNull(), profit.isNull());
    if (!profit.isNull())
        QCOMPARE(value.toDouble(), profit.toDouble());
    // 进价 is null exactly when the purchase price was set null.
    QCOMPARE(query.value(QStringLiteral("进价")).isNull(), purchase.isNull());
    const Profit::Sums sums = Profit::sums(m_temp->db(), list);
    QCOMPARE(sums.profit, profit.toDouble()); // a null profit is skipped
}

void TestProfit::onlyPrintedNotesThatAreNotVoid()
{
    // Each note is numbered after its status, so the numbers read back show which statuses pass.
    for (const QString &status : {QStringLiteral("未打印"), QStringLiteral("已作废"), QStringLiteral("已打印"),
                                  QStringLiteral("已签回"), QStringLiteral("已收款")})
        NoteFixture::note(m_temp->db(), status, QStringLiteral("张三"), status, {NoteFixture::Line{QStringLiteral("P1"), 1}});
    NoteFixture::note(m_temp->db(), QStringLiteral("空单"), QStringLiteral("张三"), QStringLiteral("已打印"));
    QSqlQuery query = RegisterQuery::run(m_temp->db(), Profit::lines(ProfitFilter()));
    QStringList numbers;
    QVariantList profits;
    while (query.next()) {
        numbers << query.value(QStringLiteral("送货单号")).toString();
        profits << query.value(QStringLiteral("利润"));
    }
    // 未打印 and 已作废 drop out. The expected order differs from insertion order (已签回 was inserted
    // before 已收款), so the query's ordering is checked too.
    QCOMPARE(numbers, (QStringList{"已打印", "已收款", "已签回", "空单"}));
    QVERIFY(profits.last().isNull()); // a note without lines: one row, no profit
}

void TestProfit::filtersAndSums()
{
    using NoteFixture::Line;
    NoteFixture::note(m_temp->db(), QStringLiteral("N1"), QStringLiteral("张三"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 2, {}, {}, 10.0}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-02-01")}, {QStringLiteral("送货车牌"), QStringLiteral("粤A123")},
                       {QStringLiteral("业务员"), QStringLiteral("小王")}});
    NoteFixture::note(m_temp->db(), QStringLiteral("N2"), QStringLiteral("李四"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P2"), 3, {}, {}, 10.0}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-02-29")}, {QStringLiteral("送货车牌"), QStringLiteral("粤B9")},
                       {QStringLiteral("业务员"), QStringLiteral("小李")}});
    // Every line gets purchase price 4, so each unit earns 10 − 4 = 6 with no discount set.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE shdsp SET 其它3 = 4"));
    const auto numbersFor = [this](const ProfitFilter &filter) {
        QStringList numbers;
        QSqlQuery query = RegisterQuery::run(m_temp->db(), Profit::lines(filter));
        while (query.next())
            numbers << query.value(QStringLiteral("送货单号")).toString();
        return numbers;
    };
    ProfitFilter filter;
    // Equal from and to dates select that one day, N2's 29 February.
    filter.from = QStringLiteral("2024-02-29");
    filter.to = QStringLiteral("2024-02-29");
    QCOMPARE(numbersFor(filter), QStringList{"N2"});
    filter = {};
    // The vehicle text is a part match: "A1" is found inside 粤A123.
    filter.vehicle = QStringLiteral("A1");
    QCOMPARE(numbersFor(filter), QStringList{"N1"});
    filter = {};
    // "李" matches the salesman 小李 only.
    filter.salesman = QStringLiteral("李");
    QCOMPARE(numbersFor(filter), QStringList{"N2"});
    filter = {};
    // "三" matches the customer 张三 only.
    filter.customer = QStringLiteral("三");
    QCOMPARE(numbersFor(filter), QStringList{"N1"});
    filter = {};
    // The product text P2 finds only the note that carries P2.
    filter.product = QStringLiteral("P2");
    QCOMPARE(numbersFor(filter), QStringList{"N2"});
    filter = {};
    filter.from = QStringLiteral("2024-02-01"); // one date alone limits nothing
    QCOMPARE(numbersFor(filter), (QStringList{"N1", "N2"}));
    const Profit::Sums sums = Profit::sums(m_temp->db(), Profit::lines(filter));
    // 2 + 3 = 5 over both notes.
    QCOMPARE(sums.quantity, 5.0);
    QCOMPARE(sums.profit, 2 * (10 - 4) + 3 * (10 - 4.0));
    // Each vehicle and salesman appears once, in the order shown.
    QCOMPARE(Profit::vehicles(m_temp->db()), (QStringList{"粤A123", "粤B9"}));
    QCOMPARE(Profit::salesmen(m_temp->db()), (QStringList{"小李", "小王"}));
}

QTEST_GUILESS_MAIN(TestProfit)
#include "tst_profit.moc"
