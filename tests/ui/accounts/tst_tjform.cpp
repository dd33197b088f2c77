/*
 * Tests the customer statement screen TjForm. A chosen or typed customer and a full date range
 * select delivery-note lines, which drive the footer sums and account totals. It also covers the
 * box-clearing button, spreadsheet exports read back from disk, a saved column layout, custom and
 * template printing, and printing on a format's named printer. init sets a 财务 user, and fill
 * writes four notes for two customers whose names share a prefix: printed, void, signed-back and
 * later. Each test builds its own form, sets conditions through the filters and routes output to a
 * previewer, report hook or file chooser set on the form. It then checks the result with the at
 * and logLines helpers.
 */
#include "core/accounts/ResultListModel.h"
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/PreviewPrint.h"
#include "support/TempDatabase.h"
#include "ui/accounts/TjForm.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DateRangeBox.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/LookupFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Returns the 操作 column of wlog in id order, so last() is the latest action logged.
QStringList logLines(const QSqlDatabase &db)
{
    QStringList lines;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY id"));
    while (query.next())
        lines.append(query.value(0).toString());
    return lines;
}

// Reads a cell by 1-based row and column, as spreadsheets number them, and returns an empty
// SheetCell outside the table instead of failing. For example, at(t, 1, 3) is t.rows[0][2].
SheetCell at(const SheetTable &table, int row, int column)
{
    if (row < 1 || row > table.rows.size())
        return {};
    const SheetRow &r = table.rows.at(row - 1);
    return column >= 1 && column <= r.size() ? r.at(column - 1) : SheetCell();
}

// Triggers the print menu action whose text equals caption. QFAIL returns only from this helper,
// so a missing item is reported while the test body goes on.
void triggerPrint(TjForm *form, const QString &caption)
{
    for (QAction *action : form->printMenu()->actions()) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no print item ") + caption));
}

// Chooses a name from the look-up list as the clerk does: open the list, click the entry.
void choose(LookupFilter *filter, const QString &entry)
{
    // The list is reloaded before searching. findText gives -1 when the entry is absent, which
    // QVERIFY2 reports with the entry's text.
    filter->reload();
    const int index = filter->list()->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    filter->list()->setCurrentIndex(index);
    // Both the current index and the textActivated signal are set, as a click on the entry would
    // set them; callers then expect isPicked() to be true.
    emit filter->list()->textActivated(entry);
}

} // namespace

class TestTjForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyUntilAConditionThenLinesTotalsAndFooter();
    void partialNameCoversTheSameCustomersInLinesAndTotals();
    void showAllClearsTheBoxes();
    void exportCellsReadBackFromTheFile_data();
    void exportCellsReadBackFromTheFile();
    void exportedMoneySumIsToTheCent();
    void exportNeedsACondition();
    void layoutSavedByAnOutputComesBack();
    void exportAllFieldsAsksForTheFile();
    void customPrintHeaderAndSignOff();
    void templateStatementsFillTheirObjects_data();
    void templateStatementsFillTheirObjects();
    void statementPrintsOnItsFormatsPrinter();

private:
    void fill();
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

// 财务 is one of the two rights allowed to open this screen.
void TestTjForm::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_temp = std::make_unique<TempDatabase>();
    m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
    m_context->setUser(1, QStringLiteral("张三"), QStringLiteral("财务"));
    fill();
}

void TestTjForm::cleanup()
{
    m_context.reset();
    m_temp.reset();
}

// Writes the company details used by print headers and the template, one cust record, and four
// notes. S001 is printed, with 2 × 10 + 1 × 5.5 = 25.5 and 10 received. S002 is void. S003 is
// signed back, for a customer whose name extends the first's. S004 is printed, with 4 × 1 = 4, a
// month later.
void TestTjForm::fill()
{
    using NoteFixture::Line;
    const QSqlDatabase db = m_temp->db();
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文名称 = '青禾商贸', 开单人 = '王会计', 对账单备注 = '请核对后签回', "
                                 "公司地址 = '城东路1号', 公司电话 = '0755-1', 公司传真 = '0755-2'"));
    // Only the first customer has a cust record; its 联系电话 fills the template's dh object.
    Sql::exec(db, QStringLiteral("INSERT INTO cust (客户名称, 联系电话, 传真, 联系人) VALUES ('甲公司', '138', '139', '甲先生')"));
    NoteFixture::note(db, QStringLiteral("S001"), QStringLiteral("甲公司"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 2, {}, {}, 10.0}, Line{QStringLiteral("P2"), 1, {}, {}, 5.5}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-03-05")}, {QStringLiteral("本次收款"), 10.0}});
    NoteFixture::note(db, QStringLiteral("S002"), QStringLiteral("甲公司"), QStringLiteral("已作废"),
                      {Line{QStringLiteral("P1"), 50, {}, {}, 10.0}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-03-06")}, {QStringLiteral("本次收款"), 100.0}});
    NoteFixture::note(db, QStringLiteral("S003"), QStringLiteral("甲公司分厂"), QStringLiteral("已签回"),
                      {Line{QStringLiteral("P1"), 1, {}, {}, 10.0}}, {{QStringLiteral("日期2"), QStringLiteral("2024-03-07")}});
    NoteFixture::note(db, QStringLiteral("S004"), QStringLiteral("甲公司"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P3"), 4, {}, {}, 1.0}}, {{QStringLiteral("日期2"), QStringLiteral("2024-04-01")}});
}

void TestTjForm::emptyUntilAConditionThenLinesTotalsAndFooter()
{
    TjForm form(m_context.get());
    form.show();
    // No line is loaded until a condition is set.
    QCOMPARE(form.lines()->rowCount(), 0);
    // No sums under an empty list.
    QCOMPARE(form.grid()->footerText(QStringLiteral("数量")), QString());
    QCOMPARE(form.grid()->footerText(QStringLiteral("金额")), QString());
    // The fd editor starts 30 days before today, yet the range box's from text is empty, so no
    // date condition is in force.
    QCOMPARE(form.findChild<QDateEdit *>(QStringLiteral("fd"))->date(), QDate::currentDate().addDays(-30));
    QVERIFY(form.dates()->from().isEmpty());

    // Picking the customer is a condition by itself and loads its lines at once.
    choose(form.customer(), QStringLiteral("甲公司"));
    QVERIFY(form.customer()->isPicked());
    QCOMPARE(form.lines()->rowCount(), 3); // S001 twice and S004; the void S002 is not a line
    form.dates()->fromEdit()->setText(QStringLiteral("2024-03-01"));
    QCOMPARE(form.lines()->rowCount(), 3); // one date alone limits nothing
    form.dates()->toEdit()->setText(QStringLiteral("2024-03-31"));
    // With both dates set, S004 falls outside the range and S001's two lines stay.
    QCOMPARE(form.lines()->rowCount(), 2);
    // Amount 2 × 10 + 1 × 5.5 = 25.50; quantity 2 + 1 = 3.
    QCOMPARE(form.grid()->footerText(QStringLiteral("金额")), QStringLiteral("25.50"));
    QCOMPARE(form.grid()->footerText(QStringLiteral("数量")), QStringLiteral("3.00"));
    QCOMPARE(form.grid()->footerText(QStringLiteral("客户名称")), QStringLiteral("合计"));
    // Totals over all dates of the customer's notes that are not void.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("sktotals"))->text(),
             QStringLiteral("发货总额:￥29.50 收款总额:￥10.00 欠款总额:￥19.50"));
    // The code column is titled as code or barcode, and the separate 条码 column is hidden.
    QCOMPARE(form.grid()->columnTitle(QStringLiteral("商品编号")), QStringLiteral("产品编号/条码"));
    QVERIFY(!form.grid()->isColumnVisible(QStringLiteral("条码")));
}

void TestTjForm::partialNameCoversTheSameCustomersInLinesAndTotals()
{
    TjForm form(m_context.get());
    form.show();
    form.customer()->edit()->setText(QStringLiteral("甲公")); // typed, not chosen
    QVERIFY(!form.customer()->isPicked());
    // Typed text matches part of the name, so S003's customer is included: S001's two lines plus
    // one each from S003 and S004.
    QCOMPARE(form.lines()->rowCount(), 4);
    QCOMPARE(form.currentTotals().delivered, 39.5); // 甲公司 29.50 and 甲公司分厂 10.00
    // Only S001's 10 counts as received; S002's 100 is left out because that note is void.
    QCOMPARE(form.currentTotals().received, 10.0);
}

void TestTjForm::showAllClearsTheBoxes()
{
    TjForm form(m_context.get());
    form.show();
    // The second customer together with a product text narrows the list to S003's single line.
    choose(form.customer(), QStringLiteral("甲公司分厂"));
    form.product()->edit()->setText(QStringLiteral("P1名"));
    QCOMPARE(form.lines()->rowCount(), 1);
    // SpeedButton1 empties both filter boxes and lists all four non-void lines.
    form.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    QVERIFY(form.customer()->text().isEmpty());
    QVERIFY(form.product()->text().isEmpty());
    QCOMPARE(form.lines()->rowCount(), 4);
}

void TestTjForm::exportCellsReadBackFromTheFile_data()
{
    QTest::addColumn<bool>("wps");
    QTest::newRow("excel") << false;
    QTest::newRow("wps") << true;
}

void TestTjForm::exportCellsReadBackFromTheFile()
{
    QFETCH(bool, wps);
    TjForm form(m_context.get());
    form.show();
    choose(form.customer(), QStringLiteral("甲公司"));
    form.dates()->fromEdit()->setText(QStringLiteral("2024-03-01"));
    form.dates()->toEdit()->setText(QStringLiteral("2024-03-31"));
    form.grid()->setColumnVisible(QStringLiteral("业务员"), false); // a hidden column is not exported

    MessageBoxCloser closer;
    form.findChild<QPushButton *>(wps ? QStringLiteral("dzw") : QStringLiteral("dze"))->click();
    // Only the dzw export reports completion in a message box.
    QCOMPARE(closer.texts(), wps ? QStringList{QStringLiteral("资料已导出到WPS！")} : QStringList{});
    QCOMPARE(logLines(m_temp->db()).last(),
             wps ? QStringLiteral("送货对账-对账单(客户)-导出WPS") : QStringLiteral("送货对账-对账单(客户)-导出Excel"));
    // Reads the written file back through SheetFileReader with default limits.
    const SheetTable sheet = SheetFileReader::readBlocking(form.output()->lastExportPath(), QString(), SheetLimits(), true);
    QCOMPARE(at(sheet, 1, 3).toText(), QStringLiteral("对账单(客户)"));
    // The two exports lay out row 2 differently: a space follows the colon only in the dzw file,
    // and its date range sits in column 6 rather than 7.
    QCOMPARE(at(sheet, 2, 1).toText(), wps ? QStringLiteral("客户: 甲公司") : QStringLiteral("客户:甲公司"));
    QCOMPARE(at(sheet, 2, wps ? 6 : 7).toText(), QStringLiteral("日期 从: 2024-03-01到: 2024-03-31"));
    QCOMPARE(at(sheet, 3, 1).toText(), QStringLiteral("日期"));
    QCOMPARE(at(sheet, 3, 4).toText(), QStringLiteral("产品编号/条码"));
    QCOMPARE(at(sheet, 4, 1).toText(), QStringLiteral("2024-03-05"));
    // Dates and note numbers are written as text cells, not converted to dates or numbers.
    QCOMPARE(at(sheet, 4, 1).type(), SheetCell::Type::Text);
    QCOMPARE(at(sheet, 4, 2).toText(), QStringLiteral("S001"));
    QCOMPARE(at(sheet, 4, 2).type(), SheetCell::Type::Text);
    QCOMPARE(at(sheet, 5, 4).toText(), QStringLiteral("P2"));
    // Two data rows (4 and 5): the sums, the account totals, the remark and the signature below them.
    QCOMPARE(at(sheet, 7, 8).toText(), QStringLiteral("合计  数量：3"));
    // The amount sum sits in column 11, with ￥ and two decimals as in the footer.
    QCOMPARE(at(sheet, 7, 11).toText(), QStringLiteral("金额： ￥25.50"));
    // Account totals cover all the customer's non-void notes and ignore the date range: delivered
    // 25.5 + 4 = 29.50, received 10.00, owed 29.50 − 10.00 = 19.50.
    QCOMPARE(at(sheet, 8, 1).toText(), QStringLiteral("发货总额:￥29.50 收款总额:￥10.00 欠款总额:￥19.50"));
    QCOMPARE(at(sheet, 9, 1).toText(), QStringLiteral("请核对后签回"));
    // The dzw export puts the sign-off on one space-padded line in a single cell; the dze export
    // splits 制表人 and 审核人 into columns 1 and 5.
    if (wps) {
        QCOMPARE(at(sheet, 11, 1).toText(),
                 QStringLiteral("制表人: 王会计                              审核人:                                  客户回签: "));
    } else {
        QCOMPARE(at(sheet, 11, 1).toText(), QStringLiteral("制表人: 王会计"));
        QCOMPARE(at(sheet, 11, 5).toText(), QStringLiteral("审核人: "));
    }
}

void TestTjForm::exportedMoneySumIsToTheCent()
{
    // 0.10 + 0.70 adds up to 0.7999999999999999 in binary floating point.
    using NoteFixture::Line;
    // A new customer whose two lines of 0.1 and 0.7 do not add up to exactly 0.8 as doubles.
    NoteFixture::note(m_temp->db(), QStringLiteral("S005"), QStringLiteral("丙公司"), QStringLiteral("已打印"),
                      {Line{QStringLiteral("P1"), 1, {}, {}, 0.1}, Line{QStringLiteral("P2"), 1, {}, {}, 0.7}},
                      {{QStringLiteral("日期2"), QStringLiteral("2024-03-08")}});
    TjForm form(m_context.get());
    form.show();
    choose(form.customer(), QStringLiteral("丙公司"));
    QCOMPARE(form.lines()->rowCount(), 2);
    // The footer rounds the sum to the cent.
    QCOMPARE(form.grid()->footerText(QStringLiteral("金额")), QStringLiteral("0.80"));
    MessageBoxCloser closer;
    form.findChild<QPushButton *>(QStringLiteral("dze"))->click();
    const SheetTable sheet = SheetFileReader::readBlocking(form.output()->lastExportPath(), QString(), SheetLimits(), true);
    QCOMPARE(at(sheet, 7, 11).toText(), QStringLiteral("金额： ￥0.80")); // as the footer shows it
}

void TestTjForm::exportNeedsACondition()
{
    TjForm form(m_context.get());
    form.show();
    form.dates()->fromEdit()->setText(QStringLiteral("2024-03-01")); // one date is no condition
    MessageBoxCloser closer;
    form.findChild<QPushButton *>(QStringLiteral("dze"))->click();
    form.findChild<QPushButton *>(QStringLiteral("dzw"))->click();
    // Both export buttons refuse in the same way, with one message each, in click order.
    QCOMPARE(closer.texts(), (QStringList{QStringLiteral("请先选择条件查询。"), QStringLiteral("请先选择条件查询。")}));
    QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
    // On refusal, neither a file nor a log line is written.
    QVERIFY(form.output()->lastExportPath().isEmpty());
    QVERIFY(logLines(m_temp->db()).isEmpty());
}

void TestTjForm::layoutSavedByAnOutputComesBack()
{
    {
        // The first form lives in its own scope, so it is destroyed before the second one is
        // built.
        TjForm form(m_context.get());
        form.show();
        form.grid()->setColumnVisible(QStringLiteral("业务员"), false);
        form.output()->setPreviewer([](const GridPrintData &) {});
        // Printing through 自定义打印 stores the layout with 业务员 hidden; the empty previewer discards
        // the print data.
        triggerPrint(&form, QStringLiteral("自定义打印"));
    }
    TjForm again(m_context.get());
    // Before show() the new form still has the default layout; the stored layout is applied on
    // show().
    QVERIFY(again.grid()->isColumnVisible(QStringLiteral("业务员")));
    again.show();
    QVERIFY(!again.grid()->isColumnVisible(QStringLiteral("业务员")));
}

void TestTjForm::exportAllFieldsAsksForTheFile()
{
    TjForm form(m_context.get());
    form.show();
    choose(form.customer(), QStringLiteral("甲公司分厂"));
    QString suggested;
    // The chooser returns a path in the temporary folder, so no file dialog opens.
    const QString path = m_temp->folder() + QStringLiteral("/全部字段.xlsx");
    form.output()->setExportFileChooser([&](const QString &name) {
        suggested = name;
        return path;
    });
    MessageBoxCloser closer;
    form.findChild<QPushButton *>(QStringLiteral("dze2"))->click();
    // The chooser is offered 客户对账单.xlsx as the suggested name.
    QCOMPARE(suggested, QStringLiteral("客户对账单.xlsx"));
    QCOMPARE(closer.texts(), QStringList{QStringLiteral("数据已导出！")});
    const SheetTable sheet = SheetFileReader::readBlocking(path, QString(), SheetLimits(), true);
    // Every field, hidden ones too, titled by its field name.
    QCOMPARE(at(sheet, 1, 1).toText(), QStringLiteral("送货单号"));
    QCOMPARE(at(sheet, 1, 3).toText(), QStringLiteral("送货车牌"));
    QCOMPARE(at(sheet, 2, 1).toText(), QStringLiteral("S003"));
    // Only S003 belongs to the second customer: one title row and one data row, with no title,
    // totals or sign-off rows.
    QCOMPARE(sheet.rows.size(), 2);
}

void TestTjForm::customPrintHeaderAndSignOff()
{
    TjForm form(m_context.get());
    form.show();
    GridPrintData printed;
    form.output()->setPreviewer([&](const GridPrintData &data) { printed = data; });
    choose(form.customer(), QStringLiteral("甲公司"));
    form.dates()->fromEdit()->setText(QStringLiteral("2024-03-01"));
    form.dates()->toEdit()->setText(QStringLiteral("2024-03-31"));
    triggerPrint(&form, QStringLiteral("自定义打印"));
    // The centre header is the company name, then the spaced title on a second line, joined with
    // \r.
    QCOMPARE(printed.headerCentre, QStringLiteral("青禾商贸\r对 账 单"));
    QCOMPARE(printed.headerLeft, QStringLiteral("\r\r客户名称:甲公司"));
    // The right header joins the date range with the page counters, written as the &[Page] and
    // &[Pages] fields.
    QCOMPARE(printed.headerRight, QStringLiteral("\r\r日期 从：2024-03-01 到：2024-03-31  第&[Page]页 共&[Pages]页"));
    // Below the table come the account totals, the 对账单备注 remark, an empty line and the sign-off.
    QCOMPARE(printed.textAfter, QStringLiteral("发货总额:￥29.50 收款总额:￥10.00 欠款总额:￥19.50\r请核对后签回\r\r制表: 王会计"
                                               "                      审核:                    客户签章: "));
    QVERIFY(printed.landscape); // 横向打印 is ticked at start
    // Two rows: S001's lines within the date range.
    QCOMPARE(printed.rows.size(), 2);
    QCOMPARE(logLines(m_temp->db()).last(), QStringLiteral("送货对账-对账单(客户)-自定义打印"));
}

void TestTjForm::templateStatementsFillTheirObjects_data()
{
    // second picks 打印对账单2 over 打印对账单1; withCustomer says whether a customer is chosen in addition
    // to the dates.
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("withCustomer");
    QTest::newRow("statement 1, customer") << false << true;
    QTest::newRow("statement 2, customer") << true << true;
    QTest::newRow("statement 1, dates only") << false << false;
}

void TestTjForm::templateStatementsFillTheirObjects()
{
    QFETCH(bool, second);
    QFETCH(bool, withCustomer);
    TjForm form(m_context.get());
    form.show();
    std::optional<ReportDocument> printed;
    // The hook receives the filled ReportDocument instead of it being printed or previewed.
    form.setReportOutput([&](const ReportDocument &document) { printed = document; });
    if (withCustomer)
        choose(form.customer(), QStringLiteral("甲公司"));
    form.dates()->fromEdit()->setText(QStringLiteral("2024-03-01"));
    form.dates()->toEdit()->setText(QStringLiteral("2024-03-31"));
    triggerPrint(&form, second ? QStringLiteral("打印对账单2") : QStringLiteral("打印对账单1"));
    QVERIFY(printed);
    const auto text = [&](const char *name) {
        const ReportItem *item = printed->reportTemplate().findItem(QLatin1String(name));
        return item ? item->text : QStringLiteral("<none>");
    };
    QCOMPARE(text("gsmc"), QStringLiteral("青禾商贸"));
    // The address line joins the company's 公司地址, 公司电话 and 公司传真, with two spaces between the parts.
    QCOMPARE(text("dzdh"), QStringLiteral("地址:城东路1号  电话:0755-1  传真:0755-2"));
    // Without a customer, the customer name and phone objects stay empty.
    QCOMPARE(text("kfmc"), withCustomer ? QStringLiteral("甲公司") : QString());
    QCOMPARE(text("dh"), withCustomer ? QStringLiteral("138") : QString());
    // With a customer, the line data set holds S001's two lines; with dates only, S003's line is
    // added, making 3.
    QCOMPARE(printed->dataSets().value(QStringLiteral("dzdbdst")).rowCount(), withCustomer ? 2 : 3);
    const DataSet totals = printed->dataSets().value(QStringLiteral("skdbt"));
    // The first totals row shows 29.5 delivered in both cases; without a customer, a second totals
    // row appears.
    QCOMPARE(totals.value(0, QStringLiteral("发货金额")).toDouble(), withCustomer ? 29.5 : 29.5);
    QCOMPARE(totals.rowCount(), withCustomer ? 1 : 2);
    // Statement 1 logs as 打印对账单 without its number, while statement 2 logs with it.
    QCOMPARE(logLines(m_temp->db()).last(),
             second ? QStringLiteral("送货对账-对账单(客户)-打印对账单2") : QStringLiteral("送货对账-对账单(客户)-打印对账单"));
    // The template renders with the filled data.
    QVERIFY(!printed->render().isEmpty());
}

// The statement's preview prints on the printer its format names: one that is not installed is
// said before any print dialog opens.
void TestTjForm::statementPrintsOnItsFormatsPrinter()
{
    // The 客户对账单 format row must already exist in a new database. Its print settings get a printer
    // name and 2 copies before the form opens.
    const std::optional<ReportFormats::Row> format = ReportFormats::find(m_temp->db(), QStringLiteral("客户对账单"));
    QVERIFY(format);
    PrintSettings settings;
    settings.printer = QStringLiteral("激光打印机");
    settings.copies = 2;
    ReportFormats::setPrintSettings(m_temp->db(), format->id, settings);

    TjForm form(m_context.get());
    form.show();
    choose(form.customer(), QStringLiteral("甲公司"));
    MessageBoxCloser closer;
    // PreviewPrint::press runs the trigger and records whether the preview was shown and whether a
    // print dialog opened.
    const PreviewPrint printed = PreviewPrint::press([&form] { triggerPrint(&form, QStringLiteral("打印对账单1")); });
    QVERIFY(printed.previewShown);
    QVERIFY(!printed.dialogOpened);
    // The message must name the printer. On failure, every box text is shown, joined by |.
    QVERIFY2(closer.lastText().startsWith(QStringLiteral("找不到打印机“激光打印机”")), qPrintable(closer.texts().join(u'|')));
}

QTEST_MAIN(TestTjForm)
#include "tst_tjform.moc"
