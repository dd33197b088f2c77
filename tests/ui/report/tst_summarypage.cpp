/*
 * Checks SummaryPage, the grouped and by-month summary screens built from a SummaryMember looked
 * up by form name, against a fixed set of delivery notes. init makes a fresh database and context
 * for each test, sets the seller's name, clerk and statement remark, and adds four notes over
 * three months; cleanup drops the context before the database it uses. Tests run a query with
 * SpeedButton1 or by filling the date and filter boxes, then read the grid's visible titles, rows
 * and footer, the print data kept by GridOutput, exported sheets read back through
 * SheetFileReader, and the wlog lines. The last test reaches the pages through MainWindow's menu
 * and tree under different user rights.
 */
#include "core/accounts/SummaryMembers.h"
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteStatus.h"
#include "core/io/SheetFileReader.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/report/ReportScreens.h"
#include "ui/report/SummaryGridModel.h"
#include "ui/report/SummaryPage.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridOutput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtTest>

namespace {

// One-based lookup into a SheetTable: at(t, 1, 3) reads t.rows[0][2]. A row or column outside the
// table gives an empty SheetCell instead of failing, so a missing cell shows up as a text
// mismatch.
SheetCell at(const SheetTable &table, int row, int column)
{
    if (row < 1 || row > table.rows.size())
        return {};
    const SheetRow &r = table.rows.at(row - 1);
    return column >= 1 && column <= r.size() ? r.at(column - 1) : SheetCell();
}

// The 操作 column of wlog in insertion order, so last() is the most recent action.
QStringList logLines(const QSqlDatabase &db)
{
    QStringList lines;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY id"));
    while (query.next())
        lines.append(query.value(0).toString());
    return lines;
}

// Header texts of the columns the view does not hide, taken in model column order; the expected
// title lists in the tests are compared against this.
QStringList titles(DataGrid *grid)
{
    QStringList list;
    QAbstractItemModel *model = grid->view()->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid->view()->isColumnHidden(c))
            list << model->headerData(c, Qt::Horizontal).toString();
    }
    return list;
}

} // namespace

// The summary screens as a user meets them: empty until asked, "全部", a filter, a range of months,
// the print texts and the exports read back.
class TestSummaryPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("QINGHE_NO_LAUNCH", "1");
        m_temp = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
        // The 管理 right lets every page open; entriesOpenTheSummaries sets its own right per data
        // row.
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        const QSqlDatabase db = m_temp->db();
        // These three fields reappear in the print header, the text after the rows and the
        // signature line checked below.
        Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文名称 = '青禾商贸', 开单人 = '李会计', 对账单备注 = '请核对'"));
        using NoteFixture::note;
        // Builds the extra note fields (date, vehicle, salesman), reading the Chinese literals as
        // UTF-8.
        const auto at = [](const char *date, const char *vehicle, const char *salesman) {
            return QVariantMap{{"日期2", QString::fromLatin1(date)}, {"送货车牌", QString::fromUtf8(vehicle)},
                               {"业务员", QString::fromUtf8(salesman)}};
        };
        // Four notes: two vehicles, two salesmen, three customers over January to March; N3 has no
        // lines, which is why the product-by-month titles skip 2024/02 while the other by-month
        // members keep it.
        note(db, "N1", "张三", NoteStatus::printed, {{"A", 5.0, "", "", 2.0}}, at("2024-01-20", "车1", "王"));
        note(db, "N2", "张三", NoteStatus::voided, {{"A", 7.0}}, at("2024-01-21", "车1", "王"));
        note(db, "N3", "李四", NoteStatus::printed, {}, at("2024-02-05", "车2", "李"));
        note(db, "N4", "小张", NoteStatus::paid, {{"B", 2.0}}, at("2024-03-09", "车1", "李"));
    }

    void cleanup()
    {
        // The context is reset first, before the database it was built on.
        m_context.reset();
        m_temp.reset();
    }

    void everyMemberShowsNothingUntilAskedThenAll_data()
    {
        // Each row gives a member's form name, its visible column titles after the query, and its
        // row count from the init notes; by-month titles join month and measure with |.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("rows");
        QTest::newRow("customer") << "hzkhForm" << QStringList{"客户名称", "数量", "金额"} << 3;
        QTest::newRow("vehicle") << "hzchpform" << QStringList{"送货车牌", "数量", "金额"} << 2;
        QTest::newRow("salesman") << "hzywForm" << QStringList{"业务员", "数量", "金额"} << 2;
        QTest::newRow("product") << "hzcpForm" << QStringList{"客户名称", "名称", "数量", "金额"} << 3;
        QTest::newRow("customer/month") << "hzkhyfForm"
                                        << QStringList{"客户名称", "2024/01|数量", "2024/01|金额", "2024/02|数量", "2024/02|金额",
                                                       "2024/03|数量", "2024/03|金额", "合计|数量", "合计|金额"}
                                        << 3;
        QTest::newRow("vehicle/month") << "hzchpyfForm"
                                       << QStringList{"车牌", "2024/01|数量", "2024/01|金额", "2024/02|数量", "2024/02|金额",
                                                      "2024/03|数量", "2024/03|金额", "合计|数量", "合计|金额"}
                                       << 2;
        QTest::newRow("salesman/month") << "hzywyfForm"
                                        << QStringList{"业务员", "2024/01|数量", "2024/01|金额", "2024/02|数量", "2024/02|金额",
                                                       "2024/03|数量", "2024/03|金额", "合计|数量", "合计|金额"}
                                        << 2;
        QTest::newRow("product/month") << "hzcpyfForm"
                                       << QStringList{"产品名称", "2024/01|数量", "2024/01|金额", "2024/03|数量", "2024/03|金额",
                                                      "合计|数量", "合计|金额"}
                                       << 2;
    }

    void everyMemberShowsNothingUntilAskedThenAll()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, titles);
        QFETCH(int, rows);
        SummaryPage page(m_context.get(), *SummaryMember::byForm(form));
        page.show();
        QCOMPARE(page.objectName(), form);
        // Nothing is queried until asked, so the grid starts with no rows.
        QCOMPARE(page.grid()->view()->model()->rowCount(), 0);
        page.findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
        QCOMPARE(::titles(page.grid()), titles);
        QCOMPARE(page.grid()->view()->model()->rowCount(), rows);
        // The footer: the group column's text and the sums of every row.
        const QString group = titles.first();
        // The group column's footer reads 总计 for by-month members and 合计 for the others; the last
        // column's footer holds the amount total for all rows.
        QCOMPARE(page.grid()->footerText(group), QString(SummaryMember::byForm(form)->byMonth ? "总计" : "合计"));
        const QString amount = titles.last();
        QCOMPARE(page.grid()->footerText(amount), QString("12.00"));
    }

    void filterAndMonthRange()
    {
        SummaryPage page(m_context.get(), *SummaryMember::byForm("hzkhyfForm"));
        page.show();
        // The pickers start at the last thirty days, their boxes empty.
        QCOMPARE(page.findChild<QDateEdit *>("fd")->date(), QDate::currentDate().addDays(-30));
        QVERIFY(page.findChild<QLineEdit *>("fedit")->text().isEmpty());
        page.findChild<QDateEdit *>("fd")->setDate(QDate(2024, 1, 15));
        QCOMPARE(page.findChild<QLineEdit *>("fedit")->text(), QString("2024-01-15"));
        // A from date alone runs no query; once td is set as well, the grid fills with the months
        // from January to March.
        QCOMPARE(page.grid()->view()->model()->rowCount(), 0); // one date is not a range
        page.findChild<QDateEdit *>("td")->setDate(QDate(2024, 3, 10));
        QCOMPARE(::titles(page.grid()).mid(0, 7), (QStringList{"客户名称", "2024/01|数量", "2024/01|金额", "2024/02|数量",
                                                              "2024/02|金额", "2024/03|数量", "2024/03|金额"}));
        // ChineseTyping::replace types into khedit as a user would; two customers contain 张, and
        // 小张 comes first.
        ChineseTyping::replace(page.findChild<QLineEdit *>("khedit"), QStringLiteral("张"));
        QCOMPARE(page.grid()->view()->model()->rowCount(), 2);
        QAbstractItemModel *shown = page.grid()->view()->model();
        QCOMPARE(shown->index(0, 0).data().toString(), QString("小张"));
        // Two-level titles; the total columns coloured.
        const int total = page.model()->fields().indexOf("合计|数量");
        QCOMPARE(shown->index(0, total).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xc0, 0xdc, 0xc0));
        QCOMPARE(shown->index(0, total + 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
        // The horizontal header is taller than a row, so both title levels fit.
        QCOMPARE(page.grid()->view()->horizontalHeader()->height() > page.grid()->view()->verticalHeader()->defaultSectionSize(), true);

        // Printed through the page's own print path, the preview replaced by a look at its data.
        page.output()->setPreviewer([](const GridPrintData &) {});
        page.print();
        const GridPrintData print = page.output()->lastPrint();
        // The print texts use \r as a line break, so the left and right headers start two lines
        // down, level with the title under the company name.
        QCOMPARE(print.headerCentre, QString("青禾商贸\r对 账 单"));
        QCOMPARE(print.headerLeft, QString("\r\r客户名称:张"));
        QCOMPARE(print.headerRight, QString("\r\r日期 从：2024-01-15 到：2024-03-10  第&[Page]页 共&[Pages]页"));
        // Form B for this member.
        QCOMPARE(print.textAfter, QString("请核对\r\r制表人: 李会计                                          审核人:                "
                                          "                         客户回签: "));
        QCOMPARE(print.rows.size(), 2);
    }

    void exportsReadBack_data()
    {
        // Each row gives a member and export target, the sheet title, the filter cell and the
        // signature line, whose spacing differs between targets and between members.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("wps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filterCell");
        QTest::addColumn<QString>("signature");
        QTest::newRow("customer/month, Excel") << "hzkhyfForm" << false << "对账单(客户/月份)" << "客户:小张"
                                               << "制表人: 李会计 ;                             审核人:                                  客户回签: ";
        QTest::newRow("salesman/month, Excel: titled for salesmen")
            << "hzywyfForm" << false << "对账汇总表(业务员/月份)" << "业务员:王"
            << "制表人: 李会计                   审核人:                   客户回签: ";
        QTest::newRow("salesman/month, WPS") << "hzywyfForm" << true << "对账汇总表(业务员/月份)" << "业务员: 王"
                                             << "制表人: 李会计                              审核人:                                  客户回签: ";
        QTest::newRow("product, WPS: the typed customer") << "hzcpForm" << true << "对账汇总表(产品)" << "客户名称: 张"
                                                          << "制表人: 李会计                         审核人:                         客户回签: ";
    }

    void exportsReadBack()
    {
        QFETCH(QString, form);
        QFETCH(bool, wps);
        QFETCH(QString, title);
        QFETCH(QString, filterCell);
        QFETCH(QString, signature);
        const SummaryMember &member = *SummaryMember::byForm(form);
        SummaryPage page(m_context.get(), member);
        page.show();
        // Salesman members are filtered on 王, the others on 张.
        const QString filter = member.group == SummaryQuery::Group::Salesman ? QStringLiteral("王") : QStringLiteral("张");
        ChineseTyping::replace(page.findChild<QLineEdit *>("khedit"), filter);
        MessageBoxCloser closer;
        if (wps)
            page.exportWps();
        else
            page.exportExcel();
        QVERIFY(QFile::exists(page.output()->lastExportPath()));
        // exportExcel shows no message box, so lastText is empty; exportWps confirms with one.
        QCOMPARE(closer.lastText(), wps ? QString("资料已导出到WPS！") : QString());
        const SheetTable sheet = SheetFileReader::readBlocking(page.output()->lastExportPath(), QString(), SheetLimits(), true);
        // Sheet layout: title in row 1 column 3, the filter in row 2, titles in row 3, data from
        // row 4; with 2 data rows the totals sit on row 7, the remark on row 9 and the signature
        // on row 11.
        QCOMPARE(at(sheet, 1, 3).toText(), title);
        QCOMPARE(at(sheet, 2, 1).toText(), filterCell);
        const int rows = page.grid()->view()->model()->rowCount();
        QVERIFY(rows > 0);
        // The quantity footer comes from the second-last field, 合计|数量, for by-month members, else
        // field 2 for product members, whose first columns are customer and name, else field 1.
        QCOMPARE(at(sheet, 4 + rows + 1, 2).toText(), QString("合计  数量：") + page.grid()->footerText(page.model()->fields().at(member.byMonth ? page.model()->fields().size() - 2 : (member.isProduct() ? 2 : 1))));
        // Money to the cent, as the footer shows it.
        QCOMPARE(at(sheet, 4 + rows + 1, 4).toText(), QString("金额： ￥") + page.grid()->footerText(member.byMonth ? "合计|金额" : "金额"));
        QCOMPARE(at(sheet, 4 + rows + 3, 1).toText(), QString("请核对"));
        QCOMPARE(at(sheet, 4 + rows + 5, 1).toText(), signature);
        if (member.byMonth) {
            // A two-level title goes out as it reads, blanks removed.
            QCOMPARE(at(sheet, 3, 2).toText(), page.model()->fields().at(1));
        }
        // Each export logs the member's logPath with the target appended.
        QCOMPARE(logLines(m_temp->db()).last(), member.logPath + (wps ? "-导出WPS" : "-导出Excel"));
    }

    // A summary of many rows shows its first run at once; the footer has the whole result's sums from
    // the start, and a sort or an export reads every row.
    void manyRowsComeAsTheyAreNeeded()
    {
        const QSqlDatabase db = m_temp->db();
        // The init notes and their lines are removed, so only the 60 notes made here count.
        Sql::exec(db, QStringLiteral("DELETE FROM shd"));
        Sql::exec(db, QStringLiteral("DELETE FROM shdsp"));
        // Customer names carry three-digit numbers, 客户001 to 客户060, so text order matches number
        // order; with quantity 1 and amount 2 each, the totals are 60 and 120.00.
        for (int i = 1; i <= 60; ++i) {
            NoteFixture::note(db, QStringLiteral("M%1").arg(i), QStringLiteral("客户%1").arg(i, 3, 10, QLatin1Char('0')),
                              NoteStatus::printed, {{"A", 1.0, "", "", 2.0}}, {{"日期2", QStringLiteral("2024-05-06")}});
        }
        const SummaryMember &member = *SummaryMember::byForm("hzcpForm");
        SummaryPage page(m_context.get(), member);
        page.show();
        page.findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
        // Fewer than 60 rows at first and canFetchMore true show the model loads in runs, while
        // the footer already has the totals of all 60.
        QVERIFY(page.model()->rowCount() < 60);
        QVERIFY(page.model()->canFetchMore());
        QCOMPARE(page.grid()->footerText("金额"), QString("120.00"));
        QCOMPARE(page.grid()->footerText("数量"), QString("60"));

        MessageBoxCloser closer;
        page.exportExcel();
        // Exporting loads every remaining row first.
        QCOMPARE(page.model()->rowCount(), 60);
        const SheetTable sheet = SheetFileReader::readBlocking(page.output()->lastExportPath(), QString(), SheetLimits(), true);
        QCOMPARE(at(sheet, 4, 1).toText(), QString("客户001"));
        // Data starts on row 4, so the 60th customer is on row 63 and the totals on row 65.
        QCOMPARE(at(sheet, 4 + 59, 1).toText(), QString("客户060"));
        QCOMPARE(at(sheet, 4 + 60 + 1, 2).toText(), QString("合计  数量：60"));

        // By month: the sums of every customer, and a title click sorts them all.
        SummaryPage months(m_context.get(), *SummaryMember::byForm("hzkhyfForm"));
        months.show();
        months.findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
        QCOMPARE(months.grid()->footerText("合计|金额"), QString("120.00"));
        // Sorting by the first column in descending order must load all 60 rows, so 客户060 comes to
        // the top.
        months.grid()->view()->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(months.model()->rowCount(), 60);
        QCOMPARE(months.grid()->view()->model()->index(0, 0).data().toString(), QString("客户060"));
    }

    // Without a program to open it, a WPS export says where the file is kept, and not that it went to WPS.
    void wpsExportWithoutASpreadsheetProgram()
    {
        SummaryPage page(m_context.get(), *SummaryMember::byForm("hzkhForm"));
        page.show();
        // A launcher that returns false makes exportWps say where the file was saved instead of
        // confirming the export.
        page.output()->setLauncher([](const QString &, bool) { return false; });
        MessageBoxCloser closer;
        page.exportWps();
        QVERIFY(QFile::exists(page.output()->lastExportPath()));
        QCOMPARE(closer.texts(), QStringList{"没有找到表格程序，文件已保存在：\n" + page.output()->lastExportPath()});
    }

    void monthExportNeedsAConditionFirst()
    {
        SummaryPage page(m_context.get(), *SummaryMember::byForm("hzchpyfForm"));
        page.show();
        page.findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
        MessageBoxCloser closer;
        // After the query with no date range chosen, a by-month export is refused with a message,
        // writes no file and logs nothing.
        page.exportExcel();
        QCOMPARE(closer.lastText(), QString("请先选择条件查询。"));
        QVERIFY(page.output()->lastExportPath().isEmpty());
        QVERIFY(!logLines(m_temp->db()).join(u'\n').contains("导出"));
    }

    void dropDownListsTheValuesInUse()
    {
        SummaryPage page(m_context.get(), *SummaryMember::byForm("hzchpform"));
        page.show();
        auto *box = page.findChild<QComboBox *>("skh");
        // The popup is opened before the items are read, as a user would see them.
        box->showPopup();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        box->hidePopup();
        QCOMPARE(items, (QStringList{"车1", "车2"}));
        // Choosing an entry copies it into khedit and filters at once, leaving the single row for
        // 车2.
        emit box->textActivated(items.at(1)); // the user's choice
        QCOMPARE(page.findChild<QLineEdit *>("khedit")->text(), QString("车2"));
        QCOMPARE(page.grid()->view()->model()->rowCount(), 1);
    }

    // The statement menu and tree open each summary for 管理 and 财务, and refuse it to others.
    void entriesOpenTheSummaries_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("allowed");
        // Each entry point is tried with the two rights that may open the summaries and one that
        // may not.
        for (const char *where : {"tree", "menu"}) {
            QTest::addRow("%s 管理", where) << QString::fromLatin1(where) << "管理" << true;
            QTest::addRow("%s 财务", where) << QString::fromLatin1(where) << "财务" << true;
            QTest::addRow("%s 操作", where) << QString::fromLatin1(where) << "操作" << false;
        }
    }

    void entriesOpenTheSummaries()
    {
        QFETCH(QString, where);
        QFETCH(QString, right);
        QFETCH(bool, allowed);
        m_context->setUser(1, QStringLiteral("Admin"), right);
        MainWindow window(m_context.get());
        // install adds the summary entries to the window's menu and tree.
        ReportScreens::install(&window, m_context.get());
        for (const SummaryMember &member : SummaryMember::all()) {
            // A fresh closer for each member, so texts holds only that member's refusal.
            MessageBoxCloser closer;
            if (where == u"tree") {
                auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("dztrv"));
                QTreeWidgetItem *item = tree->findItems(member.menuText, Qt::MatchExactly).value(0);
                QVERIFY(item);
                QVERIFY(item->flags() & Qt::ItemIsEnabled);
                // Emitting itemClicked acts as a user click on the tree entry.
                emit tree->itemClicked(item, 0);
            } else {
                QAction *action = nullptr;
                for (QAction *candidate : window.findChild<QMenu *>(QStringLiteral("khdzd"))->actions()) {
                    if (candidate->text() == member.menuText)
                        action = candidate;
                }
                QVERIFY(action);
                QVERIFY(action->isEnabled());
                action->trigger();
            }
            // The page is looked up under the screen name MainWindow gives the member; it exists
            // only when the right allows, and a refused right shows one message instead.
            QWidget *page = window.pages()->openScreen(MainWindow::summaryScreenName(member.menuText));
            QCOMPARE(page != nullptr, allowed);
            if (allowed)
                QCOMPARE(qobject_cast<SummaryPage *>(page)->member().formName, member.formName);
            else
                QCOMPARE(closer.texts(), QStringList{QStringLiteral("您没有权限使用此功能！")});
        }
    }

private:
    // Created in init and reset in cleanup, so each test starts from the same notes.
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

QTEST_MAIN(TestSummaryPage)
#include "tst_summarypage.moc"
