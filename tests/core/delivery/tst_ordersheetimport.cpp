/*
 * Tests OrderSheetImport, which reads an order sheet through SheetFileReader and adds working
 * lines for the note's customer. init builds a fresh TempDatabase for each test, with one customer
 * and four products. importFile runs one import and turns a CoreError into its user message, and
 * the checks read the result back through WorkingLines. The cases cover how sheet rows are matched
 * to products, importing one file twice, and files that must be refused with nothing added.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/delivery/OrderSheetImport.h"
#include "core/delivery/WorkingLines.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/CustomerTree.h"
#include "support/TempDatabase.h"

#include <QtTest>

namespace {

// Sheet files sit under the directory named by QINGHE_TEST_DATA. If the variable is unset, the
// path starts at /sheets/.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

// Every product gets 规格型号 M6, 类别 五金 and 售价2 99, so the checks can tell the base price from the
// second level.
void addProduct(const QSqlDatabase &db, const QString &code, const QString &name, const QString &unit,
                const QString &owner, const QVariant &price)
{
    Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 客户名称, 售价, 售价2, 类别) "
                                 "VALUES (:c, :n, 'M6', :u, :o, :p, 99, '五金')"),
              {{":c", code}, {":n", name}, {":u", unit}, {":o", owner}, {":p", price}});
}

} // namespace

class TestOrderSheetImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesOfKnownProducts_data();
    void linesOfKnownProducts();
    void sameFileTwiceAddsTwice();
    void refusedFiles_data();
    void refusedFiles();

private:
    QString importFile(const QString &path);
    // Created in init and released in cleanup, so each test starts on an empty database.
    std::unique_ptr<TempDatabase> m_temp;
    int m_psid = 0;
    const QString m_customer = QStringLiteral("华南五金东莞店");
};

void TestOrderSheetImport::init()
{
    m_temp = std::make_unique<TempDatabase>();
    const QSqlDatabase db = m_temp->db();
    CustomerTree::NewCustomer customer;
    customer.name = m_customer;
    // create returns an optional key, which is dereferenced on the assumption that it succeeded.
    // The psid ties the imported lines to this customer.
    m_psid = *CustomerTree::create(db, std::nullopt, CustomerTree::Placement::Beside, customer);
    // The sheet names 华南五金 as the products' customer; the note is for its 东莞 shop.
    addProduct(db, QStringLiteral("P1"), QStringLiteral("螺丝"), QStringLiteral("盒"), QStringLiteral("华南五金"), 2.345);
    // P2 belongs to a different customer, so its sheet row must not match.
    addProduct(db, QStringLiteral("P2"), QStringLiteral("螺母"), QStringLiteral("盒"), QStringLiteral("红星超市"), 1.0);
    // P3 and P4 share a name and a unit but differ in price. The import must take P3, the first.
    addProduct(db, QStringLiteral("P3"), QStringLiteral("垫片"), QStringLiteral("个"), QStringLiteral("华南五金"), 0.3);
    addProduct(db, QStringLiteral("P4"), QStringLiteral("垫片"), QStringLiteral("个"), QStringLiteral("华南五金"), 9.9);
}

void TestOrderSheetImport::cleanup()
{
    m_temp.reset();
}

QString TestOrderSheetImport::importFile(const QString &path)
{
    try {
        // The whole sheet is read before the import, choosing the sheet by sheetNameForFile. The
        // owner is the customer, its psid and an empty desk.
        OrderSheetImport import(m_temp->db(), SheetFileReader::readBlocking(path, SheetFileReader::sheetNameForFile(path)),
                                {m_customer, m_psid, QString()});
        import.importAll();
    } catch (const CoreError &e) {
        // Reading and importing both throw CoreError when they refuse. An empty return means
        // success.
        return e.userMessage();
    }
    return {};
}

void TestOrderSheetImport::linesOfKnownProducts_data()
{
    QTest::addColumn<QString>("file");
    // The same content in both formats must give the same lines.
    QTest::newRow("xls") << QStringLiteral("订单0506.xls");
    QTest::newRow("xlsx") << QStringLiteral("订单0506.xlsx");
}

void TestOrderSheetImport::linesOfKnownProducts()
{
    QFETCH(QString, file);
    QCOMPARE(importFile(fixture(file)), QString());
    const QList<QVariantMap> lines = WorkingLines::load(m_temp->db(), {m_customer, m_psid, QString()});
    // 螺母 belongs to another customer, 钉子 is unknown, 螺丝 个 has the wrong unit: skipped.
    QCOMPARE(lines.size(), 3);
    // Checks one loaded line by its index, in the order WorkingLines::load returns them.
    const auto check = [&](int i, const QString &code, const QVariant &quantity, const QVariant &price, double amount) {
        const QVariantMap &line = lines.at(i);
        QCOMPARE(line.value(QStringLiteral("商品编号")).toString(), code);
        QCOMPARE(line.value(QStringLiteral("客户名称")).toString(), m_customer); // the note's customer, not the sheet's
        QCOMPARE(line.value(QStringLiteral("psid")).toInt(), m_psid);
        QCOMPARE(line.value(QStringLiteral("数量")).isNull(), quantity.isNull());
        if (!quantity.isNull())
            QCOMPARE(line.value(QStringLiteral("数量")).toDouble(), quantity.toDouble());
        QCOMPARE(line.value(QStringLiteral("售价")).toDouble(), price.toDouble()); // base price, not level 2
        QCOMPARE(line.value(QStringLiteral("金额")).toDouble(), amount);
        QCOMPARE(line.value(QStringLiteral("规格型号")).toString(), QStringLiteral("M6"));
        QCOMPARE(line.value(QStringLiteral("类别")).toString(), QStringLiteral("五金"));
        QVERIFY(line.value(QStringLiteral("其它1")).isNull());
    };
    check(0, QStringLiteral("P1"), 10.0, 2.345, 23.45); // round2(23.45) keeps the tie
    check(1, QStringLiteral("P3"), QVariant(), 0.3, 0.0); // quantity 0: no quantity, amount 0 (name trimmed)
    check(2, QStringLiteral("P3"), 2.5, 0.3, 0.75);       // the first of two matching products
}

void TestOrderSheetImport::sameFileTwiceAddsTwice()
{
    QCOMPARE(importFile(fixture(QStringLiteral("订单0506.xls"))), QString());
    QCOMPARE(importFile(fixture(QStringLiteral("订单0506.xls"))), QString());
    // Each import adds 3 lines. The second import adds to the first; it neither replaces nor
    // merges them.
    QCOMPARE(WorkingLines::count(m_temp->db(), {m_customer, m_psid, QString()}), 6);
}

void TestOrderSheetImport::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char *ext : {"xls", "xlsx"}) {
        QTest::addRow("sheet named differently %s", ext) << QStringLiteral("订单错表名.") + QLatin1String(ext);
        QTest::addRow("missing column %s", ext) << QStringLiteral("订单缺列.") + QLatin1String(ext);
        // A text file outside the sheets directory, handed to the reader as a spreadsheet.
        QTest::addRow("not a spreadsheet %s", ext) << QStringLiteral("../../CMakeLists.txt");
    }
}

void TestOrderSheetImport::refusedFiles()
{
    QFETCH(QString, file);
    QVERIFY(!importFile(fixture(file)).isEmpty());
    // A refused file adds no line at all.
    QCOMPARE(WorkingLines::count(m_temp->db(), {m_customer, m_psid, QString()}), 0);
}

QTEST_GUILESS_MAIN(TestOrderSheetImport)
#include "tst_ordersheetimport.moc"
