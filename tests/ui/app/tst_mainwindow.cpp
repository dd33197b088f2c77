/*
 * Qt Test cases that drive MainWindow against a fresh temporary database and an AppContext, both
 * rebuilt in init and torn down in cleanup for every test function. newWindow builds the window
 * and, by default, registers factories for stub pages and self-closing stub dialogs, so navigation
 * can be checked without the real screens. StubDialog records each opened dialog name in
 * m_openedDialogs. click turns a short path string into a tool button click, a menu action trigger
 * or a tree itemClicked signal. The tests cover the fixed tabs, tab reuse and closing, a failing
 * page build, rights checked at click time, start-up work, captions and grid layout kept across
 * restarts, help and the calculator.
 */
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/WorkLog.h"
#include "core/db/Sql.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/app/FlowChartPage.h"
#include "ui/app/HelpWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/app/SetlmForm.h"
#include "ui/widgets/DataGrid.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A page standing in for a screen a later piece of work builds.
QWidget *stubPage(QWidget *parent, const QString &title)
{
    // The page is parented to the host widget passed in, so the host owns and deletes it. The
    // title is the registered name, and the tab host shows it as tab text, as
    // tabHostReusesAndKeepsFixedPages expects for its own title.
    auto *page = new QWidget(parent);
    page->setWindowTitle(title);
    return page;
}

// A modal window that closes itself once shown, recording that it was opened.
class StubDialog : public QDialog
{
public:
    // The name is recorded when the dialog is built, before it is shown. The zero-delay timer
    // queues accept for the next event loop turn, so a modal run started on this dialog ends by
    // itself without input.
    StubDialog(QWidget *parent, QStringList *opened, const QString &name) : QDialog(parent)
    {
        opened->append(name);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// One empty row in four columns, each with a display title and, under DataGrid::FieldNameRole, the
// field name that grids look columns up by. For example, column 0 is field 名称 titled 产品名称, and
// that title is what captionsTakeEffectAtNextStart expects back once the custom caption is
// cleared.
QStandardItemModel *lineModel(QObject *parent)
{
    auto *model = new QStandardItemModel(1, 4, parent);
    const QStringList fields = {QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("散数"), QStringLiteral("其它1")};
    const QStringList titles = {QStringLiteral("产品名称"), QStringLiteral("单位"), QStringLiteral("散数"), QStringLiteral("其它1")};
    for (int c = 0; c < 4; ++c) {
        model->setHeaderData(c, Qt::Horizontal, titles.at(c));
        model->setHeaderData(c, Qt::Horizontal, fields.at(c), DataGrid::FieldNameRole);
    }
    return model;
}
} // namespace

// The main window: fixed pages, the tab host, navigation with its rights, start-up and close.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for each test function, so no test sees another's data.
    std::unique_ptr<TempDatabase> m_db;
    // Built on m_db's connection and folder, so it must be destroyed before m_db.
    std::unique_ptr<AppContext> m_context;
    // Filled by StubDialog through the pointer captured in newWindow's dialog factories, and
    // cleared in init.
    QStringList m_openedDialogs;

    // With withStubs false the window has no extra factories, so screens without one stay
    // disabled, as frameAsDescribed checks. With stubs, the page and dialog names match the screen
    // column of rightsCheckedAtClick_data.
    std::unique_ptr<MainWindow> newWindow(bool withStubs = true)
    {
        auto window = std::make_unique<MainWindow>(m_context.get());
        if (!withStubs)
            return window;
        // The summaryScreenName entry is the key that the rights test row expecting
        // "summary:送货汇总表(车牌)" looks up through openScreen.
        for (const QString &name : {QStringLiteral("custForm"), QStringLiteral("gysForm"), QStringLiteral("tj_Form"),
                                    QStringLiteral("kcbjForm"), QStringLiteral("lrform"), QStringLiteral("xhdwform"),
                                    MainWindow::summaryScreenName(QStringLiteral("送货汇总表(车牌)"))})
            window->registerPage(name, [name](QWidget *parent) { return stubPage(parent, name); });
        for (const QString &name : {QStringLiteral("sjhf_form"), QStringLiteral("xzcpForm"), QStringLiteral("setlm_Form")})
            window->registerDialog(name, [this, name](QWidget *parent) { return new StubDialog(parent, &m_openedDialogs, name); });
        return window;
    }

    // Without Qt::MatchRecursive, findItems searches only top-level items. A missing caption gives
    // nullptr, which callers must check. A wrong tree name gives a null widget, which is
    // dereferenced.
    static QTreeWidgetItem *treeItem(MainWindow *window, const QString &tree, const QString &caption)
    {
        auto *widget = window->findChild<QTreeWidget *>(tree);
        const auto found = widget->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Clicks a control of the navigation: "button:<objectName>", "menu:<menu objectName>:<caption>"
    // or "tree:<tree objectName>:<caption>".
    static void click(MainWindow *window, const QString &path)
    {
        // Example: "tree:xttrv:用户管理" splits into {"tree", "xttrv", "用户管理"}. A caption that itself
        // contains ':' would be cut short, and any prefix other than button or menu falls to the
        // tree branch.
        const QStringList parts = path.split(u':');
        if (parts.first() == u"button") {
            auto *button = window->findChild<QToolButton *>(parts.at(1));
            // QVERIFY2 and QFAIL return only from click and mark the test failed. The calling test
            // keeps running until its own next check.
            QVERIFY2(button, qPrintable(path));
            button->click();
        } else if (parts.first() == u"menu") {
            auto *menu = window->findChild<QMenu *>(parts.at(1));
            QVERIFY2(menu, qPrintable(path));
            // Only the first action whose text matches exactly is triggered. If none matches, the
            // test fails with the path as its message.
            for (QAction *action : menu->actions()) {
                if (action->text() == parts.at(2)) {
                    action->trigger();
                    return;
                }
            }
            QFAIL(qPrintable(path));
        } else {
            auto *tree = window->findChild<QTreeWidget *>(parts.at(1));
            QTreeWidgetItem *item = treeItem(window, parts.at(1), parts.at(2));
            QVERIFY2(item, qPrintable(path));
            // Emitting the signal directly runs whatever the window connected to it, with no mouse
            // event and no visible window needed.
            emit tree->itemClicked(item, 0);
        }
    }

private slots:
    // Every test starts as user 1, Admin, with right 管理. Tests that need another right call
    // setUser again.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_db->db(), m_db->folder());
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        m_openedDialogs.clear();
    }
    // Reset in reverse order of creation, because the context was built from the database's
    // connection.
    void cleanup()
    {
        m_context.reset();
        m_db.reset();
    }

    // Uses a bare window, so only built-in screens have factories. The counts are the three fixed
    // tabs and the top-level items of the two navigation trees.
    void frameAsDescribed()
    {
        auto window = newWindow(false);
        QCOMPARE(window->objectName(), QStringLiteral("Form1"));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("青禾送货单打印软件V6 专业版")));
        PageHost *pgc = window->findChild<PageHost *>(QStringLiteral("pgc"));
        QCOMPARE(pgc->count(), 3);
        QCOMPARE(pgc->tabText(0), QStringLiteral("打印送货单"));
        QCOMPARE(pgc->tabText(1), QStringLiteral("送货单记录"));
        QCOMPARE(pgc->tabText(2), QStringLiteral("软件流程图"));
        QCOMPARE(window->findChild<QTreeWidget *>(QStringLiteral("dztrv"))->topLevelItemCount(), 11);
        QCOMPARE(window->findChild<QTreeWidget *>(QStringLiteral("xttrv"))->topLevelItemCount(), 5);
        QVERIFY(window->findChild<QTreeWidget *>(QStringLiteral("trv")));
        // Each of these tool buttons must exist and carry an icon, whether or not its screen is
        // available.
        for (const char *name : {"czl", "khzl", "ddgl", "jhgl", "gyszl", "dzd", "bbsj", "xt", "hep", "ext"}) {
            auto *button = window->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(button && !button->icon().isNull(), name);
        }
        auto *flow = window->findChild<FlowChartPage *>();
        for (const char *name : {"lcp", "lkh", "lxs", "lrk", "lgys", "ldy", "ldz", "lhelp", "lys"})
            QVERIFY2(flow->button(QLatin1String(name)), name);
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("balanceLabel"))->text().contains(QStringLiteral("上欠金额、本次发货、本次收款、累计欠款")));
        // Screens not built yet: visible but disabled; built-in ones enabled.
        QVERIFY(!window->findChild<QToolButton *>(QStringLiteral("czl"))->isEnabled());
        // A tree item for an unavailable screen stays listed but loses Qt::ItemIsEnabled rather
        // than being removed.
        QVERIFY(!(treeItem(window.get(), QStringLiteral("dztrv"), QStringLiteral("利润统计"))->flags() & Qt::ItemIsEnabled));
        QVERIFY(treeItem(window.get(), QStringLiteral("xttrv"), QStringLiteral("用户管理"))->flags() & Qt::ItemIsEnabled);
        QVERIFY(window->findChild<QToolButton *>(QStringLiteral("ext"))->isEnabled());
        QVERIFY(!flow->button(QStringLiteral("lys"))->isEnabled());
        // Registering after construction enables the matching toolbar button and flow-chart button
        // at once, with no restart.
        window->registerPage(QStringLiteral("SpForm"), [](QWidget *parent) { return stubPage(parent, QStringLiteral("产品资料")); });
        QVERIFY(window->findChild<QToolButton *>(QStringLiteral("czl"))->isEnabled());
        QVERIFY(flow->button(QStringLiteral("lcp"))->isEnabled());
    }

    // SpForm is registered on top of the stubs with a counter, to prove that reopening reuses a
    // page instead of rebuilding it.
    void tabHostReusesAndKeepsFixedPages()
    {
        auto window = newWindow();
        PageHost *pgc = window->pages();
        int built = 0;
        window->registerPage(QStringLiteral("SpForm"), [&built](QWidget *parent) {
            ++built;
            return stubPage(parent, QStringLiteral("产品资料"));
        });
        click(window.get(), QStringLiteral("button:czl"));
        click(window.get(), QStringLiteral("tree:xttrv:用户管理"));
        // Two opened screens follow the three fixed tabs, in the order they were opened: 3 and 4.
        QCOMPARE(pgc->count(), 5);
        QCOMPARE(pgc->tabText(3), QStringLiteral("产品资料"));
        QCOMPARE(pgc->tabText(4), QStringLiteral("增加用户、设置权限、密码"));
        pgc->setCurrentIndex(0);
        // With tab 0 in front, a second click on czl brings the existing tab 3 forward without
        // calling the factory again, so built stays 1.
        click(window.get(), QStringLiteral("button:czl"));
        QCOMPARE(built, 1);
        QCOMPARE(pgc->count(), 5);
        QCOMPARE(pgc->currentIndex(), 3);

        // Fixed pages stay, by close button and by double click.
        for (int fixed : {0, 1, 2}) {
            pgc->setCurrentIndex(fixed);
            qobject_cast<QToolButton *>(pgc->cornerWidget())->click();
            emit pgc->tabBar()->tabBarDoubleClicked(fixed);
            QCOMPARE(pgc->count(), 5);
        }
        // Closing the page before the last selects the page now at its place.
        pgc->setCurrentIndex(3);
        // openScreen hands back the page already open under that name. The QPointer shows whether
        // closing really deletes it.
        QPointer<QWidget> products = pgc->openScreen(QStringLiteral("SpForm"));
        qobject_cast<QToolButton *>(pgc->cornerWidget())->click();
        // Closing tab 3 of 5 leaves 4 tabs. The page that was at 4 moves to 3 and becomes current,
        // and the closed page is deleted, not hidden.
        QCOMPARE(pgc->count(), 4);
        QVERIFY(products.isNull());
        QCOMPARE(pgc->currentIndex(), 3);
        // Double click frees the page and leaves the selection where it was.
        pgc->setCurrentIndex(1);
        // Double clicking tab 3 while tab 1 is current removes tab 3 and keeps tab 1 current. The
        // next czl click then has to build the page again, so built becomes 2.
        emit pgc->tabBar()->tabBarDoubleClicked(3);
        QCOMPARE(pgc->count(), 3);
        QCOMPARE(pgc->currentIndex(), 1);
        click(window.get(), QStringLiteral("button:czl"));
        QCOMPARE(built, 2);
    }

    // The factory creates a child on the given parent, then throws. The CoreError text must appear
    // in a message box, the half-built child must be deleted, and SpForm must not count as open.
    void failedBuildFreesPage()
    {
        auto window = newWindow(false);
        QPointer<QWidget> halfBuilt;
        window->registerPage(QStringLiteral("SpForm"), [&halfBuilt](QWidget *parent) -> QWidget * {
            halfBuilt = new QLabel(QStringLiteral("half"), parent);
            throw CoreError(QStringLiteral("数据库打不开"));
        });
        MessageBoxCloser closer;
        click(window.get(), QStringLiteral("button:czl"));
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("数据库打不开")});
        PageHost *pgc = window->pages();
        QVERIFY(halfBuilt.isNull());
        // A fourth tab does remain and is current, but it holds no child widgets.
        QCOMPARE(pgc->count(), 4);
        QCOMPARE(pgc->currentIndex(), 3);
        QVERIFY(pgc->currentWidget()->findChildren<QWidget *>().isEmpty());
        QVERIFY(!pgc->openScreen(QStringLiteral("SpForm")));
    }

    // One row per control and right. An empty refusal means the screen opens, and screen is then
    // the page or dialog name that must appear.
    void rightsCheckedAtClick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");  // empty: opens
        QTest::addColumn<QString>("screen");

        const QString noRight = QStringLiteral("您没有权限使用此功能！");
        const QString customers = QStringLiteral("管理权限用户才能打开客户资料!");
        QTest::newRow("customers, finance") << "button:khzl" << "财务" << customers << "";
        QTest::newRow("customers from flow chart, operator") << "button:lkh" << "操作" << customers << "";
        QTest::newRow("customers, admin") << "button:khzl" << "管理" << "" << "custForm";
        // The supplier button is expected to give the same refusal text as the customer button.
        QTest::newRow("suppliers say customers") << "button:gyszl" << "财务" << customers << "";
        QTest::newRow("suppliers, admin") << "button:lgys" << "管理" << "" << "gysForm";
        QTest::newRow("statement, operator") << "tree:dztrv:客户对账单" << "操作" << noRight << "";
        QTest::newRow("statement button, empty right") << "button:dzd" << "" << noRight << "";
        QTest::newRow("statement, finance") << "button:ldz" << "财务" << "" << "tj_Form";
        // A right other than the known ones (here 老板) is refused like one without permission.
        QTest::newRow("summary menu, unknown right") << "menu:khdzd:送货汇总表(车牌)" << "老板" << noRight << "";
        QTest::newRow("summary tree, finance") << "tree:dztrv:送货汇总表(车牌)" << "财务" << "" << "summary:送货汇总表(车牌)";
        QTest::newRow("stock alarm, operator") << "tree:dztrv:库存报警查询" << "操作" << noRight << "";
        QTest::newRow("profit, admin") << "menu:khdzd:利润统计" << "管理" << "" << "lrform";
        QTest::newRow("system settings, finance") << "tree:xttrv:系统设置" << "财务" << "管理权限用户才能打开系统设置!" << "";
        QTest::newRow("system settings menu, admin") << "menu:xtsz:系统设置" << "管理" << "" << "xhdwform";
        QTest::newRow("interface settings, finance") << "menu:xtsz:界面设置" << "财务" << "管理权限才能打开界面设置!" << "";
        QTest::newRow("interface settings, admin") << "tree:xttrv:界面设置" << "管理" << "" << "setlm_Form";
        // epassForm has no stub in newWindow, so this row relies on the window's built-in user
        // page, which frameAsDescribed finds enabled without stubs.
        QTest::newRow("users, operator") << "tree:xttrv:用户管理" << "操作" << "" << "epassForm";
        QTest::newRow("restore from menu, finance") << "menu:PopupMenu3:数据恢复" << "财务" << "" << "sjhf_form";
        QTest::newRow("restore from menu, operator") << "menu:PopupMenu3:数据恢复" << "操作" << noRight << "";
        QTest::newRow("product window, operator") << "menu:PopupMenu3:商品资料" << "操作" << noRight << "";
        QTest::newRow("product window, finance") << "menu:PopupMenu3:商品资料" << "财务" << "" << "xzcpForm";
    }
    // The window is built first and the user's right is changed afterwards, so a result that
    // follows the row's right proves the check happens on click.
    void rightsCheckedAtClick()
    {
        QFETCH(QString, control);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(QString, screen);
        auto window = newWindow();
        // The right is read at the click: it changes after the window was built.
        m_context->setUser(1, QStringLiteral("Admin"), right);
        MessageBoxCloser closer;
        click(window.get(), control);
        if (!refusal.isEmpty()) {
            QCOMPARE(closer.texts(), QStringList{refusal});
            QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
            QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
            // A refusal must add no tab beyond the three fixed ones and open no stub dialog.
            QCOMPARE(window->pages()->count(), 3);
            QVERIFY(m_openedDialogs.isEmpty());
        } else {
            QVERIFY(closer.texts().isEmpty());
            // Success means either a tab open under the screen name or exactly that one stub
            // dialog recorded.
            QVERIFY(window->pages()->openScreen(screen) || m_openedDialogs == QStringList{screen});
        }
    }

    // The flow chart's ldy button and a return to group 0 of the group bar must each bring tab 0
    // forward from the flow chart tab.
    void flowChartNoteButtonSelectsFirstPage()
    {
        auto window = newWindow(false);
        window->pages()->setCurrentIndex(2);
        click(window.get(), QStringLiteral("button:ldy"));
        QCOMPARE(window->pages()->currentIndex(), 0);
        window->pages()->setCurrentIndex(2);
        auto *groups = window->findChild<QWidget *>(QStringLiteral("groupBar"));
        // groupBar is found only as a QWidget, so setCurrentIndex is invoked by name. Moving to
        // group 1 first makes the return to group 0 an actual change.
        QMetaObject::invokeMethod(groups, "setCurrentIndex", Q_ARG(int, 1));
        QMetaObject::invokeMethod(groups, "setCurrentIndex", Q_ARG(int, 0));
        QCOMPARE(window->pages()->currentIndex(), 0);
    }

    void startUpWork()
    {
        // Log clearing is turned on with 30 days kept. The entry from 40 days ago is past that
        // limit and the one from 3 days ago is not, so only "新" should remain after start.
        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 清除日志 = 1, 保留天数 = 30"));
        const QDateTime now = QDateTime::currentDateTime();
        WorkLog::write(m_db->db(), QStringLiteral("Admin"), QStringLiteral("旧"), now.addDays(-40));
        WorkLog::write(m_db->db(), QStringLiteral("Admin"), QStringLiteral("新"), now.addDays(-3));
        // The leading space in " admin" must not reach the status label, which expects "admin".
        m_context->setUser(1, QStringLiteral(" admin"), QStringLiteral("管理"));
        auto window = newWindow(false);
        QSignalSpy dates(window.get(), &MainWindow::dateRefreshed);
        window->start();
        QVERIFY(!dates.isEmpty());
        QCOMPARE(dates.first().first().toDate(), QDate::currentDate());
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("czyh"))->text(), QStringLiteral("当前用户: admin   权限:管理"));
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("wk"))->text().startsWith(QStringLiteral("星期")));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT group_concat(操作) FROM wlog")).toString(), QStringLiteral("新"));
        // start must create a day backup folder named "数据备份/" followed by today's date as eight
        // digits (year, month, day).
        QVERIFY(QFileInfo(window->dayBackupFolder()).isDir());
        QVERIFY(window->dayBackupFolder().endsWith(QStringLiteral("数据备份/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    }

    // Needs a platform that can activate windows. The spy is created only after the other dialog
    // is active, so only signals from the reactivation are counted.
    void reactivationRefreshesDate()
    {
        auto window = newWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Another window takes the focus (as a modal one does), then the main window gets it back.
        QDialog other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QSignalSpy dates(window.get(), &MainWindow::dateRefreshed);
        other.close();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(!dates.isEmpty());
        QCOMPARE(dates.last().first().toDate(), QDate::currentDate());
    }

    // With an empty right, the status shows only the user, with no rights part and no spaces after
    // the colon.
    void noRightShowsNoRightInStatus()
    {
        m_context->setUser(2, QStringLiteral("张三"), QString());
        auto window = newWindow(false);
        window->start();
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("czyh"))->text(), QStringLiteral("当前用户:张三"));
    }

    void captionsTakeEffectAtNextStart()
    {
        // Sets a caption for 名称, turns the 散数 column on, renames 送货车牌 to 司机, and names price
        // levels 1 and 3 while leaving level 2 empty. Levels 4 to 10 are set to NULL below.
        Sql::exec(m_db->db(), QStringLiteral("UPDATE setlm SET 名称s = '品名', 散数 = 1, 送货车牌 = '司机', 售价1s = '批发价', 售价2s = '', 售价3s = '零售价'"));
        for (int level = 4; level <= 10; ++level)
            Sql::exec(m_db->db(), QStringLiteral("UPDATE setlm SET 售价%1s = NULL").arg(level));
        // Builds a window whose entry page holds the lshcp label and two grids, registered as the
        // line grid under "h" and the register line grid under "cp", then starts it. The out
        // parameters let the test reach widgets the window owns.
        auto startWindow = [this](DataGrid *&lines, DataGrid *&registerLines, QLabel *&plate) {
            auto window = newWindow(false);
            auto *page = new QWidget;
            plate = new QLabel(QStringLiteral("送货车牌"), page);
            plate->setObjectName(QStringLiteral("lshcp"));
            lines = new DataGrid(page);
            lines->setSourceModel(lineModel(lines));
            registerLines = new DataGrid(page);
            registerLines->setSourceModel(lineModel(registerLines));
            window->setEntryPage(page);
            window->registerGrid(lines, QStringLiteral("h"), MainWindow::GridRole::LineGrid);
            window->registerGrid(registerLines, QStringLiteral("cp"), MainWindow::GridRole::RegisterLineGrid);
            window->start();
            return window;
        };
        DataGrid *lines, *registerLines;
        QLabel *plate;
        auto first = startWindow(lines, registerLines, plate);
        QCOMPARE(lines->columnTitle(QStringLiteral("名称")), QStringLiteral("品名"));
        QCOMPARE(registerLines->columnTitle(QStringLiteral("名称")), QStringLiteral("品名"));
        QVERIFY(lines->isColumnVisible(QStringLiteral("散数")));
        QCOMPARE(plate->text(), QStringLiteral("司机"));
        // The expected 单位 pick list is read straight from the database: the names in ZLMC whose
        // zllb category is 单位, sorted by name.
        QSqlQuery units = Sql::exec(m_db->db(), QStringLiteral("SELECT ZLMC.名称 FROM ZLMC JOIN zllb ON zllb.zid = ZLMC.ZID "
                                                               "WHERE zllb.资料类别 = '单位' ORDER BY ZLMC.名称"));
        QStringList unitNames;
        while (units.next())
            unitNames << units.value(0).toString();
        QVERIFY(!unitNames.isEmpty());
        QCOMPARE(lines->pickList(QStringLiteral("单位")), unitNames);
        QVERIFY(lines->pickList(QStringLiteral("其它1")).isEmpty());
        // Only the named price levels, 批发价 and 零售价, become choices for 其它1. Empty and NULL names
        // are left out.
        QCOMPARE(registerLines->pickList(QStringLiteral("其它1")), (QStringList{QStringLiteral("批发价"), QStringLiteral("零售价")}));

        // Saved in setlm_Form: nothing changes on screen until the next start.
        SetlmForm form(m_context.get());
        form.show();
        form.findChild<QLineEdit *>(QStringLiteral("名称s"))->setText(QString());
        form.findChild<QCheckBox *>(QStringLiteral("散数"))->setChecked(false);
        form.findChild<QLineEdit *>(QStringLiteral("送货车牌"))->setText(QString());
        MessageBoxCloser closer;
        form.save();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("设置已经保存！")});
        QCOMPARE(lines->columnTitle(QStringLiteral("名称")), QStringLiteral("品名"));
        QVERIFY(lines->isColumnVisible(QStringLiteral("散数")));
        QCOMPARE(m_context->captions().headerName(QStringLiteral("送货车牌")), QStringLiteral("司机"));
        // The first window is destroyed before the second starts. The widget pointers are
        // reassigned by the second startWindow call.
        first.reset();

        auto second = startWindow(lines, registerLines, plate);
        // After the restart, the grid title falls back to the model header 产品名称, 散数 is hidden in
        // both grids, and the label keeps its own text.
        QCOMPARE(lines->columnTitle(QStringLiteral("名称")), QStringLiteral("产品名称"));
        QVERIFY(!lines->isColumnVisible(QStringLiteral("散数")));
        QVERIFY(!registerLines->isColumnVisible(QStringLiteral("散数")));
        QCOMPARE(plate->text(), QStringLiteral("送货车牌"));
    }

    // The grid is registered under "shd" on the register page. Its width and visibility are
    // written when the window closes and applied when the next window starts.
    void layoutSurvivesRestart()
    {
        auto makeGrid = [](MainWindow *window) {
            auto *grid = new DataGrid;
            grid->setSourceModel(lineModel(grid));
            window->setRegisterPage(grid);
            window->registerGrid(grid, QStringLiteral("shd"));
            return grid;
        };
        {
            auto window = newWindow(false);
            DataGrid *grid = makeGrid(window.get());
            window->start();
            grid->setColumnWidth(QStringLiteral("单位"), 211);
            grid->setColumnVisible(QStringLiteral("其它1"), false);
            window->close();
        }
        // Closing the first window must have written qvjxc.ini in the context's folder.
        QVERIFY(QFileInfo::exists(m_context->filePath(QStringLiteral("qvjxc.ini"))));
        auto window = newWindow(false);
        DataGrid *grid = makeGrid(window.get());
        // Before start, the saved layout is not yet applied, so the hidden column still shows.
        QVERIFY(grid->isColumnVisible(QStringLiteral("其它1")));
        window->start();
        // After start, the saved width (211) and the hidden column are restored.
        QCOMPARE(grid->view()->columnWidth(grid->column(QStringLiteral("单位"))), 211);
        QVERIFY(!grid->isColumnVisible(QStringLiteral("其它1")));
    }

    void helpShowsShippedDocument()
    {
        auto window = newWindow(false);
        click(window.get(), QStringLiteral("menu:PopupMenu3:帮助"));
        auto *help = window->findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        const QString text = help->findChild<QTextBrowser *>()->toPlainText();
        // Each of these topics must appear in the text the help window shows.
        for (const char16_t *topic : {u"设置公司资料", u"开送货单", u"打印送货单", u"查找送货单"})
            QVERIFY2(text.contains(QString::fromUtf16(topic)), "help topic missing");
    }

    void calculatorMissingIsSaid()
    {
        const QByteArray path = qgetenv("PATH");
        // PATH is set to the database folder so that no calculator program can be found there.
        qputenv("PATH", m_db->folder().toLocal8Bit());
        auto window = newWindow(false);
        MessageBoxCloser closer;
        click(window.get(), QStringLiteral("menu:PopupMenu3:计算器"));
        // PATH is restored right after the click and before any check, so a failing comparison
        // cannot leave it altered for later tests.
        qputenv("PATH", path);
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY(closer.lastText().contains(QStringLiteral("计算器")));
    }
};

// QTEST_MAIN creates the application object that widgets need and runs each private slot in turn,
// with init before it and cleanup after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
