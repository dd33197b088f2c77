/*
 * Tests SheetFileReader::readBlocking on xls, xlsx and csv files. Some are fixtures under the
 * directory in QINGHE_TEST_DATA, and others are built in temporary directories. The tests cover
 * typed cells, stored formula results and error cells, picking a sheet by name, format detection
 * by content, CSV text encodings, truncated and noisy files, a reader helper that dies, and size
 * limits. Failures arrive as SheetError exceptions. failureOf turns each one into its Kind so
 * data-driven rows can compare kinds. numberText checks the text SheetCell::formatNumber gives for
 * numbers.
 */
#include "core/io/SheetError.h"
#include "core/io/SheetFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // Fixtures sit under "sheets" in the directory named by QINGHE_TEST_DATA.
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

// Copies a file under a new name, cut to keepBytes when that is 0 or more. An unreadable source
// gives an empty path, and write failures are not checked.
QString copyAs(const QTemporaryDir &dir, const QString &source, const QString &name, qint64 keepBytes = -1)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = in.readAll();
    if (keepBytes >= 0)
        data.truncate(keepBytes);
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(data);
    return path;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(data);
    return path;
}

// Catches only SheetError and returns its kind. A read that throws nothing gives Kind(-1), which
// none of the tests expects, so an expected failure that doesn't happen fails the comparison.
SheetError::Kind failureOf(const QString &path, const QString &sheet, const SheetLimits &limits = {})
{
    try {
        SheetFileReader::readBlocking(path, sheet, limits);
    } catch (const SheetError &e) {
        return e.kind();
    }
    return SheetError::Kind(-1);
}

} // namespace

class TestSheetReading : public QObject
{
    Q_OBJECT

private slots:
    void typedCells_data();
    void typedCells();
    void formulaResults_data();
    void formulaResults();
    void sheetNamedLikeTheFile_data();
    void sheetNamedLikeTheFile();
    void formatByContentNotName();
    void csvEncodings_data();
    void csvEncodings();
    void brokenFilesEndInErrors_data();
    void brokenFilesEndInErrors();
    void crashingHelperIsAnError();
    void limits();
    void numberText_data();
    void numberText();
};

void TestSheetReading::typedCells_data()
{
    QTest::addColumn<QString>("file");
    // Runs the same checks on the xls and xlsx fixtures with the same content.
    QTest::newRow("xls") << QStringLiteral("类型.xls");
    QTest::newRow("xlsx") << QStringLiteral("类型.xlsx");
}

void TestSheetReading::typedCells()
{
    QFETCH(QString, file);
    // sheetNameForFile gives the base name, so this file asks for sheet "类型".
    const SheetTable table = SheetFileReader::readBlocking(fixture(file), SheetFileReader::sheetNameForFile(file));
    QCOMPARE(table.sheetName, QStringLiteral("类型"));
    // dataRowCount counts rows below the title row, including the blank one.
    QCOMPARE(table.dataRowCount(), 4); // the empty row in the middle stays a row
    const int text = table.columnOf(QStringLiteral("文本"));
    // The lookup written with surrounding spaces still finds the number column.
    const int number = table.columnOf(QStringLiteral(" 数字 "));
    const int date = table.columnOf(QStringLiteral("日期"));
    const int code = table.columnOf(QStringLiteral("代码"));
    const int time = table.columnOf(QStringLiteral("时间"));
    QVERIFY(text >= 0 && number >= 0 && date >= 0 && code >= 0 && time >= 0);

    QCOMPARE(table.cell(0, text).toText(), QStringLiteral("你好"));
    QCOMPARE(table.cell(0, number).type(), SheetCell::Type::Number);
    QCOMPARE(table.cell(0, number).numberValue(), 12.5);
    QCOMPARE(table.cell(0, date).type(), SheetCell::Type::Date);
    QCOMPARE(table.cell(0, date).toText(), QStringLiteral("2024-05-06"));
    // A numeric code stays a Number, yet its text has all 13 digits with no exponent or decimal
    // point.
    QCOMPARE(table.cell(0, code).type(), SheetCell::Type::Number);
    QCOMPARE(table.cell(0, code).toText(), QStringLiteral("6901234567890"));
    QCOMPARE(table.cell(0, time).type(), SheetCell::Type::DateTime);
    QCOMPARE(table.cell(0, time).toText(), QStringLiteral("2024-05-06 13:45:00"));

    QCOMPARE(table.cell(1, text).type(), SheetCell::Type::Text);
    // The value stored as text keeps its leading zeros.
    QCOMPARE(table.cell(1, text).toText(), QStringLiteral("0012"));
    QCOMPARE(table.cell(1, number).toText(), QStringLiteral("-3"));
    QCOMPARE(table.cell(1, date).toText(), QStringLiteral("2023-12-31")); // shown as 2023年12月31日
    QCOMPARE(table.cell(1, code).toText(), QStringLiteral("12345678901234"));
    QVERIFY(table.cell(1, time).isEmpty());

    // rows.at(3) includes the title row, so it is data row 2. table.cell(3, …) below counts data
    // rows from 0 and reads the row after the blank.
    QVERIFY(isEmptyRow(table.rows.at(3)));
    QCOMPARE(table.cell(3, text).toText(), QStringLiteral("空行之后"));
    QCOMPARE(table.cell(3, number).toText(), QStringLiteral("0.1"));
    QCOMPARE(table.cell(3, code).toText(), QStringLiteral("X-1"));
}

void TestSheetReading::formulaResults_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("公式.xls");
    QTest::newRow("xlsx") << QStringLiteral("公式.xlsx");
}

// Each formula cell gives the result the spreadsheet program stored with it.
void TestSheetReading::formulaResults()
{
    QFETCH(QString, file);
    const SheetTable table = SheetFileReader::readBlocking(fixture(file), SheetFileReader::sheetNameForFile(file));
    QCOMPARE(table.dataRowCount(), 3);
    // Looks up the column by its UTF-8 title on every call.
    auto at = [&](int row, const char *title) { return table.cell(row, table.columnOf(QString::fromUtf8(title))); };

    QCOMPARE(at(0, "产品名称").type(), SheetCell::Type::Text);
    QCOMPARE(at(0, "产品名称").toText(), QStringLiteral("苹果汁"));
    QVERIFY(at(0, "规格型号").isEmpty()); // the formula gives an empty text
    QCOMPARE(at(0, "特价进价").type(), SheetCell::Type::Number);
    // The expected value is computed as 2 * 0.95, so the double matches the formula result
    // exactly.
    QCOMPARE(at(0, "特价进价").numberValue(), 2 * 0.95);
    QCOMPARE(at(0, "售价2").numberValue(), 9.0);
    QCOMPARE(at(1, "售价2").numberValue(), 13.5);
    QCOMPARE(at(2, "售价2").numberValue(), 3.33 * 0.9);
    QCOMPARE(at(0, "售价3").numberValue(), 8.5);
    QCOMPARE(at(0, "库存").numberValue(), 15.0);
    QCOMPARE(at(0, "更新日期").type(), SheetCell::Type::Date);
    QCOMPARE(at(0, "更新日期").toText(), QStringLiteral("2024-05-07"));
    QCOMPARE(at(0, "说明").toText(), QString(5000, QChar(0x957F))); // 长 × 5000: longer than one record
    QCOMPARE(at(1, "说明").toText(), QStringLiteral("绿茶（250g）"));
    // Boolean results read back as the text TRUE or FALSE.
    QCOMPARE(at(0, "有货").toText(), QStringLiteral("TRUE"));
    QCOMPARE(at(1, "有货").toText(), QStringLiteral("FALSE"));

    // Error results have no value: they arrive as unreadable cells, named as the file names them.
    QVERIFY(at(0, "核对").isUnreadable());
    QCOMPARE(at(0, "核对").toText(), QStringLiteral("#DIV/0!"));
    QCOMPARE(at(1, "核对").toText(), QStringLiteral("#N/A"));
    double number = 0;
    QVERIFY(!at(0, "核对").toNumber(&number));
    // unreadableCells lists, for the given columns only, each error cell as title, cell address
    // and error text. The 售价2 column adds nothing, and U2 is the first data row since row 1 holds
    // titles.
    QCOMPARE(table.unreadableCells({table.columnOf(QStringLiteral("核对")), table.columnOf(QStringLiteral("售价2"))}),
             (QStringList{QStringLiteral("核对 U2（#DIV/0!）"), QStringLiteral("核对 U3（#N/A）")}));
    QVERIFY(table.unreadableCells({table.columnOf(QStringLiteral("售价2"))}).isEmpty());
}

void TestSheetReading::sheetNamedLikeTheFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("expectedSheet"); // empty: the sheet is missing
    for (const QString ext : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
        // Four cases: a named sheet that is not first, an empty name that takes the first sheet, a
        // name matched regardless of case, and a name with no such sheet, which must end in
        // SheetMissing.
        QTest::addRow("%s named second sheet", qPrintable(ext)) << QStringLiteral("产品.") + ext << QStringLiteral("产品") << QStringLiteral("产品");
        QTest::addRow("%s first sheet", qPrintable(ext)) << QStringLiteral("产品.") + ext << QString() << QStringLiteral("说明");
        QTest::addRow("%s other case", qPrintable(ext)) << QStringLiteral("错表名.") + ext << QStringLiteral("SHEET1") << QStringLiteral("Sheet1");
        QTest::addRow("%s wrong name", qPrintable(ext)) << QStringLiteral("错表名.") + ext << QStringLiteral("错表名") << QString();
    }
}

void TestSheetReading::sheetNamedLikeTheFile()
{
    QFETCH(QString, file);
    QFETCH(QString, wanted);
    QFETCH(QString, expectedSheet);
    if (expectedSheet.isEmpty()) {
        QCOMPARE(failureOf(fixture(file), wanted), SheetError::Kind::SheetMissing);
        return;
    }
    const SheetTable table = SheetFileReader::readBlocking(fixture(file), wanted);
    QCOMPARE(table.sheetName, expectedSheet);
    QVERIFY(table.dataRowCount() >= 1);
}

void TestSheetReading::formatByContentNotName()
{
    QTemporaryDir dir;
    const QString xlsxNamedCsv = copyAs(dir, fixture(QStringLiteral("产品.xlsx")), QStringLiteral("产品.csv"));
    // One file is xlsx content under a .csv name and the other xls content under an .xlsx name.
    // Both must read as their real format.
    const QString xlsNamedXlsx = copyAs(dir, fixture(QStringLiteral("产品.xls")), QStringLiteral("产品.xlsx"));
    for (const QString &path : {xlsxNamedCsv, xlsNamedXlsx}) {
        const SheetTable table = SheetFileReader::readBlocking(path, SheetFileReader::sheetNameForFile(path));
        QCOMPARE(table.sheetName, QStringLiteral("产品"));
        QCOMPARE(table.cell(0, table.columnOf(QStringLiteral("产品编号"))).toText(), QStringLiteral("6901234567890"));
    }
}

void TestSheetReading::csvEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Lines end in CRLF, and the code column must stay the full 13-digit text.
    const QString text = QStringLiteral("产品编号,产品名称\r\n6901234567890,红苹果汁\r\n");
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // 产品编号,产品名称 / …,红苹果汁 in GBK, as Chinese Windows saves a CSV.
    QTest::newRow("gbk") << QByteArray("\xB2\xFA\xC6\xB7\xB1\xE0\xBA\xC5,\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6\r\n"
                                       "6901234567890,\xBA\xEC\xC6\xBB\xB9\xFB\xD6\xAD\r\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // UTF-16LE with a byte order mark, and with tabs where the other rows use commas.
    QTest::newRow("utf-16 bom tab") << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(QString(text).replace(u',', u'\t')));
}

void TestSheetReading::csvEncodings()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("产品.csv"), bytes);
    // For CSV the requested sheet name is ignored, and the table takes the file's base name.
    const SheetTable table = SheetFileReader::readBlocking(path, QStringLiteral("其它名字也读第一张"));
    QCOMPARE(table.sheetName, QStringLiteral("产品"));
    QCOMPARE(table.dataRowCount(), 1);
    QCOMPARE(table.cell(0, table.columnOf(QStringLiteral("产品名称"))).toText(), QStringLiteral("红苹果汁"));
    QCOMPARE(table.cell(0, table.columnOf(QStringLiteral("产品编号"))).toText(), QStringLiteral("6901234567890"));
}

void TestSheetReading::brokenFilesEndInErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<qint64>("keepBytes");
    QTest::addColumn<QByteArray>("bytes");
    // Truncated fixtures and valid-looking headers followed by filler bytes.
    QTest::newRow("truncated xls") << QStringLiteral("产品.xls") << qint64(1500) << QByteArray();
    QTest::newRow("truncated xlsx") << QStringLiteral("产品.xlsx") << qint64(2000) << QByteArray();
    QTest::newRow("ole header then noise") << QString() << qint64(-1) << (QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(4096, '\x7F'));
    QTest::newRow("zip header then noise") << QString() << qint64(-1) << (QByteArray("PK\x03\x04") + QByteArray(300, '\x01'));
}

void TestSheetReading::brokenFilesEndInErrors()
{
    QFETCH(QString, source);
    QFETCH(qint64, keepBytes);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // Every case is saved as 产品.xls whatever it holds, so only content decides how it is read.
    const QString path = source.isEmpty() ? writeFile(dir, QStringLiteral("产品.xls"), bytes)
                                          : copyAs(dir, fixture(source), QStringLiteral("产品.xls"), keepBytes);
    const SheetError::Kind kind = failureOf(path, QStringLiteral("产品"));
    // Any of three kinds counts as a clean failure. On a mismatch, the actual kind number is
    // printed.
    QVERIFY2(kind == SheetError::Kind::Unreadable || kind == SheetError::Kind::Crashed
                 || kind == SheetError::Kind::SheetMissing,
             qPrintable(QString::number(int(kind))));
}

void TestSheetReading::crashingHelperIsAnError()
{
    QTemporaryDir dir;
    // A stand-in helper that writes half a frame and dies as a broken parser would.
    const QString script = writeFile(dir, QStringLiteral("crash.sh"), "#!/bin/sh\nprintf 'T\\000\\000'\nkill -SEGV $$\n");
    // The script needs execute permission to run as the helper program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QINGHE_SHEETREADER names the helper the reader runs. It is unset before QCOMPARE so that a
    // failed comparison, which returns at once, cannot leave it set for later tests.
    qputenv("QINGHE_SHEETREADER", script.toLocal8Bit());
    const SheetError::Kind kind = failureOf(fixture(QStringLiteral("产品.xls")), QStringLiteral("产品"));
    qunsetenv("QINGHE_SHEETREADER");
    QCOMPARE(kind, SheetError::Kind::Crashed);
}

void TestSheetReading::limits()
{
    SheetLimits fewRows;
    // Both formats report TooLarge once the product fixture has more rows than maxRows allows.
    fewRows.maxRows = 2;
    QCOMPARE(failureOf(fixture(QStringLiteral("产品.xlsx")), QStringLiteral("产品"), fewRows), SheetError::Kind::TooLarge);
    QCOMPARE(failureOf(fixture(QStringLiteral("产品.xls")), QStringLiteral("产品"), fewRows), SheetError::Kind::TooLarge);
    SheetLimits tiny;
    // The 100-byte cap rejects the fixture by size.
    tiny.maxFileBytes = 100;
    QCOMPARE(failureOf(fixture(QStringLiteral("产品.xls")), QStringLiteral("产品"), tiny), SheetError::Kind::TooLarge);
    // A path that doesn't exist counts as Unreadable.
    QCOMPARE(failureOf(QStringLiteral("/nonexistent/产品.xls"), QStringLiteral("产品")), SheetError::Kind::Unreadable);
}

void TestSheetReading::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Numbers print in full fixed notation: 1e20 as 21 digits, 1.5e-7 as 0.00000015, whole values
    // with no decimal point.
    QTest::newRow("barcode") << 6901234567890.0 << QStringLiteral("6901234567890");
    QTest::newRow("integral") << 100.0 << QStringLiteral("100");
    QTest::newRow("fraction") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("negative") << -2.25 << QStringLiteral("-2.25");
    QTest::newRow("huge") << 1e20 << QStringLiteral("100000000000000000000");
    QTest::newRow("tiny") << 1.5e-7 << QStringLiteral("0.00000015");
}

void TestSheetReading::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(SheetCell::formatNumber(value), text);
}

QTEST_GUILESS_MAIN(TestSheetReading)
#include "tst_sheetreading.moc"
