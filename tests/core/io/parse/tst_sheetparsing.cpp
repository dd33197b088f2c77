#include "core/io/parse/CsvReader.h"
#include "core/io/parse/XlsxReader.h"

#include <QtTest>

// The parsers' own rules, run in-process; files go through the helper in tst_sheetreading.
class TestSheetParsing : public QObject
{
    Q_OBJECT

private slots:
    void csvQuoting();
    void dateFormatCodes_data();
    void dateFormatCodes();
};

void TestSheetParsing::csvQuoting()
{
    const SheetTable table = CsvReader::read(QByteArray("a,b,c\n\"x, y\",\"two\nlines\",\"say \"\"hi\"\"\"\n,,last"), {});
    QCOMPARE(table.dataRowCount(), 2);
    QCOMPARE(table.cell(0, 0).toText(), QStringLiteral("x, y"));
    QCOMPARE(table.cell(0, 1).toText(), QStringLiteral("two\nlines"));
    QCOMPARE(table.cell(0, 2).toText(), QStringLiteral("say \"hi\""));
    QVERIFY(table.cell(1, 0).isEmpty());
    QCOMPARE(table.cell(1, 2).toText(), QStringLiteral("last"));
}

void TestSheetParsing::dateFormatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");
    QTest::newRow("iso") << QStringLiteral("yyyy-mm-dd") << true;
    QTest::newRow("chinese") << QStringLiteral("[$-804]yyyy\"年\"m\"月\"d\"日\"") << true;
    QTest::newRow("time") << QStringLiteral("h:mm:ss") << true;
    QTest::newRow("elapsed") << QStringLiteral("[h]:mm") << true;
    QTest::newRow("general") << QStringLiteral("General") << false;
    QTest::newRow("money red") << QStringLiteral("#,##0.00;[Red]-#,##0.00") << false;
    QTest::newRow("quoted letters") << QStringLiteral("0.00\" days\"") << false;
    QTest::newRow("scientific") << QStringLiteral("0.00E+00") << false;
    QTest::newRow("escaped") << QStringLiteral("0\\d") << false;
}

void TestSheetParsing::dateFormatCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(XlsxReader::isDateFormatCode(code), isDate);
}

QTEST_GUILESS_MAIN(TestSheetParsing)
#include "tst_sheetparsing.moc"
