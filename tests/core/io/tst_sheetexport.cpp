/*
 * Tests that SheetExport::write turns a Qt item model into an xlsx file, in a plain list layout
 * and in a summary layout built from SummaryExportTexts, each in an Excel and a WPS flavour. Each
 * test reads the file back through SheetFileReader and checks cells by 1-based row and column.
 * productModel supplies rows that alternate between two fixed records, which give text codes, a
 * null price and whole and fractional numbers. The checks cover the count that write returns,
 * where -1 means nothing was written. They also cover column order and titles, cell types, the
 * summary's header, totals, remark and signature rows, and a progress callback that stops a long
 * export.
 */
#include "core/io/SheetExport.h"
#include "core/io/SheetFileReader.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the written workbook back with our own reader (through the helper), cells anchored at A1.
SheetTable readBack(const QString &path)
{
    // An empty sheet name makes the reader take the first sheet, and default limits apply.
    return SheetFileReader::readBlocking(path, QString(), SheetLimits(), true);
}

// Uses 1-based row and column like a spreadsheet address. Any position past the table or past the
// row's length gives a default SheetCell rather than failing, so at(table, 1, 4) on a three-column
// title row gives an empty cell.
SheetCell at(const SheetTable &table, int row, int column)
{
    if (row < 1 || row > table.rows.size())
        return {};
    const SheetRow &r = table.rows.at(row - 1);
    return column >= 1 && column <= r.size() ? r.at(column - 1) : SheetCell();
}

QStandardItemModel *productModel(QObject *parent, int rows)
{
    // The model has four columns and is parented to the test object. Each test still deletes it
    // itself, which also removes it from the parent.
    auto *model = new QStandardItemModel(0, 4, parent);
    // The first record holds a code with leading zeros, a price and a whole quantity. The second
    // holds a 13-digit code, a null price and a fractional quantity, so the export has to keep
    // text, number and empty apart.
    const QList<QVariantList> data = {
        {QStringLiteral("001"), QStringLiteral("红苹果汁"), 3.5, 12},
        {QStringLiteral("6901234567890"), QStringLiteral("绿茶"), QVariant(), 0.5},
    };
    // Row r copies record r % 2, so 1200 rows give 600 of each record.
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> items;
        for (const QVariant &value : data.at(r % data.size())) {
            auto *item = new QStandardItem;
            // The value goes in with its QVariant type, which the export is checked to carry over
            // as a number or a text cell.
            item->setData(value, Qt::EditRole);
            items.append(item);
        }
        model->appendRow(items);
    }
    return model;
}

} // namespace

class TestSheetExport : public QObject
{
    Q_OBJECT

private slots:
    void plainListKeepsTypesAndOrder_data();
    void plainListKeepsTypesAndOrder();
    void emptyWpsListWritesNothing();
    void summaryCells();
    void emptySummaryHasNoTitlesButTotals();
    void progressCanStop();
};

// The model title "售价 1" should come back without its space from the Excel layout and unchanged
// from the WPS layout.
void TestSheetExport::plainListKeepsTypesAndOrder_data()
{
    QTest::addColumn<bool>("wps");
    QTest::addColumn<QString>("firstTitle");
    QTest::newRow("excel") << false << QStringLiteral("售价1");
    QTest::newRow("wps") << true << QStringLiteral("售价 1");
}

void TestSheetExport::plainListKeepsTypesAndOrder()
{
    QFETCH(bool, wps);
    QFETCH(QString, firstTitle);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("产品.xlsx"));
    QStandardItemModel *model = productModel(this, 2);
    // Display order differs from model order, and column 3 is hidden.
    const QList<SheetExport::Column> columns = {{2, QStringLiteral("售价 1")}, {0, QStringLiteral("产品编号")}, {1, QStringLiteral("产品名称")}};
    // write returns the number of data rows written, here both model rows.
    QCOMPARE(SheetExport::write(path, SheetExportLayout::plainList(wps), model, columns), 2);

    const SheetTable table = readBack(path);
    // The count is one title row plus two data rows.
    QCOMPARE(table.rows.size(), 3);
    QCOMPARE(at(table, 1, 1).toText(), firstTitle);
    QCOMPARE(at(table, 1, 2).toText(), QStringLiteral("产品编号"));
    // Model column 3 is not listed, so the title row ends after three cells.
    QCOMPARE(at(table, 1, 4).type(), SheetCell::Type::Empty);
    QCOMPARE(at(table, 2, 1).type(), SheetCell::Type::Number);
    QCOMPARE(at(table, 2, 1).numberValue(), 3.5);
    QCOMPARE(at(table, 2, 2).type(), SheetCell::Type::Text);
    // The code "001" must stay text and keep its leading zeros rather than become the number 1.
    QCOMPARE(at(table, 2, 2).toText(), QStringLiteral("001"));
    QCOMPARE(at(table, 3, 2).type(), SheetCell::Type::Text);
    // A 13-digit code stored as text stays a text cell and does not turn into a number.
    QCOMPARE(at(table, 3, 2).toText(), QStringLiteral("6901234567890"));
    QVERIFY(at(table, 3, 1).isEmpty()); // a null price stays an empty cell
    // Display column 3 takes model column 1, and row 3 is the second record.
    QCOMPARE(at(table, 3, 3).toText(), QStringLiteral("绿茶"));
    delete model;
}

void TestSheetExport::emptyWpsListWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("空.xlsx"));
    QStandardItemModel *model = productModel(this, 0);
    // An empty WPS list writes no file and returns -1. The Excel list still writes its title row
    // and returns 0.
    QCOMPARE(SheetExport::write(path, SheetExportLayout::plainList(true), model, {{0, QStringLiteral("产品编号")}}), -1);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(SheetExport::write(path, SheetExportLayout::plainList(false), model, {{0, QStringLiteral("产品编号")}}), 0);
    QCOMPARE(at(readBack(path), 1, 1).toText(), QStringLiteral("产品编号"));
    delete model;
}

void TestSheetExport::summaryCells()
{
    QTemporaryDir dir;
    QStandardItemModel *model = productModel(this, 2);
    SummaryExportTexts texts;
    texts.title = QStringLiteral("对账单(客户)");
    texts.filterLabel = QStringLiteral("客户:");
    texts.filterValue = QStringLiteral("张三");
    texts.fromDate = QStringLiteral("2024-01-01");
    texts.toDate = QStringLiteral("2024-01-31");
    texts.quantitySum = 12.5;
    texts.amountSum = 1234.56;
    texts.remark = QStringLiteral("请核对");
    texts.preparedBy = QStringLiteral("李四");
    // This text goes in verbatim between the prepared-by part and the client sign-off, as the row
    // 11 check shows.
    texts.signatureMiddle = QStringLiteral(" ;   审核人:   ");
    // The titles carry a trailing space and an inner space. Excel drops both ("合计|数量", "名称"),
    // while WPS keeps the inner one ("名 称").
    const QList<SheetExport::Column> columns = {{0, QStringLiteral("合计|数量 ")}, {1, QStringLiteral("名 称")}};

    const QString excelPath = dir.filePath(QStringLiteral("excel.xlsx"));
    // In the Excel layout, row 1 column 3 holds the title, row 2 the filter and the date range,
    // and row 3 the column titles. Data follows in rows 4–5, then totals in row 7, the remark in
    // row 9 and signatures in row 11.
    QCOMPARE(SheetExport::write(excelPath, texts.layout(false), model, columns), 2);
    const SheetTable excel = readBack(excelPath);
    QCOMPARE(at(excel, 1, 3).toText(), texts.title);
    QCOMPARE(at(excel, 2, 1).toText(), QStringLiteral("客户:张三"));
    QCOMPARE(at(excel, 2, 7).toText(), QStringLiteral("日期 从: 2024-01-01到: 2024-01-31"));
    QCOMPARE(at(excel, 3, 1).toText(), QStringLiteral("合计|数量"));
    QCOMPARE(at(excel, 3, 2).toText(), QStringLiteral("名称"));
    QCOMPARE(at(excel, 4, 1).toText(), QStringLiteral("001"));
    QCOMPARE(at(excel, 5, 2).toText(), QStringLiteral("绿茶"));
    // The quantity sum is printed as 12.5, and the amount gets a currency sign and two decimals.
    QCOMPARE(at(excel, 7, 2).toText(), QStringLiteral("合计  数量：12.5"));
    QCOMPARE(at(excel, 7, 4).toText(), QStringLiteral("金额： ￥1234.56"));
    QCOMPARE(at(excel, 9, 1).toText(), QStringLiteral("请核对"));
    QCOMPARE(at(excel, 11, 1).toText(), QStringLiteral("制表人: 李四 ;   审核人:   客户回签: "));
    QCOMPARE(excel.rows.size(), 11);

    const QString wpsPath = dir.filePath(QStringLiteral("wps.xlsx"));
    QCOMPARE(SheetExport::write(wpsPath, texts.layout(true), model, columns), 2);
    const SheetTable wps = readBack(wpsPath);
    // WPS puts a space after the filter label and moves the date range from column 7 to column 6.
    QCOMPARE(at(wps, 2, 1).toText(), QStringLiteral("客户: 张三"));
    QCOMPARE(at(wps, 2, 6).toText(), QStringLiteral("日期 从: 2024-01-01到: 2024-01-31"));
    QVERIFY(at(wps, 2, 7).isEmpty());
    QCOMPARE(at(wps, 3, 2).toText(), QStringLiteral("名 称"));
    delete model;
}

void TestSheetExport::emptySummaryHasNoTitlesButTotals()
{
    QTemporaryDir dir;
    QStandardItemModel *model = productModel(this, 0);
    SummaryExportTexts texts;
    texts.title = QStringLiteral("对账汇总表(车牌)");
    texts.remark = QStringLiteral("备注");
    texts.preparedBy = QStringLiteral("王五");
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    QCOMPARE(SheetExport::write(path, texts.layout(false), model, {{0, QStringLiteral("车牌")}}), 0);
    const SheetTable table = readBack(path);
    QCOMPARE(at(table, 1, 3).toText(), texts.title);
    // rows.at(2) is row 3 counted from 1, where column titles would stand.
    QVERIFY(isEmptyRow(table.rows.at(2))); // no column titles without rows
    // With no data rows, the totals move up to row 5, two rows earlier than with two data rows
    // (row 7). The remark and signature rows move with them.
    QCOMPARE(at(table, 5, 2).toText(), QStringLiteral("合计  数量：0"));
    QCOMPARE(at(table, 5, 4).toText(), QStringLiteral("金额： ￥0.00"));
    QCOMPARE(at(table, 7, 1).toText(), QStringLiteral("备注"));
    // With no signatureMiddle set, the prepared-by text runs straight into the client sign-off.
    QCOMPARE(at(table, 9, 1).toText(), QStringLiteral("制表人: 王五客户回签: "));
    // An empty WPS summary, like an empty WPS list, writes nothing and returns -1.
    QCOMPARE(SheetExport::write(dir.filePath(QStringLiteral("wps.xlsx")), texts.layout(true), model, {}), -1);
    // Sums of binary fractions carry their noise no further than the sum.
    texts.quantitySum = 0.1 + 0.2;
    // In doubles 0.1 + 0.2 is 0.30000000000000004 and 0.1 + 0.7 is 0.7999999999999999. The checks
    // below expect "0.3" and "0.80".
    texts.amountSum = 0.1 + 0.7;
    const QString noisy = dir.filePath(QStringLiteral("noisy.xlsx"));
    // The return value is not checked here. Only the printed sums matter.
    SheetExport::write(noisy, texts.layout(false), model, {{0, QStringLiteral("车牌")}});
    const SheetTable sums = readBack(noisy);
    QCOMPARE(at(sums, 5, 2).toText(), QStringLiteral("合计  数量：0.3"));
    QCOMPARE(at(sums, 5, 4).toText(), QStringLiteral("金额： ￥0.80"));
    delete model;
}

void TestSheetExport::progressCanStop()
{
    QTemporaryDir dir;
    QStandardItemModel *model = productModel(this, 1200);
    QList<int> seen;
    QList<int> totals;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    // The callback gets rows done and the row total. Returning false stops the export.
    SheetExport::write(path, SheetExportLayout::plainList(false), model, {{0, QStringLiteral("产品编号")}},
                       [&](int done, int total) {
                           seen.append(done);
                           totals.append(total);
                           // Returns true at done = 1 and false at done = 501, so the export stops
                           // at its second report.
                           return done < 501;
                       });
    // The reports come at the first row and again 500 rows later, each with the full total of
    // 1200.
    QCOMPARE(seen, (QList<int>{1, 501}));
    QCOMPARE(totals, (QList<int>{1200, 1200}));
    // After stopping, the file still reads back but holds fewer rows than the model.
    QVERIFY(readBack(path).rows.size() < 1200);
    delete model;
}

QTEST_GUILESS_MAIN(TestSheetExport)
#include "tst_sheetexport.moc"
