/*
 * Runs PartyImport the way the import screen does, through importFile, on spreadsheet and CSV
 * fixtures found under the directory named by QINGHE_TEST_DATA. A customer import adds only names
 * not yet taken, leaves existing rows alone, stores cells as text, fills in pinyin and puts new
 * customers at the top of the tree; a supplier import does the same into gys. Each good file is
 * imported twice to show that a repeat adds nothing, and a refused file must leave its table
 * empty. Any CoreError comes back as its user message, so an empty string means success.
 */
#include "core/common/CoreError.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/CustomerTree.h"
#include "core/masterdata/PartyImport.h"
#include "support/TempDatabase.h"

#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // If QINGHE_TEST_DATA is unset, the path starts at /sheets/ and no fixture is found.
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

// What the screen does: read the sheet named like the file, then import it; the error text or empty.
QString importFile(const QSqlDatabase &db, PartyImport::Kind kind, const QString &path)
{
    try {
        // The sheet name is derived from the file path, so a workbook whose sheet is named
        // otherwise is refused. Reading, construction and importAll sit in one try, so any
        // CoreError from them becomes the returned text.
        PartyImport import(db, kind, SheetFileReader::readBlocking(path, SheetFileReader::sheetNameForFile(path)));
        import.importAll();
    } catch (const CoreError &e) {
        return e.userMessage();
    }
    return {};
}

QStringList column(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = Sql::exec(db, sql);
    QStringList values;
    // The first column of every row is collected as text.
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// A new firm: the default row under the tree's root caption is not one of its customers.
void removeCustomers(const QSqlDatabase &db)
{
    // Emptying cust means every customer counted afterwards was made by the test or by the import.
    Sql::exec(db, QStringLiteral("DELETE FROM cust"));
}

QVariantMap customer(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM cust WHERE 客户名称 = :n"), {{":n", name}});
    // The function returns an empty map when no customer has that name. EMAIL and QQ are passed to
    // spelledAsSchema so the map can be read by those column names, as the EMAIL check below does.
    return query.next() ? Dialect::spelledAsSchema(Sql::rowMap(query), {QStringLiteral("EMAIL"), QStringLiteral("QQ")}) : QVariantMap();
}

} // namespace

class TestPartyImport : public QObject
{
    Q_OBJECT

private slots:
    void customers_data();
    void customers();
    void customersFromCsv();
    void refusedCustomerFiles_data();
    void refusedCustomerFiles();
    void suppliers_data();
    void suppliers();
    void refusedSupplierFiles_data();
    void refusedSupplierFiles();
};

void TestPartyImport::customers_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("客户.xls");
    QTest::newRow("xlsx") << QStringLiteral("客户.xlsx");
}

void TestPartyImport::customers()
{
    QFETCH(QString, file);
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    removeCustomers(db);
    CustomerTree::NewCustomer existing;
    existing.name = QStringLiteral("华南五金");
    existing.address = QStringLiteral("原地址");
    // The existing customer is made through create with no selection, so it is top-level; its
    // address 原地址 must survive the import.
    const int existingPsid = *CustomerTree::create(db, std::nullopt, CustomerTree::Placement::Beside, existing);

    QCOMPARE(importFile(db, PartyImport::Kind::Customers, fixture(file)), QString());

    // " 华南五金 " is the existing customer (names compare trimmed), the second 鑫源学校 repeats the
    // first, the row without a name makes no customer: three new ones, in sheet order.
    QCOMPARE(column(db, QStringLiteral("SELECT 客户名称 FROM cust ORDER BY psid")),
             (QStringList{QStringLiteral("华南五金"), QStringLiteral("王's 五金"), QStringLiteral("鑫源学校"), QStringLiteral("红星超市")}));
    QCOMPARE(customer(db, QStringLiteral("华南五金")).value(QStringLiteral("送货地址")).toString(), QStringLiteral("原地址"));
    // The existing customer's psid is unchanged, so the import neither replaced the row nor
    // overwrote its address.
    QCOMPARE(customer(db, QStringLiteral("华南五金")).value(QStringLiteral("psid")).toInt(), existingPsid);

    // Quotes stay text: nothing of the sheet became SQL.
    const QVariantMap quoted = customer(db, QStringLiteral("王's 五金"));
    QCOMPARE(quoted.value(QStringLiteral("送货地址")).toString(), QStringLiteral("O'Brien 路 1 号"));
    // A cell shaped like an SQL statement is stored word for word as the remark.
    QCOMPARE(quoted.value(QStringLiteral("备注")).toString(), QStringLiteral("'); DELETE FROM cust; --"));

    // Numbers come as typed; pinyin at creation; top of the tree.
    const QVariantMap school = customer(db, QStringLiteral("鑫源学校"));
    QCOMPARE(school.value(QStringLiteral("客户编号")).toString(), QStringLiteral("K003"));
    QCOMPARE(school.value(QStringLiteral("手机")).toString(), QStringLiteral("13900139000"));
    QCOMPARE(school.value(QStringLiteral("网址")).toString(), QStringLiteral("www.example.cn"));
    QCOMPARE(school.value(QStringLiteral("EMAIL")).toString(), QStringLiteral("a@b.cn"));
    QCOMPARE(school.value(QStringLiteral("拼音首字母")).toString(), QStringLiteral("xyxx"));
    QVERIFY(!school.value(QStringLiteral("拼音")).toString().isEmpty());
    // The numeric code cell of 红星超市 reads back as the text 6, without a decimal part.
    QCOMPARE(customer(db, QStringLiteral("红星超市")).value(QStringLiteral("客户编号")).toString(), QStringLiteral("6"));
    // There are four top-level nodes: the imported customers sit at the top beside the existing
    // one.
    QCOMPARE(CustomerTree::build(db).size(), 4);

    // Found by the tree's search at once, by pinyin initials.
    const auto hit = CustomerTree::search(db, CustomerTree::build(db), QStringLiteral("xyx"));
    QVERIFY(hit);
    QCOMPARE(hit->name, QStringLiteral("鑫源学校"));

    // All names are now taken: a second import adds nothing and still succeeds.
    QCOMPARE(importFile(db, PartyImport::Kind::Customers, fixture(file)), QString());
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 4);
}

void TestPartyImport::customersFromCsv()
{
    TempDatabase temp;
    removeCustomers(temp.db());
    CustomerTree::NewCustomer existing;
    existing.name = QStringLiteral("华南五金");
    // Only 华南五金 exists beforehand; the expected new name holds both a comma and an apostrophe, so
    // the CSV field must be read whole.
    CustomerTree::create(temp.db(), std::nullopt, CustomerTree::Placement::Beside, existing);
    // A text file has no sheets: the file name is not asked for.
    QCOMPARE(importFile(temp.db(), PartyImport::Kind::Customers, fixture(QStringLiteral("客户清单.csv"))), QString());
    QCOMPARE(column(temp.db(), QStringLiteral("SELECT 客户名称 FROM cust ORDER BY psid")),
             (QStringList{QStringLiteral("华南五金"), QStringLiteral("李's 杂货, 分店")}));
}

void TestPartyImport::refusedCustomerFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char *ext : {"xls", "xlsx"}) {
        // addRow puts the extension into the row name, so the xls and xlsx rows stay apart.
        QTest::addRow("sheet named differently %s", ext) << QStringLiteral("客户错表名.") + QLatin1String(ext);
        QTest::addRow("missing column %s", ext) << QStringLiteral("客户缺列.") + QLatin1String(ext);
    }
}

void TestPartyImport::refusedCustomerFiles()
{
    QFETCH(QString, file);
    TempDatabase temp;
    removeCustomers(temp.db());
    QVERIFY(!importFile(temp.db(), PartyImport::Kind::Customers, fixture(file)).isEmpty());
    // After a refused file, cust stays empty.
    QCOMPARE(Sql::scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 0);
}

void TestPartyImport::suppliers_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("供应商.xls");
    QTest::newRow("xlsx") << QStringLiteral("供应商.xlsx");
}

void TestPartyImport::suppliers()
{
    QFETCH(QString, file);
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    // gys is not cleared, so the temporary database's supplier table is expected to start empty,
    // as refusedSupplierFiles also assumes; this row is the one supplier already there.
    Sql::exec(db, QStringLiteral("INSERT INTO gys (编号, 名称, 地址) VALUES ('G001', '老供应商', '原地址')"));

    QCOMPARE(importFile(db, PartyImport::Kind::Suppliers, fixture(file)), QString());
    // Ordering by id shows the sheet order after G001; G'02 keeps its quote, and the numeric code
    // comes back as 4.
    QCOMPARE(column(db, QStringLiteral("SELECT 编号 || '|' || 名称 FROM gys ORDER BY id")),
             (QStringList{QStringLiteral("G001|老供应商"), QStringLiteral("G'02|王's 五金"), QStringLiteral("G003|鑫源纸业"),
                          QStringLiteral("4|数字编号")}));
    // The supplier already present keeps 原地址 after the import.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 地址 FROM gys WHERE 编号 = 'G001'")).toString(), QStringLiteral("原地址"));
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 手机 FROM gys WHERE 编号 = 'G003'")).toString(), QStringLiteral("13700137000"));
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT EMAIL FROM gys WHERE 编号 = 'G003'")).toString(), QStringLiteral("z@y.cn"));
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音首字母 FROM gys WHERE 编号 = 'G003'")).toString(), QStringLiteral("xyzy"));
    // 拼音 for the four-character name 鑫源纸业 is four characters long.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音 FROM gys WHERE 编号 = 'G003'")).toString().size(), 4);

    QCOMPARE(importFile(db, PartyImport::Kind::Suppliers, fixture(file)), QString());
    // The second import of the same file leaves four suppliers.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM gys")).toInt(), 4);
}

void TestPartyImport::refusedSupplierFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char *ext : {"xls", "xlsx"}) {
        QTest::addRow("sheet named differently %s", ext) << QStringLiteral("供应商错表名.") + QLatin1String(ext);
        QTest::addRow("missing column %s", ext) << QStringLiteral("供应商缺列.") + QLatin1String(ext);
    }
}

void TestPartyImport::refusedSupplierFiles()
{
    QFETCH(QString, file);
    TempDatabase temp;
    QVERIFY(!importFile(temp.db(), PartyImport::Kind::Suppliers, fixture(file)).isEmpty());
    // A refused supplier file leaves gys empty, just as it was at the start.
    QCOMPARE(Sql::scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM gys")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestPartyImport)
#include "tst_partyimport.moc"
