/*
 * Tests the product master data against a fresh TempDatabase per test: importing product sheets
 * from xls and xlsx files into the sp table, the grid model's pinyin codes and search, the save
 * that spans several models, deleting all products, and which cost and price columns show. The
 * helpers in the anonymous namespace read and write sp directly through Sql, so checks look at the
 * stored rows rather than at a model. An import follows the screen's order: read the sheet with
 * SheetFileReader, construct ProductImport, then call importAll. Construction can already throw,
 * as missingColumnWritesNothing shows.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/io/SheetError.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/ProductColumns.h"
#include "core/masterdata/ProductImport.h"
#include "core/masterdata/ProductTableModel.h"
#include "core/masterdata/Products.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// If QINGHE_TEST_DATA is unset, qEnvironmentVariable returns an empty string and the path starts
// at /sheets/.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

int productCount(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sp")).toInt();
}

QVariant productValue(const QSqlDatabase &db, const QString &code, const QString &column)
{
    // The column name is spliced into the SQL text with arg, so only fixed column names from these
    // tests are passed. The product code is bound as :c. A NULL column is checked by callers
    // through isNull.
    return Sql::scalar(db, QStringLiteral("SELECT %1 FROM sp WHERE 商品编号 = :c").arg(column), {{":c", code}});
}

void addProduct(const QSqlDatabase &db, const QString &code, const QString &name, double price = 0)
{
    // Only code, name and price are set; every other column of sp keeps its table default.
    Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 售价) VALUES (:c, :n, :p)"),
              {{":c", code}, {":n", name}, {":p", price}});
}

// What the screen does: read the sheet named like the file, then import it; returns the error text.
QString importFile(const QSqlDatabase &db, const QString &path)
{
    // Any CoreError from reading, constructing or importing becomes the one fixed failure text,
    // not the error's own message. An empty string means the import went through.
    try {
        // The sheet name comes from the file name, so a file renamed after it was made no longer
        // finds its sheet.
        ProductImport import(db, SheetFileReader::readBlocking(path, SheetFileReader::sheetNameForFile(path)));
        import.importAll();
    } catch (const CoreError &) {
        return ProductImport::failureMessage();
    }
    return {};
}

} // namespace

// Each slot with a _data twin runs once per row that twin adds, and picks up that row's columns
// with QFETCH.
class TestProducts : public QObject
{
    Q_OBJECT

private slots:
    void importSkipsExistingCodes_data();
    void importSkipsExistingCodes();
    void failedImportKeepsRowsBefore_data();
    void failedImportKeepsRowsBefore();
    void missingColumnWritesNothing();
    void formulaResultsImported_data();
    void formulaResultsImported();
    void unreadableCellsNamedAndNothingWritten_data();
    void unreadableCellsNamedAndNothingWritten();
    void pinyinWhenRowIsWritten();
    void searchOverSevenColumns_data();
    void searchOverSevenColumns();
    void saveIsOneTransaction();
    void deleteAll();
    void costVisibility_data();
    void costVisibility();
    void priceLevelsFromInterfaceSettings();
};

void TestProducts::importSkipsExistingCodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("产品.xls");
    QTest::newRow("xlsx") << QStringLiteral("产品.xlsx");
}

void TestProducts::importSkipsExistingCodes()
{
    QFETCH(QString, file);
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    addProduct(db, QStringLiteral("A-002"), QStringLiteral("旧绿茶"), 99);

    // Here the sheet name is given outright instead of being taken from the file name.
    ProductImport import(db, SheetFileReader::readBlocking(fixture(file), QStringLiteral("产品")));
    QList<int> progress;
    import.importAll([&](int done, int total) { progress.append(done * 100 + total); });
    QCOMPARE(progress, QList<int>{303});
    QCOMPARE(import.added(), 2);
    // A-002 already exists, so it is skipped rather than overwritten.
    QCOMPARE(import.skipped(), 1);
    // One product added beforehand plus two imported gives 3.
    QCOMPARE(productCount(db), 3);

    // The existing product keeps its name and price although the sheet differs.
    QCOMPARE(productValue(db, QStringLiteral("A-002"), QStringLiteral("名称")).toString(), QStringLiteral("旧绿茶"));
    QCOMPARE(productValue(db, QStringLiteral("A-002"), QStringLiteral("售价")).toDouble(), 99.0);

    // This sheet row uses a barcode as its product code.
    const QString barcode = QStringLiteral("6901234567890");
    QCOMPARE(productValue(db, barcode, QStringLiteral("名称")).toString(), QStringLiteral("红苹果汁"));
    QCOMPARE(productValue(db, barcode, QStringLiteral("售价")).toDouble(), 3.5);
    QCOMPARE(productValue(db, barcode, QStringLiteral("售价10")).toDouble(), 2.6);
    QCOMPARE(productValue(db, barcode, QStringLiteral("库存")).toDouble(), 50.0);
    QCOMPARE(productValue(db, barcode, QStringLiteral("库存上限")).toDouble(), 200.0);
    QVERIFY(productValue(db, barcode, QStringLiteral("拼音码")).isNull()); // set only when edited in the grid
    QCOMPARE(productValue(db, QStringLiteral("003"), QStringLiteral("单位")).toString(), QStringLiteral("箱"));
    // An empty cost cell stays NULL instead of becoming 0.
    QVERIFY(productValue(db, QStringLiteral("003"), QStringLiteral("特价进价")).isNull());
    QCOMPARE(productValue(db, QStringLiteral("003"), QStringLiteral("售价2")).toDouble(), 17.5);

    // Importing the same file again adds nothing.
    QCOMPARE(importFile(db, fixture(file)), QString());
    QCOMPARE(productCount(db), 3);
}

// keepBytes of -1 copies the whole file. written lists the codes expected in sp after the failure.
void TestProducts::failedImportKeepsRowsBefore_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("keepBytes");
    QTest::addColumn<QStringList>("written");
    const QStringList firstTwo{QStringLiteral("B001"), QStringLiteral("B002")};
    // The first two rows, written before the bad value, stay in sp: a failed import does not undo
    // earlier rows.
    QTest::newRow("bad value xls") << QStringLiteral("坏数据.xls") << QStringLiteral("坏数据.xls") << qint64(-1) << firstTwo;
    QTest::newRow("bad value xlsx") << QStringLiteral("坏数据.xlsx") << QStringLiteral("坏数据.xlsx") << qint64(-1) << firstTwo;
    // Here the sheet inside the file has a different name from the file, so nothing is read and
    // nothing written.
    QTest::newRow("sheet not named like the file") << QStringLiteral("错表名.xls") << QStringLiteral("错表名.xls") << qint64(-1) << QStringList();
    QTest::newRow("renamed file") << QStringLiteral("产品.xlsx") << QStringLiteral("新产品.xlsx") << qint64(-1) << QStringList();
    // Cutting the file to 2500 or 3000 bytes leaves it unreadable, and nothing is written.
    QTest::newRow("corrupt xls") << QStringLiteral("产品.xls") << QStringLiteral("产品.xls") << qint64(2500) << QStringList();
    QTest::newRow("corrupt xlsx") << QStringLiteral("产品.xlsx") << QStringLiteral("产品.xlsx") << qint64(3000) << QStringList();
}

void TestProducts::failedImportKeepsRowsBefore()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(qint64, keepBytes);
    QFETCH(QStringList, written);
    TempDatabase temp;
    QTemporaryDir dir;
    QFile in(fixture(source));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    if (keepBytes >= 0)
        bytes.truncate(keepBytes);
    // The copy is saved under name, so the sheet is looked up by the copy's name. For "renamed
    // file", 新产品 does not match the sheet 产品.
    QFile out(dir.filePath(name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    // Every failure kind gives the same screen message, with its line breaks.
    QCOMPARE(importFile(temp.db(), out.fileName()),
             QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致"));
    QStringList codes;
    // The order by 编号 keeps the comparison with written stable.
    QSqlQuery query = Sql::exec(temp.db(), QStringLiteral("SELECT 商品编号 FROM sp ORDER BY 编号"));
    while (query.next())
        codes.append(query.value(0).toString());
    QCOMPARE(codes, written);
}

void TestProducts::missingColumnWritesNothing()
{
    TempDatabase temp;
    SheetTable table = SheetFileReader::readBlocking(fixture(QStringLiteral("产品.xlsx")), QStringLiteral("产品"));
    const int column = table.columnOf(QStringLiteral("售价7"));
    // Row 0 holds the headers. Renaming 售价7 to 售价七 makes a required column missing.
    table.rows[0][column] = SheetCell::text(QStringLiteral("售价七"));
    // The constructor throws before importAll is ever called, and the count below shows that no
    // row was written.
    QVERIFY_THROWS_EXCEPTION(CoreError, ProductImport(temp.db(), table));
    QCOMPARE(productCount(temp.db()), 0);
}

void TestProducts::formulaResultsImported_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("公式.xls");
    QTest::newRow("xlsx") << QStringLiteral("公式.xlsx");
}

// A price list whose 售价2 is 售价 × 0.9 stores the computed prices; error results in a column the
// import does not take (核对) do not stop it.
void TestProducts::formulaResultsImported()
{
    QFETCH(QString, file);
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    QCOMPARE(importFile(db, fixture(file)), QString());
    QCOMPARE(productCount(db), 3);
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("名称")).toString(), QStringLiteral("苹果汁"));
    // This passes whether the cell was stored as NULL or as empty text, since toString gives an
    // empty string for both.
    QVERIFY(productValue(db, QStringLiteral("F001"), QStringLiteral("规格型号")).toString().isEmpty());
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("特价进价")).toDouble(), 1.9);
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("售价")).toDouble(), 10.0);
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("售价2")).toDouble(), 9.0);
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("售价3")).toDouble(), 8.5);
    QCOMPARE(productValue(db, QStringLiteral("F001"), QStringLiteral("库存")).toDouble(), 15.0);
    // F002's 售价 must be 15, since 15 × 0.9 = 13.5.
    QCOMPARE(productValue(db, QStringLiteral("F002"), QStringLiteral("售价2")).toDouble(), 13.5);
    // The computed 2.997 is stored with its three decimals rather than rounded.
    QCOMPARE(productValue(db, QStringLiteral("F003"), QStringLiteral("售价2")).toDouble(), 2.997);
}

void TestProducts::unreadableCellsNamedAndNothingWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("公式错误.xls");
    QTest::newRow("xlsx") << QStringLiteral("公式错误.xlsx");
}

// 售价2 of E002 is 1/0 and 售价3 of E003 finds nothing: the import names both cells and writes no
// product, not even E001 whose prices are sound, rather than store the two prices as empty.
void TestProducts::unreadableCellsNamedAndNothingWritten()
{
    QFETCH(QString, file);
    TempDatabase temp;
    QString message;
    try {
        // Only ImportRefused is caught. If nothing is thrown, message stays empty and the contains
        // checks fail.
        ProductImport import(temp.db(), SheetFileReader::readBlocking(fixture(file), SheetFileReader::sheetNameForFile(file)));
        import.importAll();
    } catch (const ImportRefused &e) {
        message = e.userMessage();
    }
    // Each refused cell is named by its column header, its cell address and the error value in
    // full-width brackets.
    QVERIFY2(message.contains(QStringLiteral("售价2 H3（#DIV/0!）")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("售价3 I4（#N/A）")), qPrintable(message));
    // Counting "（#" shows that exactly the two bad cells are named and no others.
    QCOMPARE(message.count(QStringLiteral("（#")), 2);
    // Unlike a bad value, where earlier rows stay, unreadable cells stop the import before any row
    // is written.
    QCOMPARE(productCount(temp.db()), 0);
}

void TestProducts::pinyinWhenRowIsWritten()
{
    TempDatabase temp;
    ProductTableModel model(temp.db());
    model.reload();
    // The new row goes after the rows that reload loaded, which is none in this empty database.
    const int row = model.rowCount();
    QVERIFY(model.insertRow(row));
    model.setData(model.index(row, model.fieldIndex(QStringLiteral("商品编号"))), QStringLiteral("P1"));
    model.setData(model.index(row, model.fieldIndex(QStringLiteral("名称"))), QStringLiteral("红苹果汁500ml"));
    QVERIFY(model.submitAll());
    // The pinyin code is made on submit from the name: the initials of the Chinese characters,
    // with 500ml kept as it stands, give hpgz500ml.
    QCOMPARE(productValue(temp.db(), QStringLiteral("P1"), QStringLiteral("拼音码")).toString(), QStringLiteral("hpgz500ml"));

    // Row 0 is P1, the only product. Changing its name alone makes the pinyin code follow it on
    // the next submit.
    model.setData(model.index(0, model.fieldIndex(QStringLiteral("名称"))), QStringLiteral("绿茶"));
    QVERIFY(model.submitAll());
    QCOMPARE(productValue(temp.db(), QStringLiteral("P1"), QStringLiteral("拼音码")).toString(), QStringLiteral("lc"));
}

void TestProducts::searchOverSevenColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    // Each of these seven rows holds 12 in a different searched column: code, name, category,
    // spec, unit, pinyin code and 五笔码. O and Q hold none.
    QTest::newRow("12 in every column")
        << QStringLiteral("12")
        << QStringList{QStringLiteral("X12"), QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("S"),
                       QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("W")};
    // Only P's pinyin code hpg12 holds hpg, so the name 红苹果 itself is not what matches.
    QTest::newRow("pinyin initials") << QStringLiteral("hpg") << QStringList{QStringLiteral("P")};
    // The apostrophe is matched as plain text and does not break the query.
    QTest::newRow("quote is text") << QStringLiteral("a'b") << QStringList{QStringLiteral("Q")};
    // The leading space is kept, and no value holds " 12".
    QTest::newRow("not trimmed") << QStringLiteral(" 12") << QStringList();
    // With no search text, all nine rows come back sorted by product code, not in 编号 order.
    QTest::newRow("empty lists all by code") << QString()
        << QStringList{QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("Q"),
                       QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("W"), QStringLiteral("X12")};
}

void TestProducts::searchOverSevenColumns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    // Inserted in 编号 order; the search lists by 编号.
    const char *rows[][8] = {
        {"X12", "甲", "", "", "", "", "", ""},   {"N", "乙12", "", "", "", "", "", ""},
        {"L", "丙", "类12", "", "", "", "", ""}, {"S", "丁", "", "型12", "", "", "", ""},
        {"U", "戊", "", "", "12个", "", "", ""}, {"P", "红苹果", "", "", "", "hpg12", "", ""},
        {"W", "己", "", "", "", "", "wb12", ""}, {"O", "其它", "", "", "", "", "", ""},
        {"Q", "a'b", "", "", "", "", "", ""},
    };
    for (const auto &r : rows) {
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 类别, 规格型号, 单位, 拼音码, 五笔码) "
                                     "VALUES (:a, :b, :c, :d, :e, :f, :g)"),
                  {{":a", QString::fromUtf8(r[0])}, {":b", QString::fromUtf8(r[1])}, {":c", QString::fromUtf8(r[2])},
                   {":d", QString::fromUtf8(r[3])}, {":e", QString::fromUtf8(r[4])}, {":f", QString::fromUtf8(r[5])},
                   {":g", QString::fromUtf8(r[6])}});
    }
    ProductTableModel model(db);
    // The search text must be set before select for it to apply.
    model.setSearchText(text);
    QVERIFY(model.select());
    QStringList found;
    for (int row = 0; row < model.rowCount(); ++row)
        found.append(model.record(row).value(QStringLiteral("商品编号")).toString());
    QCOMPARE(found, codes);
}

void TestProducts::saveIsOneTransaction()
{
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    // With OnManualSubmit, the supplier price row stays pending until savePending writes it.
    QSqlTableModel supplierPrices(nullptr, db);
    supplierPrices.setTable(QStringLiteral("gysdj"));
    supplierPrices.setEditStrategy(QSqlTableModel::OnManualSubmit);
    supplierPrices.select();
    supplierPrices.insertRow(0);
    supplierPrices.setData(supplierPrices.index(0, supplierPrices.fieldIndex(QStringLiteral("商品编号"))), QStringLiteral("P1"));
    ProductTableModel products(db);
    products.reload();
    products.insertRow(0);
    products.setData(products.index(0, products.fieldIndex(QStringLiteral("商品编号"))), QStringLiteral("P1"));
    products.setData(products.index(0, products.fieldIndex(QStringLiteral("名称"))), QStringLiteral("坏"));

    // Writing the product fails after the supplier price went in: both are undone.
    RefusedWrite::add(db, QStringLiteral("refuse"), QStringLiteral("sp"), QStringLiteral("INSERT"), QStringLiteral("NEW.名称 = '坏'"));
    try {
        Products::savePending(db, &supplierPrices, nullptr, &products);
        QFAIL("the save should fail");
    } catch (const CoreError &e) {
        QVERIFY(e.userMessage().startsWith(QStringLiteral("数据保存不成功！")));
    }
    // The supplier price row is gone as well, so both writes share one transaction.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM gysdj")).toInt(), 0);
    QCOMPARE(productCount(db), 0);
    // The failed save leaves the product edit pending, so the user can correct it and save again.
    QVERIFY(products.isDirty());

    RefusedWrite::remove(db, QStringLiteral("refuse"), QStringLiteral("sp"));
    products.setData(products.index(0, products.fieldIndex(QStringLiteral("名称"))), QStringLiteral("好"));
    // No supplier price model is passed this time, so only the product row is written.
    Products::savePending(db, nullptr, nullptr, &products);
    QCOMPARE(productCount(db), 1);
}

void TestProducts::deleteAll()
{
    TempDatabase temp;
    addProduct(temp.db(), QStringLiteral("A"), QStringLiteral("甲"));
    addProduct(temp.db(), QStringLiteral("B"), QStringLiteral("乙"));
    Products::deleteAll(temp.db());
    QCOMPARE(productCount(temp.db()), 0);
}

void TestProducts::costVisibility_data()
{
    // The before columns are the current shown states of the cost and special-cost columns. cost
    // and special are the expected results.
    QTest::addColumn<bool>("hidePrices");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("costBefore");
    QTest::addColumn<bool>("specialBefore");
    QTest::addColumn<bool>("cost");
    QTest::addColumn<bool>("special");
    // When prices are hidden, only 管理 keeps the cost column, whatever was shown before. Every
    // other right, including an unknown one, loses cost but shows special cost.
    QTest::newRow("hidden, 管理 sees both") << true << QStringLiteral("管理") << false << false << true << true;
    QTest::newRow("hidden, 财务 sees special only") << true << QStringLiteral("财务") << true << false << false << true;
    QTest::newRow("hidden, 操作 sees special only") << true << QStringLiteral("操作") << true << true << false << true;
    QTest::newRow("hidden, unknown right") << true << QStringLiteral("管理员") << true << true << false << true;
    // When prices are not hidden, both columns keep whatever they showed before.
    QTest::newRow("not hidden keeps shown") << false << QStringLiteral("操作") << true << true << true << true;
    QTest::newRow("not hidden keeps hidden") << false << QStringLiteral("管理") << false << false << false << false;
}

void TestProducts::costVisibility()
{
    QFETCH(bool, hidePrices);
    QFETCH(QString, right);
    QFETCH(bool, costBefore);
    QFETCH(bool, specialBefore);
    QFETCH(bool, cost);
    QFETCH(bool, special);
    const ProductColumns::CostVisibility result = ProductColumns::costVisibility(hidePrices, right, {costBefore, specialBefore});
    QCOMPARE(result.cost, cost);
    QCOMPARE(result.specialCost, special);
}

void TestProducts::priceLevelsFromInterfaceSettings()
{
    TempDatabase temp;
    // 售价1s gives level 1 a caption, while an empty 售价2s falls back to the field name. 售价3 = 0 and
    // a NULL 售价4 both hide their levels.
    Sql::exec(temp.db(), QStringLiteral("UPDATE setlm SET 售价1s = '零售价', 售价2s = '', 售价1 = 1, 售价2 = 1, 售价3 = 0, 售价4 = NULL"));
    const QList<ProductColumns::PriceLevel> levels = ProductColumns::priceLevels(temp.db());
    // There are ten levels, and the first maps to the field 售价, which has no digit, while the
    // later ones map to 售价2 and on.
    QCOMPARE(levels.size(), 10);
    QCOMPARE(levels.at(0).field, QStringLiteral("售价"));
    QCOMPARE(levels.at(0).caption, QStringLiteral("零售价"));
    QVERIFY(levels.at(0).visible);
    QCOMPARE(levels.at(1).field, QStringLiteral("售价2"));
    QCOMPARE(levels.at(1).caption, QStringLiteral("售价2"));
    QVERIFY(levels.at(1).visible);
    QVERIFY(!levels.at(2).visible);
    QVERIFY(!levels.at(3).visible);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProducts)
#include "tst_products.moc"
