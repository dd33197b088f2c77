#pragma once

#include "core/common/Rights.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class AppContext;
class DataGrid;
class PageHost;
class QAction;
class QDialog;
class QLabel;
class QTimer;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

// The main window Form1: tool bar, group bar (customer tree trv, statement tree dztrv, system
// tree xttrv), the page control pgc with the fixed pages, and the status bar.
//
// Screens plug in by name (their objectName):
//  - pages opened by the tab host: registerPage("SpForm", factory). Names the navigation uses:
//    SpForm, custForm, xsddForm, cginForm, gysForm, tj_Form, xhdwform, epassForm, kcbjForm,
//    lrform, and one per summary table, summaryScreenName("送货汇总表(客户)") and so on;
//  - modal windows: registerDialog("SprnForm" (format list in design mode), "sjbfForm",
//    "sjbk_form", "sjhf_form", "xzcpForm" (product window with cost), "setlm_Form", "AboutForm").
// A navigation entry whose screen is not registered stays visible but disabled.
// The fixed pages' content: setEntryPage() ("打印送货单"), setRegisterPage() ("送货单记录"), whose
// header labels (named as ScreenCaptions::headerFields() says) get the firm's names at start;
// bringToFront() selects one of them. The customer group's content: setCustomerPanel().
// Grids whose layout lives in qvjxc.ini: registerGrid() before start().
// Screens place themselves through these calls and learn of each other's changes from the
// AppContext's signals; none looks into the window for another screen's widgets.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    using PageFactory = std::function<QWidget *(QWidget *parent)>;
    using DialogFactory = std::function<QDialog *(QWidget *parent)>;
    enum class GridRole { Plain, LineGrid, RegisterLineGrid, RegisterGrid };
    enum class FixedPage { Entry, Register, FlowChart }; // the first three pages of pgc, in this order

    explicit MainWindow(AppContext *context, QWidget *parent = nullptr);

    void registerPage(const QString &screenName, PageFactory factory);
    void registerDialog(const QString &screenName, DialogFactory factory);
    static QString summaryScreenName(const QString &caption) { return QStringLiteral("summary:") + caption; }

    void setEntryPage(QWidget *page);
    void setRegisterPage(QWidget *page);
    void bringToFront(FixedPage page);
    bool isInFront(FixedPage page) const;

    // The customer group (RzGroup1) shows the tree trv alone until a panel built around that tree
    // (search, new-customer button, the tree) is placed there; the panel then fills the group.
    QTreeWidget *customerTree() const { return m_customerTree; }
    void setCustomerPanel(QWidget *panel);

    PageHost *pages() const { return m_pages; }

    // Captions of the firm are laid over the grid at start-up (line and register grids) and its
    // layout is restored from / saved to section of qvjxc.ini.
    void registerGrid(DataGrid *grid, const QString &section, GridRole role = GridRole::Plain);
    void saveGridLayouts() const;

    // The start-up work once the user is logged in, ending with the window shown maximized.
    void start();
    QString dayBackupFolder() const { return m_dayBackupFolder; }

    // Opens a screen from the navigation after its rights check (read now); false when refused
    // or not available.
    bool openScreen(const QString &screenName, std::optional<Rights::Action> right = std::nullopt);
    bool isAvailable(const QString &screenName) const;

signals:
    void startingUp();                     // pages fill their lists, trees and numbers
    void dateRefreshed(const QDate &today); // at start-up and on every activation: kp := today
    void closing();                        // after the layouts are saved (the automatic backup)

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct NavEntry
    {
        QString screen;                     // screen name, or a built-in command ("help", ...)
        std::optional<Rights::Action> right;
    };

    void buildToolBar();
    void buildGroupBar();
    void buildPages();
    void buildStatusBar();
    void registerBuiltInScreens();
    QAction *navAction(const QString &caption, const NavEntry &entry);
    QTreeWidgetItem *navItem(QTreeWidget *tree, const QString &caption, const NavEntry &entry);
    void run(const NavEntry &entry);
    void refreshAvailability();
    void applyCaptions();
    void startCalculator();
    void showHelp();
    void createDayBackupFolder();

    AppContext *m_context;
    PageHost *m_pages;
    QPointer<QWidget> m_entryPage;
    QPointer<QWidget> m_registerPage;
    QToolBox *m_groupBar;
    QWidget *m_customerGroup;
    QTreeWidget *m_customerTree;
    QTreeWidget *m_statementTree;
    QTreeWidget *m_systemTree;
    QLabel *m_clock;
    QLabel *m_weekday;
    QLabel *m_user;
    QTimer *m_timer;
    QHash<QString, PageFactory> m_pageFactories;
    QHash<QString, DialogFactory> m_dialogFactories;
    QList<std::pair<QAction *, NavEntry>> m_actions;
    QList<std::pair<QTreeWidgetItem *, NavEntry>> m_items;
    QList<std::tuple<DataGrid *, QString, GridRole>> m_grids;
    QDialog *m_helpWindow = nullptr;
    QString m_dayBackupFolder;
};
