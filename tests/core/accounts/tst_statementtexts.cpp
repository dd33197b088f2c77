/*
 * Pins the exact strings StatementTexts builds for printed statements and spreadsheet exports:
 * page headers, the two sign-off forms, the text after the list, and the cell layout for Excel and
 * WPS. Each check compares whole strings, so spacing, \r breaks and the &[Page] placeholders count
 * character for character.
 */
#include "core/accounts/StatementTexts.h"

#include <QtTest>

using namespace StatementTexts;

// Data-driven checks, one data function per string builder; no database is involved.
class TestStatementTexts : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void signOff_data();
    void signOff();
    void statementTextAfterPutsTheRemarkOnItsOwnLine_data();
    void statementTextAfterPutsTheRemarkOnItsOwnLine();
    void exportCells_data();
    void exportCells();
};

void TestStatementTexts::header_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // The customer is appended to the given prefix, and the dates show on the right only when both
    // are set.
    QTest::newRow("both dates and a customer")
        << "2024-03-01" << "2024-03-31" << "张三" << "\r\r客户名称:张三"
        << "\r\r日期 从：2024-03-01 到：2024-03-31  第&[Page]页 共&[Pages]页";
    // With no customer the left part is empty, prefix included.
    QTest::newRow("one date only: pages alone") << "2024-03-01" << "" << "" << "" << "\r\r第&[Page]页 共&[Pages]页";
    QTest::newRow("no date") << "" << "" << "李" << "\r\r客户名称:李" << "\r\r第&[Page]页 共&[Pages]页";
}

void TestStatementTexts::header()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, customer);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(headerLeft(QStringLiteral("\r\r客户名称:"), customer), left);
    QCOMPARE(headerRight(from, to), right);
    // Without a second argument the centre title is 对 账 单.
    QCOMPARE(headerCentre(QStringLiteral("青禾商贸")), QStringLiteral("青禾商贸\r对 账 单"));
    QCOMPARE(headerCentre(QStringLiteral("青禾商贸"), QStringLiteral("利润统计")), QStringLiteral("青禾商贸\r利润统计"));
}

void TestStatementTexts::signOff_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("formA");
    QTest::addColumn<QString>("formB");
    QTest::newRow("with remark")
        << "请于月底前付款"
        << "请于月底前付款\r\r制表: 王五                      审核:                    客户签章: "
        << "请于月底前付款\r\r制表人: 王五                                          审核人:                                         客户回签: ";
    // Without a remark, form A carries one more space between the name and 审核 than with one, so
    // the padding depends on the remark.
    QTest::newRow("without remark")
        << ""
        << "\r\r制表: 王五                       审核:                    客户签章: "
        << "\r\r制表人: 王五                                          审核人:                                         客户回签: ";
}

void TestStatementTexts::signOff()
{
    QFETCH(QString, remark);
    QFETCH(QString, formA);
    QFETCH(QString, formB);
    QCOMPARE(signOffA(remark, QStringLiteral("王五")), formA);
    QCOMPARE(signOffB(remark, QStringLiteral("王五")), formB);
}

void TestStatementTexts::statementTextAfterPutsTheRemarkOnItsOwnLine_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("expected");
    const QString totals = QStringLiteral("发货总额:￥1234.50 收款总额:￥200.00 欠款总额:￥1034.50");
    // The remark sits on its own line between the totals and the sign-off.
    QTest::newRow("remark") << "备注" << totals + "\r备注\r\r制表: 王五                      审核:                    客户签章: ";
    QTest::newRow("none") << "" << totals + "\r\r制表: 王五                       审核:                    客户签章: ";
}

void TestStatementTexts::statementTextAfterPutsTheRemarkOnItsOwnLine()
{
    QFETCH(QString, remark);
    QFETCH(QString, expected);
    // Delivered 1234.5 and received 200 give 1034.50 owed, each shown with two decimals.
    QCOMPARE(statementTextAfter({1234.5, 200}, remark, QStringLiteral("王五")), expected);
}

void TestStatementTexts::exportCells_data()
{
    QTest::addColumn<bool>("wps");
    QTest::newRow("excel") << false;
    QTest::newRow("wps") << true;
}

void TestStatementTexts::exportCells()
{
    QFETCH(bool, wps);
    StatementExport texts;
    texts.customer = QStringLiteral("张三");
    texts.fromDate = QStringLiteral("2024-03-01");
    texts.toDate = QStringLiteral("2024-03-31");
    texts.quantitySum = 7;
    texts.amountSum = 70.5;
    texts.totals = {100, 29.5};
    texts.remark = QStringLiteral("备注");
    texts.preparedBy = QStringLiteral("王五");
    // The same texts give different layouts depending on the wps flag.
    const SheetExportLayout layout = texts.layout(wps);

    QMap<std::pair<int, int>, QString> leading;
    for (const auto &cell : layout.leadingCells)
        leading.insert({cell.row, cell.column}, cell.text);
    QCOMPARE(leading.value({1, 3}), QStringLiteral("对账单(客户)"));
    QCOMPARE(leading.value({2, 1}), wps ? QStringLiteral("客户: 张三") : QStringLiteral("客户:张三"));
    // The date cell sits in column 6 for WPS and column 7 for Excel.
    QCOMPARE(leading.value({2, wps ? 6 : 7}), QStringLiteral("日期 从: 2024-03-01到: 2024-03-31"));
    QCOMPARE(layout.headerRow, 3);
    QCOMPARE(layout.firstDataRow, 4);
    // Excel strips blanks from titles; WPS instead writes nothing when the list is empty.
    QCOMPARE(layout.removeBlanksFromTitles, !wps);
    QCOMPARE(layout.nothingWhenEmpty, wps);

    QMap<std::pair<int, int>, QString> trailing;
    for (const auto &cell : layout.trailingCells)
        trailing.insert({cell.rowOffset, cell.column}, cell.text);
    // Owed is 100 − 29.5 = 70.50. Offset 4 holds no cell, leaving a blank row before the sign-off.
    QMap<std::pair<int, int>, QString> expected{
        {{1, 8}, QStringLiteral("合计  数量：7")},
        {{1, 11}, QStringLiteral("金额： ￥70.50")},
        {{2, 1}, QStringLiteral("发货总额:￥100.00 收款总额:￥29.50 欠款总额:￥70.50")},
        {{3, 1}, QStringLiteral("备注")},
    };
    // WPS puts the whole sign-off in one cell; Excel splits it into two cells, at columns 1 and 5.
    if (wps) {
        expected.insert({5, 1}, QStringLiteral("制表人: 王五                              审核人:                                  客户回签: "));
    } else {
        expected.insert({5, 1}, QStringLiteral("制表人: 王五"));
        expected.insert({5, 5}, QStringLiteral("审核人: "));
    }
    QCOMPARE(trailing, expected);
}

QTEST_GUILESS_MAIN(TestStatementTexts)
#include "tst_statementtexts.moc"
