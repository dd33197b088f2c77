/*
 * Tests Statement's line list, per-customer totals, line sums, lookup lists and contact lookup on
 * one shared data set. init makes a temporary database and fill puts six notes of three customers
 * into it before every test. lineRows runs Statement::lines through RegisterQuery and keeps
 * number, customer and product code per row; numbers and customersOf pick out the columns the
 * checks compare. The last test prefixes the statement with EXPLAIN QUERY PLAN to check that notes
 * are reached through indexes.
 */
#include "core/accounts/Statement.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QtTest>

namespace {

// One line of the result, cut to the three columns the checks use.
struct Row
{
    QString number;
    QString customer;
    QString code;
};

QList<Row> lineRows(const QSqlDatabase &db, const StatementFilter &filter)
{
    QList<Row> rows;
    // Statement::lines needs the database as well as the filter to build its statement.
    QSqlQuery query = RegisterQuery::run(db, Statement::lines(filter, db));
    while (query.next())
        rows.append({query.value(QStringLiteral("送货单号")).toString(), query.value(QStringLiteral("客户名称")).toString(),
                     query.value(QStringLiteral("商品编号")).toString()});
    return rows;
}

// One entry per row, so a note with two lines appears twice, as A001 does.
QStringList numbers(const QList<Row> &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list << row.number;
    return list;
}

// Keeps first-seen order and drops repeats, giving each customer the lines cover once.
QStringList customersOf(const QList<Row> &rows)
{
    QStringList list;
    for (const Row &row : rows) {
        if (!list.contains(row.customer))
            list << row.customer;
    }
    return list;
}

// Notes of three customers: 张三 (two printed notes in January and March, a void one, a note without
// lines), 张三丰 (one note), 李四 (one note with a payment).
void fill(const QSqlDatabase &db)
{
    using NoteFixture::Line;
    // A001 amounts to 2 × 10 + 1 × 5.25 = 25.25, with 20 received.
    NoteFixture::note(db, QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 2, {}, {}, 10.0}, Line{QStringLiteral("P2"), 1, {}, {}, 5.25}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-01-15")}, {QStringLiteral("本次收款"), 20.0}});
    NoteFixture::note(db, QStringLiteral("A002"), QStringLiteral("张三"), QStringLiteral("已签回"),
                      {Line{QStringLiteral("P1"), 3, {}, {}, 10.0}}, {{QStringLiteral("日期2"), QStringLiteral("2024-03-01")}});
    // The void note's 100 × 10 = 1000 and its payment of 50 must appear in no list or total.
    NoteFixture::note(db, QStringLiteral("A003"), QStringLiteral("张三"), QStringLiteral("已作废"),
                      {Line{QStringLiteral("P9"), 100, {}, {}, 10.0}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-01-20")}, {QStringLiteral("本次收款"), 50.0}});
    // A004 has no lines and a null 总金额, so it adds nothing to the delivered total.
    NoteFixture::note(db, QStringLiteral("A004"), QStringLiteral("张三"), QStringLiteral("未打印"), {},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-01-31")}, {QStringLiteral("总金额"), QVariant()}});
    NoteFixture::note(db, QStringLiteral("B001"), QStringLiteral("张三丰"), QStringLiteral("已收款"),
                      {Line{QStringLiteral("P3"), 1, {}, {}, 0.1}}, {{QStringLiteral("日期2"), QStringLiteral("2024-01-10")}});
    // C001 amounts to 0.2, with 0.1 received.
    NoteFixture::note(db, QStringLiteral("C001"), QStringLiteral("李四"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 1, {}, {}, 0.2}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-01-05")}, {QStringLiteral("本次收款"), 0.1}});
}

} // namespace

// Each test starts from the data of fill; tests that alter rows do so only in their own database.
class TestStatement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesAndTotals_data();
    void linesAndTotals();
    void productAndSpecificationMatchAsGiven();
    void noteWithoutLinesIsOneEmptyRow();
    void lineSumsFollowTheList();
    void totalsAreExactToTheCent();
    void lookupLists();
    void contactOfTheCustomer();
    void statementQueriesUseAnIndex_data();
    void statementQueriesUseAnIndex();

private:
    std::unique_ptr<TempDatabase> m_temp;
};

void TestStatement::init()
{
    m_temp = std::make_unique<TempDatabase>();
    fill(m_temp->db());
}

void TestStatement::cleanup()
{
    m_temp.reset();
}

void TestStatement::linesAndTotals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QStringList>("expectedNumbers");
    QTest::addColumn<QStringList>("totalCustomers");
    QTest::addColumn<double>("delivered");
    QTest::addColumn<double>("received");

    // 张三: A001 25.25 (paid 20), A002 30, A004 no amount; the void A003 (1000, paid 50) counts nowhere.
    QTest::newRow("picked customer, January: void note left out of lines and totals")
        << "2024-01-01" << "2024-01-31" << "张三" << true << QStringList{"A001", "A001", "A004"}
        << QStringList{"张三"} << 55.25 << 20.0;
    QTest::newRow("one date only covers all dates")
        << "2024-01-01" << "" << "张三" << true << QStringList{"A001", "A001", "A002", "A004"}
        << QStringList{"张三"} << 55.25 << 20.0;
    // One day from the start of its date to its end still lists A002. The totals stay at 55.25 and
    // 20 as for January, so the date range does not narrow the totals.
    QTest::newRow("end day counts whole") << "2024-03-01" << "2024-03-01" << "张三" << true << QStringList{"A002"}
                                          << QStringList{"张三"} << 55.25 << 20.0;
    // "张" matches 张三 and 张三丰: 55.25 + 0.1 = 55.35, while 李四 stays out.
    QTest::newRow("partial text: same customers in lines and totals")
        << "2024-01-01" << "2024-01-31" << "张" << false << QStringList{"A001", "A001", "A004", "B001"}
        << QStringList{"张三", "张三丰"} << 55.35 << 20.0;
    QTest::newRow("typed whole name still matches as a part")
        << "" << "" << "张三" << false << QStringList{"A001", "A001", "A002", "A004", "B001"}
        << QStringList{"张三", "张三丰"} << 55.35 << 20.0;
    // 张三 has no line between the 1st and the 10th yet still has a total row: 55.25 + 0.1 + 0.2 =
    // 55.55 delivered and 20 + 0.1 = 20.1 received.
    QTest::newRow("no customer: every customer") << "2024-01-01" << "2024-01-10" << "" << false
                                                 << QStringList{"B001", "C001"} << QStringList{"张三", "张三丰", "李四"}
                                                 << 55.55 << 20.1;
    QTest::newRow("unknown customer: nothing") << "" << "" << "王五" << true << QStringList{} << QStringList{} << 0.0 << 0.0;
}

void TestStatement::linesAndTotals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, customer);
    QFETCH(bool, picked);
    QFETCH(QStringList, expectedNumbers);
    QFETCH(QStringList, totalCustomers);
    QFETCH(double, delivered);
    QFETCH(double, received);

    StatementFilter filter;
    filter.from = from;
    filter.to = to;
    filter.customer = customer;
    // Picked true matches the name exactly; false matches any name containing the text, so "张三"
    // also takes 张三丰.
    filter.customerPicked = picked;
    const QList<Row> rows = lineRows(m_temp->db(), filter);
    QCOMPARE(numbers(rows), expectedNumbers);

    const QList<Statement::CustomerTotals> totals = Statement::totals(m_temp->db(), filter);
    QStringList names;
    for (const auto &row : totals)
        names << row.customer;
    // The set comparison ignores order, and the size comparison below catches a customer listed
    // twice.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()), QSet<QString>(totalCustomers.cbegin(), totalCustomers.cend()));
    QCOMPARE(names.size(), totalCustomers.size()); // one row per customer
    // Every customer the lines cover has its total.
    for (const QString &listed : customersOf(rows))
        QVERIFY2(names.contains(listed), qPrintable(listed));
    const StatementTexts::AccountTotals sum = Statement::combined(totals);
    // Comparing whole cents keeps binary rounding of the sums from failing the check.
    QCOMPARE(qRound64(sum.delivered * 100), qRound64(delivered * 100));
    QCOMPARE(qRound64(sum.received * 100), qRound64(received * 100));
}

void TestStatement::productAndSpecificationMatchAsGiven()
{
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE shdsp SET 规格型号 = '大' WHERE 送货单号 = 'A002'"));
    StatementFilter filter;
    filter.customer = QStringLiteral("张三");
    filter.customerPicked = true;
    // The product filter matches the product name, and the fixture names P1 as P1名.
    filter.product = QStringLiteral("P1名");
    QCOMPARE(numbers(lineRows(m_temp->db(), filter)), (QStringList{"A001", "A002"}));
    // P1 is the start of the name but finds nothing; the text must match the whole name.
    filter.product = QStringLiteral("P1");
    QVERIFY(lineRows(m_temp->db(), filter).isEmpty()); // no wildcards added
    filter.product.clear();
    // Only A002's lines were given the specification 大.
    filter.specification = QStringLiteral("大");
    QCOMPARE(numbers(lineRows(m_temp->db(), filter)), (QStringList{"A002"}));
}

void TestStatement::noteWithoutLinesIsOneEmptyRow()
{
    StatementFilter filter;
    // A004 is the only note on 31 January, and it has no lines.
    filter.from = QStringLiteral("2024-01-31");
    filter.to = QStringLiteral("2024-01-31");
    QSqlQuery query = RegisterQuery::run(m_temp->db(), Statement::lines(filter, m_temp->db()));
    QVERIFY(query.next());
    QCOMPARE(query.value(QStringLiteral("送货单号")).toString(), QStringLiteral("A004"));
    // The note's row carries no line values: the code and the quantity are null.
    QVERIFY(query.value(QStringLiteral("商品编号")).isNull());
    QVERIFY(query.value(QStringLiteral("数量")).isNull());
    QVERIFY(!query.next());
}

void TestStatement::lineSumsFollowTheList()
{
    StatementFilter filter;
    filter.customer = QStringLiteral("张三");
    filter.customerPicked = true;
    const Statement::LineSums sums = Statement::lineSums(m_temp->db(), Statement::lines(filter, m_temp->db()));
    // 张三's quantities are 2 + 1 + 3 = 6, and the amounts 25.25 + 30 = 55.25, i.e. 5525 cents.
    QCOMPARE(sums.quantity, 6.0);
    QCOMPARE(qRound64(sums.amount * 100), 5525);
    const Statement::LineSums all = Statement::lineSums(m_temp->db(), Statement::allLines());
    // 6 + 1 (B001) + 1 (C001) = 8.
    QCOMPARE(all.quantity, 8.0); // the void note's 100 left out
}

void TestStatement::totalsAreExactToTheCent()
{
    // Many small amounts whose binary sum drifts: the shown totals still read to the cent.
    for (int i = 0; i < 300; ++i)
        NoteFixture::note(m_temp->db(), QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("赵六"),
                          QStringLiteral("已打印"), {NoteFixture::Line{QStringLiteral("P1"), 1, {}, {}, 0.1}},
                          {{QStringLiteral("本次收款"), 0.07}});
    // Notes D000 to D299 all belong to 赵六.
    StatementFilter filter;
    filter.customer = QStringLiteral("赵六");
    filter.customerPicked = true;
    const QList<Statement::CustomerTotals> totals = Statement::totals(m_temp->db(), filter);
    QCOMPARE(totals.size(), 1);
    // 300 × 0.1 = 30.00 delivered, 300 × 0.07 = 21.00 received, leaving 9.00 owed.
    QCOMPARE(StatementTexts::totalsLine(totals.first().totals),
             QStringLiteral("发货总额:￥30.00 收款总额:￥21.00 欠款总额:￥9.00"));
}

void TestStatement::lookupLists()
{
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE shdsp SET 规格型号 = '小' WHERE 送货单号 = 'B001'"));
    QCOMPARE(Statement::customerNames(m_temp->db()), (QStringList{"张三", "张三丰", "李四"}));
    // P9名 is listed although it occurs only on the void note A003.
    QCOMPARE(Statement::productNames(m_temp->db()), (QStringList{"P1名", "P2名", "P3名", "P9名"}));
    // Only the one set specification appears; the other lines give no entry.
    QCOMPARE(Statement::specifications(m_temp->db()), QStringList{"小"});
}

void TestStatement::contactOfTheCustomer()
{
    // The contact row is keyed by the customer name.
    Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO cust (客户名称, 联系电话, 传真, 联系人) VALUES ('张三', '010-1', '010-2', '张先生')"));
    const auto contact = Statement::contact(m_temp->db(), QStringLiteral("张三"));
    QVERIFY(contact);
    QCOMPARE(contact->phone, QStringLiteral("010-1"));
    QCOMPARE(contact->fax, QStringLiteral("010-2"));
    QCOMPARE(contact->person, QStringLiteral("张先生"));
    // A name with no row in cust yields no contact.
    QVERIFY(!Statement::contact(m_temp->db(), QStringLiteral("无名")));
}

void TestStatement::statementQueriesUseAnIndex_data()
{
    QTest::addColumn<bool>("totals");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("dates");
    QTest::newRow("lines, picked customer and month") << false << true << true;
    QTest::newRow("lines, typed customer") << false << false << false;
    QTest::newRow("lines, month only") << false << false << true;
    QTest::newRow("totals, picked customer") << true << true << false;
    QTest::newRow("totals, typed customer") << true << false << false;
}

void TestStatement::statementQueriesUseAnIndex()
{
    QFETCH(bool, totals);
    QFETCH(bool, picked);
    QFETCH(bool, dates);
    // Plans are checked only on the file database, whose plan text the patterns expect.
    if (TempDatabase::onServer())
        QSKIP("the query plans checked are the file's own");
    StatementFilter filter;
    if (dates) {
        filter.from = QStringLiteral("2024-01-01");
        filter.to = QStringLiteral("2024-01-31");
    }
    // A picked customer or the absence of dates sets the customer; the month-only row filters by
    // date alone.
    if (picked || !dates) {
        filter.customer = QStringLiteral("张三");
        filter.customerPicked = picked;
    }
    BoundSql statement = totals ? Statement::totalsStatement(filter, m_temp->db()) : Statement::lines(filter, m_temp->db());
    statement.sql = QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql;
    QSqlQuery plan = RegisterQuery::run(m_temp->db(), statement);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(QLatin1Char('\n'));
    // Notes are reached through an index, never by reading the whole table.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("SCAN shd( |$)"), QRegularExpression::MultilineOption)),
             qPrintable(text));
    // The check above needs a space or line end after shd, so a scan of shdsp does not count. This
    // check then requires at least one index step.
    QVERIFY2(text.contains(QStringLiteral("USING INDEX")) || text.contains(QStringLiteral("USING COVERING INDEX")),
             qPrintable(text));
    if (!totals) {
        // Each note's lines come through the line table's note-number index.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SEARCH shdsp USING INDEX \\w+ \\(送货单号=\\?\\)"))),
                 qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_statement.moc"
