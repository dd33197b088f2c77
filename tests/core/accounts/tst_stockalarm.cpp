/*
 * Checks which products the stock alarm lists. Each data row inserts one product with a stock and
 * two limits into a temporary database, runs the query from StockAlarm::products through
 * RegisterQuery, and counts the product as listed when that query returns a row. A second test
 * checks the order of the below-lower list and the title and limit column names each list uses.
 */
#include "core/accounts/StockAlarm.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "support/TempDatabase.h"

#include <QtTest>

class TestStockAlarm : public QObject
{
    Q_OBJECT

private slots:
    void listed_data();
    void listed();
    void orderedByCategory();
};

void TestStockAlarm::listed_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("above");
    QTest::newRow("5 under 10") << QVariant(5) << QVariant(10) << QVariant(100) << true << false;
    // A stock equal to the lower limit is not listed, so the comparison is strict.
    QTest::newRow("10 at 10") << QVariant(10) << QVariant(10) << QVariant(100) << false << false;
    QTest::newRow("over the upper") << QVariant(101) << QVariant(10) << QVariant(100) << false << true;
    // A null limit never raises the alarm, even for a stock of 1000.
    QTest::newRow("empty upper limit") << QVariant(1000) << QVariant(10) << QVariant() << false << false;
    QTest::newRow("empty lower limit") << QVariant(-5) << QVariant() << QVariant(100) << false << false;
    // A product with no stock recorded appears in neither list.
    QTest::newRow("empty stock") << QVariant() << QVariant(10) << QVariant(100) << false << false;
    // A lower limit of 0 still counts, so a stock of -1 is below it.
    QTest::newRow("negative stock") << QVariant(-1) << QVariant(0) << QVariant(100) << true << false;
}

void TestStockAlarm::listed()
{
    QFETCH(QVariant, stock);
    QFETCH(QVariant, lower);
    QFETCH(QVariant, upper);
    QFETCH(bool, below);
    QFETCH(bool, above);
    TempDatabase temp;
    Sql::exec(temp.db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 库存, 库存下限, 库存上限) VALUES ('P1', '甲', :s, :l, :u)"),
              {{":s", stock}, {":l", lower}, {":u", upper}});
    // The database holds only this product, so any returned row means it was listed.
    const auto listed = [&](StockAlarm::List list) {
        QSqlQuery query = RegisterQuery::run(temp.db(), StockAlarm::products(list));
        return query.next();
    };
    QCOMPARE(listed(StockAlarm::List::BelowLower), below);
    QCOMPARE(listed(StockAlarm::List::AboveUpper), above);
}

void TestStockAlarm::orderedByCategory()
{
    TempDatabase temp;
    for (const char *row : {"('P1', '乙类', 1)", "('P2', '甲类', 2)", "('P3', '乙类', 0)"})
        Sql::exec(temp.db(), QStringLiteral("INSERT INTO sp (商品编号, 类别, 库存) VALUES %1").arg(QLatin1String(row)));
    // Every product gets a lower limit of 5, so all three stocks (1, 2, 0) fall below it and only
    // the order is tested.
    Sql::exec(temp.db(), QStringLiteral("UPDATE sp SET 库存下限 = 5"));
    QSqlQuery query = RegisterQuery::run(temp.db(), StockAlarm::products(StockAlarm::List::BelowLower));
    QStringList codes;
    while (query.next())
        codes << query.value(QStringLiteral("商品编号")).toString();
    // Products come out grouped by category, with 乙类 before 甲类, so P2 is last even though it was
    // inserted second.
    QCOMPARE(codes, (QStringList{"P1", "P3", "P2"}));
    QCOMPARE(StockAlarm::title(StockAlarm::List::BelowLower), QStringLiteral("低于库存下限产品"));
    QCOMPARE(StockAlarm::title(StockAlarm::List::AboveUpper), QStringLiteral("高于库存上限产品"));
    // For the above-upper list the upper limit is the column shown and the lower limit is the one
    // hidden.
    QCOMPARE(StockAlarm::shownLimit(StockAlarm::List::AboveUpper), QStringLiteral("库存上限"));
    QCOMPARE(StockAlarm::hiddenLimit(StockAlarm::List::AboveUpper), QStringLiteral("库存下限"));
}

QTEST_GUILESS_MAIN(TestStockAlarm)
#include "tst_stockalarm.moc"
