/*
 * Tests the profit screen LrForm. Its lines come only from printed delivery notes, and each line's
 * profit is derived from quantity, sale price, discount percent and the purchase price kept in
 * 其它3. init writes two notes for two customers, one printed and one not, then sets purchase prices
 * and a discount on their lines. Each test builds a form and types into its filter boxes. It then
 * reads the lines model, the grid footer, print data or an exported file. The shown checks read
 * the model right after setting a box's text, so filtering follows each text change without
 * pressing a search button.
 */
#include "core/accounts/ResultListModel.h"
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/accounts/LrForm.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DateRangeBox.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/LookupFilter.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

class TestLrForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profitColumnAndFooter();
    void filtersAndShowAll();
    void aLongProfitSumShowsEveryDigit();
    void printAndExport_data();
    void printAndExport();

private:
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

void TestLrForm::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_temp = std::make_unique<TempDatabase>();
    m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
    m_context->setUser(1, QStringLiteral("张三"), QStringLiteral("管理"));
    using NoteFixture::Line;
    const QSqlDatabase db = m_temp->db();
    // Sets the company name that heads the print header and the 开单人 shown after 制表人.
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文名称 = '青禾商贸', 开单人 = '王会计'"));
    // N1 is printed and has three lines at price 10, with a 日期2 and a 送货车牌. N2 is unprinted and
    // has one line, so no test expects that line in a list.
    NoteFixture::note(db, QStringLiteral("N1"), QStringLiteral("甲公司"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 2, {}, {}, 10.0}, Line{QStringLiteral("P2"), 2, {}, {}, 10.0},
                       Line{QStringLiteral("P3"), 1, {}, {}, 10.0}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-05-02")}, {QStringLiteral("送货车牌"), QStringLiteral("粤A1")}});
    NoteFixture::note(db, QStringLiteral("N2"), QStringLiteral("乙公司"), QStringLiteral("未打印"),
                      {Line{QStringLiteral("P1"), 9, {}, {}, 10.0}}, {{QStringLiteral("日期2"), QStringLiteral("2024-05-03")}});
    // P1: 折扣 50, 进价 3 → 2 × (5 − 3) = 4; P2: no discount → 2 × (10 − 3) = 14; P3: no purchase price.
    Sql::exec(db, QStringLiteral("UPDATE shdsp SET 其它3 = 3, 折扣 = 50 WHERE 商品编号 = 'P1'"));
    Sql::exec(db, QStringLiteral("UPDATE shdsp SET 其它3 = 3 WHERE 商品编号 = 'P2'"));
}

void TestLrForm::cleanup()
{
    // The context is released before the TempDatabase whose connection it holds.
    m_context.reset();
    m_temp.reset();
}

void TestLrForm::profitColumnAndFooter()
{
    LrForm form(m_context.get());
    form.show();
    QCOMPARE(form.objectName(), QStringLiteral("lrform"));
    QCOMPARE(form.lines()->rowCount(), 0);
    // A partial name matches both customers, but only the printed note's lines are read.
    form.customer()->edit()->setText(QStringLiteral("公司"));
    QCOMPARE(form.lines()->rowCount(), 3); // the unprinted N2 is left out
    QCOMPARE(form.lines()->value(0, QStringLiteral("利润")).toDouble(), 4.0);
    QCOMPARE(form.lines()->value(1, QStringLiteral("利润")).toDouble(), 14.0);
    // P3 has no purchase price, so its profit is null rather than zero and adds nothing to the
    // sum: 4 + 14 = 18.
    QVERIFY(form.lines()->value(2, QStringLiteral("利润")).isNull());
    QCOMPARE(form.grid()->footerText(QStringLiteral("利润")), QStringLiteral("18.00"));
    // The quantity footer counts all three lines, 2 + 2 + 1 = 5, including P3's line whose profit
    // is null.
    QCOMPARE(form.grid()->footerText(QStringLiteral("数量")), QStringLiteral("5.00"));
    QCOMPARE(form.grid()->footerText(QStringLiteral("名称")), QStringLiteral("合计:"));
    // Titles differ from field names: 折扣 is shown with a percent sign and 日期2 as 日期.
    QCOMPARE(form.grid()->columnTitle(QStringLiteral("折扣")), QStringLiteral("折扣%"));
    QCOMPARE(form.grid()->columnTitle(QStringLiteral("日期2")), QStringLiteral("日期"));
}

void TestLrForm::filtersAndShowAll()
{
    LrForm form(m_context.get());
    form.show();
    // No note's plate contains 粤B (N1's is 粤A1), so the list empties.
    form.vehicle()->edit()->setText(QStringLiteral("粤B"));
    QCOMPARE(form.lines()->rowCount(), 0);
    // SpeedButton1 lists every line but leaves the boxes' text in place, unlike TjForm's
    // SpeedButton1, which clears them.
    form.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(form.lines()->rowCount(), 3); // every line, while the box keeps its text
    QCOMPARE(form.vehicle()->text(), QStringLiteral("粤B"));
    form.dates()->fromEdit()->setText(QStringLiteral("2024-05-03"));
    form.dates()->toEdit()->setText(QStringLiteral("2024-05-31"));
    // Typing both dates filters again. The range starts after N1's date, and N2 is unprinted, so
    // nothing is left.
    QCOMPARE(form.lines()->rowCount(), 0);
}

void TestLrForm::aLongProfitSumShowsEveryDigit()
{
    // P2: 100000 × (12345.67 − 3) = 1234267000, with P1's 4.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE shdsp SET 数量 = 100000, 售价 = 12345.67 WHERE 商品编号 = 'P2'"));
    LrForm form(m_context.get());
    form.show();
    DataGrid *grid = form.grid();
    // The width is read before any line loads, so it is the column width as designed.
    const int profit = grid->column(QStringLiteral("利润"));
    const int designWidth = grid->view()->columnWidth(profit);
    // Loading N1's lines must widen the profit column so that its footer fits.
    form.customer()->edit()->setText(QStringLiteral("甲"));
    const QString sum = grid->footerText(QStringLiteral("利润"));
    QCOMPARE(sum, QStringLiteral("1234267004.00"));
    // The footer writes in the grid's font, bold, 4 pixels in from either edge of its cell.
    QFont bold = grid->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(sum) + 8;
    // This guards the test itself: if the sum fit the designed width, the width check below would
    // prove nothing.
    QVERIFY2(needed > designWidth, "the sum must be wider than the column as designed");
    // After loading, the column is at least as wide as the bold sum plus the 8 pixels of padding.
    QVERIFY(grid->view()->columnWidth(profit) >= needed);
}

void TestLrForm::printAndExport_data()
{
    // Runs the print and export checks once through the dze button and once through dzw.
    QTest::addColumn<bool>("wps");
    QTest::newRow("excel") << false;
    QTest::newRow("wps") << true;
}

void TestLrForm::printAndExport()
{
    QFETCH(bool, wps);
    LrForm form(m_context.get());
    form.show();
    form.customer()->edit()->setText(QStringLiteral("甲"));
    GridPrintData printed;
    form.output()->setPreviewer([&](const GridPrintData &data) { printed = data; });
    form.printMenu()->actions().first()->trigger();
    // Header lines are joined with \r. The left and right headers start with two \r, which puts
    // their text on the third line, below the two-line centre.
    QCOMPARE(printed.headerCentre, QStringLiteral("青禾商贸\r利润统计"));
    QCOMPARE(printed.headerLeft, QStringLiteral("\r\r客户:甲"));
    QCOMPARE(printed.headerRight, QStringLiteral("\r\r第&[Page]页 共&[Pages]页"));
    QCOMPARE(printed.textAfter, QStringLiteral("\r制表人: 王会计"));

    MessageBoxCloser closer;
    form.findChild<QPushButton *>(wps ? QStringLiteral("dzw") : QStringLiteral("dze"))->click();
    // Zero-based indices: row 0 holds the title, row 1 the titles with 利润 in the thirteenth
    // column, and rows 2 to 4 N1's three lines.
    const SheetTable sheet = SheetFileReader::readBlocking(form.output()->lastExportPath(), QString(), SheetLimits(), true);
    QCOMPARE(sheet.rows.value(0).value(2).toText(), QStringLiteral("利润统计"));
    QCOMPARE(sheet.rows.value(1).value(0).toText(), QStringLiteral("日期"));
    QCOMPARE(sheet.rows.value(1).value(12).toText(), QStringLiteral("利润"));
    // The first line is P1, with profit 2 × (10 × 50% − 3) = 4.
    QCOMPARE(sheet.rows.value(2).value(12).numberValue(), 4.0);
    QCOMPARE(sheet.rows.size(), 5); // title, titles, three lines: no totals
    // Only the dzw export reports completion in a message box; the dze export shows none.
    QCOMPARE(closer.texts(), wps ? QStringList{QStringLiteral("资料已导出到WPS！")} : QStringList{});
}

QTEST_MAIN(TestLrForm)
#include "tst_lrform.moc"
