/*
 * Main window that reaches every screen of the program through a toolbar, a side bar of groups and
 * a flow chart page. Screens are found by name in two factory maps, one for pages hosted by
 * PageHost and one for modal dialogs. Every toolbar action, menu entry, tree item and flow button
 * carries a NavEntry; run handles the # commands itself and passes other names to openScreen,
 * which checks the right first. refreshAvailability enables entries from the maps, so screens
 * registered later light up. start follows construction and the page and grid setters; closeEvent
 * closes open pages before saving layouts.
 */
#include "ui/app/MainWindow.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/common/GridLayoutFile.h"
#include "core/common/ScreenCaptions.h"
#include "core/common/WorkLog.h"
#include "core/delivery/NoteNumber.h"
#include "core/masterdata/LookupLists.h"
#include "ui/app/AboutForm.h"
#include "ui/app/AppTitle.h"
#include "ui/app/EpassForm.h"
#include "ui/app/FlowChartPage.h"
#include "ui/app/HelpWindow.h"
#include "ui/app/PageHost.h"
#include "ui/app/SetlmForm.h"
#include "ui/widgets/AppIcons.h"
#include "ui/widgets/CaptionApplier.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// run checks these names before any factory lookup, so a screen registered under one of them is
// never opened.
const QString helpCommand = QStringLiteral("#help");
const QString calculatorCommand = QStringLiteral("#calculator");
const QString videoCommand = QStringLiteral("#video");
const QString firstPageCommand = QStringLiteral("#firstPage");
const QString designerCommand = QStringLiteral("#designer");
const QString exitCommand = QStringLiteral("#exit");
const QString usersModalCommand = QStringLiteral("#usersModal");

// Each summary caption yields one toolbar menu entry and one statement tree item, both named
// through summaryScreenName.
const char16_t *summaryCaptions[] = {
    u"送货汇总表(客户)", u"送货汇总表(客户/月份)", u"送货汇总表(车牌)", u"送货汇总表(车牌/月份)",
    u"送货汇总表(业务员)", u"送货汇总表(业务员/月份)", u"送货汇总表(产品)", u"送货汇总表(产品/月份)",
};

// Grey centred label used as a fixed page before its content is set through setEntryPage or
// setRegisterPage.
QLabel *placeholder(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #90a4ae;"));
    return label;
}
} // namespace

MainWindow::MainWindow(AppContext *context, QWidget *parent)
    : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle::text());
    setWindowIcon(AppIcons::application());
    resize(1280, 760);

    // Pages come before the group bar, whose currentChanged handler calls bringToFront on m_pages,
    // and both come before refreshAvailability, which walks the actions and items they create.
    registerBuiltInScreens();
    buildPages();
    buildGroupBar();
    buildToolBar();
    buildStatusBar();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_groupBar);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 1000});
    setCentralWidget(splitter);
    refreshAvailability();

    // Without a system tray no icon is made; activating the icon restores and maximizes the window
    // and brings it forward.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        auto *tray = new QSystemTrayIcon(AppIcons::application(), this);
        tray->setObjectName(QStringLiteral("RzTrayIcon1"));
        tray->setToolTip(AppTitle::trayHint());
        connect(tray, &QSystemTrayIcon::activated, this, [this] {
            showNormal();
            showMaximized();
            activateWindow();
        });
        tray->show();
    }

    // Options and lists the window itself reads follow every save, without a restart.
    connect(m_context, &AppContext::lookupListsChanged, this, &MainWindow::applyUnitPickLists);
    // Only this prune is guarded; the prune in start lets a CoreError through.
    connect(m_context, &AppContext::settingsChanged, this, [this] {
        try {
            WorkLog::prune(m_context->db());
        } catch (const CoreError &) {
            // The log is pruned again at the next start; a save of the options must not fail for it.
        }
    });
}

void MainWindow::registerBuiltInScreens()
{
    // Only these three screens are built in; any other name becomes available once registerPage or
    // registerDialog adds it, and a later registration under the same name replaces the factory.
    m_pageFactories.insert(QStringLiteral("epassForm"), [this](QWidget *parent) { return new EpassForm(m_context, parent); });
    m_dialogFactories.insert(QStringLiteral("setlm_Form"), [this](QWidget *parent) { return new SetlmForm(m_context, parent); });
    m_dialogFactories.insert(QStringLiteral("AboutForm"), [](QWidget *parent) { return new AboutForm(parent); });
}

void MainWindow::registerPage(const QString &screenName, PageFactory factory)
{
    m_pageFactories.insert(screenName, std::move(factory));
    refreshAvailability();
}

void MainWindow::registerDialog(const QString &screenName, DialogFactory factory)
{
    m_dialogFactories.insert(screenName, std::move(factory));
    refreshAvailability();
}

bool MainWindow::isAvailable(const QString &screenName) const
{
    if (screenName == helpCommand || screenName == calculatorCommand || screenName == firstPageCommand
        || screenName == exitCommand || screenName == usersModalCommand)
        return true;
    // The designer entry depends on a dialog registered as SprnForm, the screen run opens for it.
    if (screenName == designerCommand)
        return m_dialogFactories.contains(QStringLiteral("SprnForm"));
    // A name found in neither map leaves its entries disabled.
    return m_pageFactories.contains(screenName) || m_dialogFactories.contains(screenName);
}

void MainWindow::refreshAvailability()
{
    // Availability reflects registered screens only; the user's right is checked later, in
    // openScreen.
    for (const auto &[action, entry] : m_actions)
        action->setEnabled(isAvailable(entry.screen));
    for (const auto &[item, entry] : m_items) {
        const bool available = isAvailable(entry.screen);
        // Only the enabled flag changes; other item flags are kept.
        item->setFlags(available ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
}

QAction *MainWindow::navAction(const QString &caption, const NavEntry &entry)
{
    auto *action = new QAction(caption, this);
    // The entry is copied into the lambda, so the action keeps its screen and right after the
    // caller's value is gone; m_actions keeps the pair for refreshAvailability.
    connect(action, &QAction::triggered, this, [this, entry] { run(entry); });
    m_actions.append({action, entry});
    return action;
}

QTreeWidgetItem *MainWindow::navItem(QTreeWidget *tree, const QString &caption, const NavEntry &entry)
{
    auto *item = new QTreeWidgetItem(tree, {caption});
    // The screen name is also stored on the item, but the click handler matches items through
    // m_items.
    item->setData(0, Qt::UserRole, entry.screen);
    m_items.append({item, entry});
    return item;
}

void MainWindow::buildToolBar()
{
    auto *bar = new QToolBar(QStringLiteral("工具栏"), this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Captions turn red under the mouse.
    bar->setStyleSheet(QStringLiteral("QToolButton { padding: 2px 8px; } QToolButton:hover { color: red; }"));
    addToolBar(Qt::TopToolBarArea, bar);

    // The toolbar creates the button for the action and addButton then names it; the cast assumes
    // the toolbar made a QToolButton.
    auto addButton = [&](const QString &name, QAction *action, const QString &glyph, const QColor &colour) {
        action->setIcon(AppIcons::tile(glyph, colour));
        bar->addAction(action);
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        button->setObjectName(name);
        return button;
    };
    // For entries with no action of their own: InstantPopup opens the menu on any click.
    auto menuButton = [&](const QString &name, const QString &caption, const QString &glyph, const QColor &colour,
                          QMenu *menu) {
        auto *button = new QToolButton(bar);
        button->setObjectName(name);
        button->setText(caption);
        button->setIcon(AppIcons::tile(glyph, colour));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addWidget(button);
        return button;
    };

    addButton(QStringLiteral("czl"), navAction(QStringLiteral("产品资料"), {QStringLiteral("SpForm"), {}}),
              QStringLiteral("产"), QColor(0x1e, 0x88, 0xe5));
    addButton(QStringLiteral("khzl"), navAction(QStringLiteral("客户资料"), {QStringLiteral("custForm"), Rights::Action::OpenCustomers}),
              QStringLiteral("客"), QColor(0x43, 0xa0, 0x47));
    addButton(QStringLiteral("ddgl"), navAction(QStringLiteral("销售订单"), {QStringLiteral("xsddForm"), {}}),
              QStringLiteral("订"), QColor(0xfb, 0x8c, 0x00));
    addButton(QStringLiteral("jhgl"), navAction(QStringLiteral("入库单"), {QStringLiteral("cginForm"), {}}),
              QStringLiteral("入"), QColor(0x6d, 0x4c, 0x41));
    addButton(QStringLiteral("gyszl"), navAction(QStringLiteral("供应商"), {QStringLiteral("gysForm"), Rights::Action::OpenSuppliers}),
              QStringLiteral("供"), QColor(0x8e, 0x24, 0xaa));
    bar->addSeparator();

    // 客户对账单: the button opens the statement, its arrow the statement and summary list.
    auto *statements = new QMenu(this);
    statements->setObjectName(QStringLiteral("khdzd"));
    statements->addAction(navAction(QStringLiteral("客户对账单"), {QStringLiteral("tj_Form"), Rights::Action::OpenStatement}));
    statements->addSeparator();
    for (const char16_t *caption : summaryCaptions)
        statements->addAction(navAction(QString::fromUtf16(caption),
                                        {summaryScreenName(QString::fromUtf16(caption)), Rights::Action::OpenSummary}));
    statements->addSeparator();
    statements->addAction(navAction(QStringLiteral("库存报警查询"), {QStringLiteral("kcbjForm"), Rights::Action::OpenStockAlarm}));
    statements->addAction(navAction(QStringLiteral("利润统计"), {QStringLiteral("lrform"), Rights::Action::OpenProfit}));
    // The button gets a second action for the same screen, with its own caption, under the same
    // right and availability rules as the menu entry.
    QToolButton *statementButton = addButton(
        QStringLiteral("dzd"), navAction(QStringLiteral(" 客户对账单"), {QStringLiteral("tj_Form"), Rights::Action::OpenStatement}),
        QStringLiteral("账"), QColor(0x00, 0x89, 0x7b));
    statementButton->setMenu(statements);
    // MenuButtonPopup splits the button: its face triggers the statement action, its arrow opens
    // the menu.
    statementButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The designer goes through a command so run can log 报表设计 before opening SprnForm.
    addButton(QStringLiteral("bbsj"), navAction(QStringLiteral("送货单设计"), {designerCommand, {}}),
              QStringLiteral("设"), QColor(0x39, 0x49, 0xab));

    auto *system = new QMenu(this);
    system->setObjectName(QStringLiteral("xtsz"));
    system->addAction(navAction(QStringLiteral("系统设置"), {QStringLiteral("xhdwform"), Rights::Action::OpenSystemSettings}));
    system->addAction(navAction(QStringLiteral("用户管理"), {QStringLiteral("epassForm"), Rights::Action::OpenUserManagement}));
    system->addAction(navAction(QStringLiteral("界面设置"), {QStringLiteral("setlm_Form"), Rights::Action::OpenInterfaceSettings}));
    system->addAction(navAction(QStringLiteral("数据备份及恢复"), {QStringLiteral("sjbfForm"), {}}));
    menuButton(QStringLiteral("xt"), QStringLiteral("系统设置"), QStringLiteral("系"), QColor(0x54, 0x6e, 0x7a), system);

    auto *help = new QMenu(this);
    help->setObjectName(QStringLiteral("PopupMenu3"));
    help->addAction(navAction(QStringLiteral("帮助"), {helpCommand, {}}));
    help->addAction(navAction(QStringLiteral("计算器"), {calculatorCommand, {}}));
    help->addAction(navAction(QStringLiteral("关于"), {QStringLiteral("AboutForm"), {}}));
    help->addSeparator();
    // This 用户管理 opens the user form in a modal window through usersModalCommand, while the system
    // menu's entry opens it as a page.
    help->addAction(navAction(QStringLiteral("用户管理"), {usersModalCommand, Rights::Action::OpenUserManagement}));
    help->addAction(navAction(QStringLiteral("商品资料"), {QStringLiteral("xzcpForm"), Rights::Action::OpenProductWindow}));
    help->addAction(navAction(QStringLiteral("数据备份"), {QStringLiteral("sjbk_form"), Rights::Action::Backup}));
    help->addAction(navAction(QStringLiteral("数据恢复"), {QStringLiteral("sjhf_form"), Rights::Action::RestoreFromMenu}));
    menuButton(QStringLiteral("hep"), QStringLiteral("帮助"), QStringLiteral("帮"), QColor(0x00, 0x83, 0x8f), help);

    bar->addSeparator();
    addButton(QStringLiteral("ext"), navAction(QStringLiteral("退出"), {exitCommand, {}}),
              QStringLiteral("退"), QColor(0xc6, 0x28, 0x28));
}

void MainWindow::buildGroupBar()
{
    m_groupBar = new QToolBox(this);
    m_groupBar->setObjectName(QStringLiteral("groupBar"));
    m_groupBar->setMinimumWidth(180);
    const QString treeStyle = QStringLiteral("QTreeWidget::item { padding: 3px; }"
                                             "QTreeWidget::item:selected { color: red; background: white; }");
    auto tree = [&](const QString &name) {
        auto *widget = new QTreeWidget(m_groupBar);
        widget->setObjectName(name);
        widget->setHeaderHidden(true);
        widget->setRootIsDecorated(false);
        widget->setStyleSheet(treeStyle);
        return widget;
    };

    // The customer group holds the tree trv until a screen places the panel built around it.
    m_customerGroup = new QWidget(m_groupBar);
    m_customerGroup->setProperty("group", QStringLiteral("RzGroup1"));
    auto *customerLayout = new QVBoxLayout(m_customerGroup);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    m_customerTree = tree(QStringLiteral("trv"));
    // trv alone shows branch decoration; the navigation trees stay flat.
    m_customerTree->setRootIsDecorated(true);
    customerLayout->addWidget(m_customerTree);
    // The customer group is the first item, index 0, which the currentChanged handler below relies
    // on.
    m_groupBar->addItem(m_customerGroup, AppIcons::tile(QStringLiteral("客"), QColor(0x43, 0xa0, 0x47)), QStringLiteral("客户"));

    m_statementTree = tree(QStringLiteral("dztrv"));
    navItem(m_statementTree, QStringLiteral("客户对账单"), {QStringLiteral("tj_Form"), Rights::Action::OpenStatement});
    for (const char16_t *caption : summaryCaptions)
        navItem(m_statementTree, QString::fromUtf16(caption),
                {summaryScreenName(QString::fromUtf16(caption)), Rights::Action::OpenSummary});
    navItem(m_statementTree, QStringLiteral("库存报警查询"), {QStringLiteral("kcbjForm"), Rights::Action::OpenStockAlarm});
    navItem(m_statementTree, QStringLiteral("利润统计"), {QStringLiteral("lrform"), Rights::Action::OpenProfit});
    m_groupBar->addItem(m_statementTree, AppIcons::tile(QStringLiteral("账"), QColor(0x00, 0x89, 0x7b)), QStringLiteral("客户对账单"));

    m_systemTree = tree(QStringLiteral("xttrv"));
    navItem(m_systemTree, QStringLiteral("系统设置"), {QStringLiteral("xhdwform"), Rights::Action::OpenSystemSettings});
    navItem(m_systemTree, QStringLiteral("用户管理"), {QStringLiteral("epassForm"), Rights::Action::OpenUserManagement});
    navItem(m_systemTree, QStringLiteral("界面设置"), {QStringLiteral("setlm_Form"), Rights::Action::OpenInterfaceSettings});
    navItem(m_systemTree, QStringLiteral("数据备份及恢复"), {QStringLiteral("sjbfForm"), {}});
    navItem(m_systemTree, QStringLiteral("送货单设计"), {designerCommand, {}});
    m_groupBar->addItem(m_systemTree, AppIcons::tile(QStringLiteral("系"), QColor(0x54, 0x6e, 0x7a)), QStringLiteral("系统设置"));

    // Only the statement and system trees navigate; trv gets no click handler here.
    for (QTreeWidget *navTree : {m_statementTree, m_systemTree}) {
        connect(navTree, &QTreeWidget::itemClicked, this, [this, navTree](QTreeWidgetItem *item) {
            for (const auto &[known, entry] : m_items) {
                // A click runs the entry only while its item is enabled, so an unavailable screen
                // does nothing; focus then returns to the tree.
                if (known == item && (item->flags() & Qt::ItemIsEnabled))
                    run(entry);
            }
            navTree->setFocus();
        });
    }
    // Opening the customer group brings the note page to the front.
    connect(m_groupBar, &QToolBox::currentChanged, this, [this](int index) {
        if (index == 0)
            bringToFront(FixedPage::Entry);
    });
}

void MainWindow::buildPages()
{
    // Added in the order of FixedPage.
    m_pages = new PageHost(this);
    // The first two fixed pages start empty; their content arrives through setEntryPage and
    // setRegisterPage.
    m_pages->addFixedPage(placeholder(QStringLiteral("entryPage"), QString()), QStringLiteral("打印送货单"));
    m_pages->addFixedPage(placeholder(QStringLiteral("registerPage"), QString()), QStringLiteral("送货单记录"));
    auto *flow = new FlowChartPage;
    m_pages->addFixedPage(flow, QStringLiteral("软件流程图"));
    // The flow chart starts in front; start may then bring the note page forward.
    bringToFront(FixedPage::FlowChart);
    // The flow buttons use the toolbar's screen names and rights, with ldy bringing the note page
    // forward and lhelp opening help; lys gets no action and stays disabled.
    const std::pair<const char *, NavEntry> flowButtons[] = {
        {"lcp", {QStringLiteral("SpForm"), {}}},
        {"lkh", {QStringLiteral("custForm"), Rights::Action::OpenCustomers}},
        {"lxs", {QStringLiteral("xsddForm"), {}}},
        {"lrk", {QStringLiteral("cginForm"), {}}},
        {"lgys", {QStringLiteral("gysForm"), Rights::Action::OpenSuppliers}},
        {"ldy", {firstPageCommand, {}}},
        {"ldz", {QStringLiteral("tj_Form"), Rights::Action::OpenStatement}},
        {"lhelp", {helpCommand, {}}},
    };
    for (const auto &[name, entry] : flowButtons) {
        QToolButton *button = flow->button(QLatin1String(name));
        auto *action = navAction(button->text(), entry);
        action->setIcon(button->icon());
        // As the default action it sets the button's text, icon and enabled state, so
        // refreshAvailability governs the flow buttons too; the icon is copied first so the button
        // keeps its tile.
        button->setDefaultAction(action);
    }
    // A page whose build fails is reported in an error box.
    connect(m_pages, &PageHost::buildFailed, this, [this](const QString &message) { MessageBoxes::critical(this, message); });
}

void MainWindow::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("RzStatusBar1"));
    setStatusBar(bar);
    m_clock = new QLabel(bar);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_weekday = new QLabel(bar);
    m_weekday->setObjectName(QStringLiteral("wk"));
    m_user = new QLabel(bar);
    m_user->setObjectName(QStringLiteral("czyh"));
    for (QLabel *pane : {m_clock, m_weekday, m_user}) {
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setContentsMargins(6, 0, 6, 0);
    }
    bar->addWidget(m_clock);
    bar->addWidget(m_weekday);
    bar->addWidget(m_user, 1);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    auto tick = [this] { m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); };
    connect(m_timer, &QTimer::timeout, this, tick);
    // The clock is filled once now so it is not blank before the timer, which start launches,
    // first fires.
    tick();
}

void MainWindow::setEntryPage(QWidget *page)
{
    // The page becomes the fixed page's content and is kept for applyCaptions.
    m_pages->setFixedContent(int(FixedPage::Entry), page);
    m_entryPage = page;
}

void MainWindow::setRegisterPage(QWidget *page)
{
    m_pages->setFixedContent(int(FixedPage::Register), page);
    m_registerPage = page;
}

void MainWindow::setCustomerPanel(QWidget *panel)
{
    // The panel has already taken the tree into its own layout; it now fills the group.
    m_customerGroup->layout()->addWidget(panel);
}

void MainWindow::bringToFront(FixedPage page) { m_pages->setCurrentIndex(int(page)); }
bool MainWindow::isInFront(FixedPage page) const { return m_pages->currentIndex() == int(page); }

void MainWindow::registerGrid(DataGrid *grid, const QString &section, GridRole role)
{
    // Grids are kept in registration order; section names the grid's part of the layout file, and
    // role decides which captions applyCaptions sets on it.
    m_grids.append({grid, section, role});
}

void MainWindow::saveGridLayouts() const
{
    const QString ini = m_context->filePath(GridLayoutFile::fileName());
    // Every registered grid writes into the one layout file, each under its own section.
    for (const auto &[grid, section, role] : m_grids)
        grid->saveLayout(ini, section);
}

void MainWindow::applyCaptions()
{
    const ScreenCaptions &captions = m_context->captions();
    // Either page may be unset or already gone; only those present get their header labels.
    for (QWidget *page : {m_entryPage.data(), m_registerPage.data()}) {
        if (page)
            CaptionApplier::applyHeaderLabels(page, captions);
    }
    // The unit column list is rebuilt on each call, so repeated calls do not list a column twice.
    m_unitColumns.clear();
    for (const auto &[grid, section, role] : m_grids) {
        if (role == GridRole::RegisterGrid)
            CaptionApplier::applyRegisterGridTitles(grid, captions);
        if (role != GridRole::LineGrid && role != GridRole::RegisterLineGrid)
            continue;
        // Titles are read before applyLineColumns renames the columns, so the 单位 and 其它1 columns
        // are found by their built-in titles even when a caption renames them.
        const QStringList builtInTitles = [&] {
            QStringList titles;
            for (const QString &field : grid->fieldNames())
                titles << grid->columnTitle(field);
            return titles;
        }();
        CaptionApplier::applyLineColumns(grid, captions);
        for (int i = 0; i < builtInTitles.size(); ++i) {
            if (builtInTitles.at(i) == QStringLiteral("单位"))
                m_unitColumns.append({grid, grid->fieldNames().at(i)});
            // In register line grids the column built as 其它1 picks from the price level names that
            // are not empty.
            if (role == GridRole::RegisterLineGrid && builtInTitles.at(i) == QStringLiteral("其它1"))
                grid->setPickList(grid->fieldNames().at(i), captions.nonEmptyPriceLevelNames());
        }
    }
}

void MainWindow::applyUnitPickLists()
{
    // Each unit column picks from the lookup list 单位, and grids already gone are skipped; this
    // also runs on every lookupListsChanged, so new units show without a restart.
    const QStringList units = LookupLists::entries(m_context->db(), QStringLiteral("单位"));
    for (const auto &[grid, field] : m_unitColumns) {
        if (grid)
            grid->setPickList(field, units);
    }
}

void MainWindow::createDayBackupFolder()
{
    const QString folder = m_context->filePath(QStringLiteral("数据备份"));
    // The day folder is the date as yyyyMMdd inside 数据备份 in the data folder; mkpath creates both
    // levels when missing and leaves existing ones alone.
    m_dayBackupFolder = QDir(folder).filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QDir().mkpath(m_dayBackupFolder);
}

void MainWindow::start()
{
    const QDate today = QDate::currentDate();
    m_weekday->setText(DateTexts::weekdayName(today));
    m_timer->start(1000);
    // startingUp is sent before the first dateRefreshed, so listeners can set up before they get
    // the date.
    emit startingUp();
    emit dateRefreshed(today);
    // With generated numbers the clerk starts on the note page; with numbers typed by hand the
    // page in front stays as it is.
    if (!NoteNumber::typedByHand(m_context->db()))
        bringToFront(FixedPage::Entry);
    createDayBackupFolder();
    // The layout file keeps order and widths; the columns ticked in 界面设置 are laid over it, so a
    // tick changed there shows or hides its column at this start whatever the file remembers.
    const QString ini = m_context->filePath(GridLayoutFile::fileName());
    for (const auto &[grid, section, role] : m_grids)
        grid->restoreLayout(ini, section);
    // Captions reach the context before applyCaptions reads them, and applyUnitPickLists comes
    // after it because it uses the unit columns applyCaptions has just found.
    m_context->setCaptions(ScreenCaptions::load(m_context->db()));
    applyCaptions();
    applyUnitPickLists();
    // Example: the login name Admin with an empty right shows only 当前用户:Admin; a right adds three
    // spaces, 权限: and its text.
    QString user = QStringLiteral("当前用户:") + m_context->loginName();
    if (!m_context->userRight().isEmpty())
        user += QStringLiteral("   权限:") + m_context->userRight();
    m_user->setText(user);
    // Without a try block here, a CoreError from prune leaves start.
    WorkLog::prune(m_context->db());
    // Without a window manager maximizing does nothing: fill the screen by hand too.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

bool MainWindow::openScreen(const QString &screenName, std::optional<Rights::Action> right)
{
    // Entries without a right skip the check; a refusal shows the Rights message and caption and
    // opens nothing.
    if (right) {
        if (const auto refusal = Rights::refusal(*right, m_context->userRight())) {
            MessageBoxes::warning(this, *refusal, Rights::refusalCaption());
            return false;
        }
    }
    // A page factory wins when a name is in both maps, and the page counts as opened only if
    // PageHost returns it.
    if (const auto page = m_pageFactories.constFind(screenName); page != m_pageFactories.constEnd())
        return m_pages->openPage(screenName, page.value()) != nullptr;
    if (const auto dialog = m_dialogFactories.constFind(screenName); dialog != m_dialogFactories.constEnd()) {
        // The dialog is parented to this window, shown modally and deleted when exec returns.
        std::unique_ptr<QDialog> window(dialog.value()(this));
        window->exec();
        return true;
    }
    // Unknown names return false without any message.
    return false;
}

void MainWindow::run(const NavEntry &entry)
{
    // Commands are matched before openScreen, so they need no factory.
    if (entry.screen == helpCommand) {
        showHelp();
    } else if (entry.screen == calculatorCommand) {
        startCalculator();
    } else if (entry.screen == firstPageCommand) {
        bringToFront(FixedPage::Entry);
    } else if (entry.screen == exitCommand) {
        close();
    } else if (entry.screen == designerCommand) {
        m_context->log(QStringLiteral("报表设计"));
        // No right is passed, so the designer opens without a right check.
        openScreen(QStringLiteral("SprnForm"));
    } else if (entry.screen == usersModalCommand) {
        // The dialog and its user form live only while exec runs; the form is deleted with the
        // dialog on return.
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("增加用户、设置权限、密码"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new EpassForm(m_context, &dialog));
        dialog.resize(760, 480);
        dialog.exec();
    } else {
        openScreen(entry.screen, entry.right);
    }
}

void MainWindow::showHelp()
{
    // One help window is made on first use and kept; later calls bring it back to the front.
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(this);
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

void MainWindow::startCalculator()
{
    // Calculators are tried in this order; the first found on the search path that starts wins,
    // and the warning shows only when all fail.
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    MessageBoxes::warning(this, QStringLiteral("本机没有安装计算器程序（如 gnome-calculator、kcalc、galculator）。"));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Each time the window becomes active the date is sent again, so listeners catch a day change
    // while the program stayed open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit dateRefreshed(QDate::currentDate());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Open screens write (or ask about) what they hold before the backup copies the file.
    bool keptOpen = false;
    // Pages close from the last index down, since each close can remove a page and shift the later
    // indexes.
    for (int index = m_pages->count() - 1; index >= 0; --index) {
        if (m_pages->isFixed(index))
            continue;
        const int before = m_pages->count();
        m_pages->closePageAt(index);
        // An unchanged count means that page refused to close; the loop still offers every other
        // page its close.
        keptOpen = keptOpen || m_pages->count() == before;
    }
    // A screen holding edits it could not write keeps the program open with it.
    if (keptOpen) {
        event->ignore();
        return;
    }
    // Layouts are saved only once every page is gone, and closing is emitted last, just before the
    // event is accepted.
    saveGridLayouts();
    emit closing();
    event->accept();
}
