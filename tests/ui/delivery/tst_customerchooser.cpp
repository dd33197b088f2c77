/*
 * Drives the customer chooser and the order import on a full MainWindow with delivery, register
 * and customer screens installed, over a temporary database reset in init to two customers and
 * three products. The chooser runs modally, so a test queues its action through whenChooserOpens
 * before clicking the button that opens it. Imports finish through signals that the tests wait on
 * for up to 20 seconds. Sheet files are read from QINGHE_TEST_DATA's sheets folder. Results are
 * read from the customer tree, the entry page, recorded message boxes and WorkingLines::count.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/PartyChoiceModel.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/app/MainWindow.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/EntryOrderImport.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/RegisterScreens.h"
#include "ui/masterdata/CustomerScreens.h"
#include "ui/masterdata/PartyChooser.h"
#include "ui/masterdata/PartyListPage.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // Plain concatenation: with QINGHE_TEST_DATA unset the path becomes "/sheets/<name>".
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

// Runs action on the chooser once it is shown modally; a chooser the action left open is closed,
// so a failing check cannot leave the test waiting.
void whenChooserOpens(const std::function<void(PartyChooser *)> &action)
{
    // Opening the chooser blocks in its modal loop, so the action is run from a timer that polls
    // every 10 ms.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        // Ticks before a visible PartyChooser is the active modal widget do nothing and wait for
        // the next tick.
        auto *chooser = qobject_cast<PartyChooser *>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible())
            return;
        // The timer stops before action runs, so ticks arriving while action spins the event loop
        // cannot run it twice.
        timer->stop();
        timer->deleteLater();
        action(chooser);
        if (chooser->isVisible())
            chooser->reject();
    });
    timer->start();
}

// Double-clicks the cell in column 2 of row; the cell's centre must lie inside the viewport, or
// the click would miss.
void doubleClickRow(QTableView *view, int row)
{
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    QVERIFY(view->viewport()->rect().contains(cell.center()));
    // A real double click starts with a click on the same cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// The customer chooser beside the customer name and "导入客户订单", on the real main window with the
// customer tree, the entry page, the register and the customer list.
class TestCustomerChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chooserFiltersAndPicks();
    void chooserStaysOnScreen_data();
    void chooserStaysOnScreen();
    void orderImportFromTheEntryPage_data();
    void orderImportFromTheEntryPage();
    void newUserRound();

private:
    std::unique_ptr<MainWindow> startWindow();
    // The first EntryPage found among the window's children.
    EntryPage *entryPage() const { return m_window->findChild<EntryPage *>(); }
    QString treeSelection() const;

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
};

void TestCustomerChooser::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_db = std::make_unique<TempDatabase>();
    const QSqlDatabase db = m_db->db();
    // Emptying cust first leaves exactly the two customers below, whose pinyin initials the
    // chooser searches.
    Sql::exec(db, QStringLiteral("DELETE FROM cust"));
    Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户编号, 客户名称, 拼音首字母) VALUES (0, 'K1', '华南五金', 'hnwj')"));
    Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户编号, 客户名称, 拼音首字母) VALUES (0, 'K2', '鑫源学校', 'xyxx')"));
    Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 客户名称, 售价) VALUES "
                                 "('P1', '螺丝', 'M6', '盒', '华南五金', 2.5), ('P3', '垫片', 'M6', '个', '华南五金', 0.3), "
                                 "('P2', '螺母', 'M6', '盒', '红星超市', 1)"));
    m_context = std::make_unique<AppContext>(db, m_db->folder());
    m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
    m_window = std::make_unique<MainWindow>(m_context.get());
    DeliveryScreens::install(m_window.get(), m_context.get());
    RegisterScreens::install(m_window.get(), m_context.get());
    CustomerScreens::install(m_window.get(), m_context.get());
    // Started only after every screen set is installed.
    m_window->start();
}

void TestCustomerChooser::cleanup()
{
    // Released in reverse order of creation, so nothing outlives the database it uses.
    m_window.reset();
    m_context.reset();
    m_db.reset();
}

QString TestCustomerChooser::treeSelection() const
{
    QTreeWidgetItem *item = m_window->customerTree()->currentItem();
    // Empty when the tree has no current item.
    return item ? item->text(0) : QString();
}

void TestCustomerChooser::chooserFiltersAndPicks()
{
    EntryPage *page = entryPage();
    QSignalSpy chosen(page, &EntryPage::customerChosen);
    // Stays -1 if the chooser never opened, so the comparison with 2 also shows the callback ran.
    int shownRows = -1;
    whenChooserOpens([&](PartyChooser *chooser) {
        QCOMPARE(chooser->objectName(), QStringLiteral("scustForm"));
        shownRows = chooser->choices()->rowCount();
        // "xyx" matches only xyxx, the initials of 鑫源学校.
        QTest::keyClicks(chooser->searchEdit(), QStringLiteral("xyx"));
        QCOMPARE(chooser->choices()->rowCount(), 1);
        doubleClickRow(chooser->view(), 0);
    });
    page->findChild<QToolButton *>(QStringLiteral("SpeedButton11"))->click();
    QCOMPARE(shownRows, 2);
    QCOMPARE(chosen.count(), 1);
    // The pick is the tree's: the customer is selected there and the entry page shows it.
    QCOMPARE(treeSelection(), QStringLiteral("鑫源学校"));
    QCOMPARE(page->customerName(), QStringLiteral("鑫源学校"));
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("custname"))->text(), QStringLiteral("鑫源学校"));

    // Reopened, the search starts empty; closing picks nothing.
    whenChooserOpens([&](PartyChooser *chooser) {
        QCOMPARE(chooser->searchEdit()->text(), QString());
        QCOMPARE(chooser->choices()->rowCount(), 2);
        // gb closes the chooser without a pick, so the spy count stays 1 and the tree keeps 鑫源学校.
        chooser->findChild<QPushButton *>(QStringLiteral("gb"))->click();
    });
    page->findChild<QToolButton *>(QStringLiteral("SpeedButton11"))->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(treeSelection(), QStringLiteral("鑫源学校"));
}

void TestCustomerChooser::chooserStaysOnScreen_data()
{
    QTest::addColumn<QPoint>("fromCorner"); // the pointer, from the screen's top-left or (negative) bottom-right
    QTest::newRow("middle") << QPoint(700, 200);
    QTest::newRow("near the left edge") << QPoint(20, 100);
    QTest::newRow("bottom right") << QPoint(-5, -5);
}

void TestCustomerChooser::chooserStaysOnScreen()
{
    QFETCH(QPoint, fromCorner);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Negative offsets count back from the bottom-right: (-5, -5) gives area.right() - 5,
    // area.bottom() - 5.
    const QPoint pointer(fromCorner.x() >= 0 ? area.left() + fromCorner.x() : area.right() + fromCorner.x(),
                         fromCorner.y() >= 0 ? area.top() + fromCorner.y() : area.bottom() + fromCorner.y());
    PartyChooser *chooser = entryPage()->customerChooser();
    // The chooser must lie fully inside the available area wherever the pointer is.
    chooser->placeNear(pointer, 550);
    const QRect placed(chooser->pos(), chooser->size());
    QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    if (fromCorner == QPoint(700, 200))
        QCOMPARE(chooser->pos(), pointer + QPoint(-550, 15));
}

void TestCustomerChooser::orderImportFromTheEntryPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("lines");
    // Both workbook formats import 3 lines; a file whose sheet has a different name is refused and
    // adds none.
    QTest::newRow("xls") << QStringLiteral("订单0506.xls") << true << 3;
    QTest::newRow("xlsx") << QStringLiteral("订单0506.xlsx") << true << 3;
    QTest::newRow("sheet named differently") << QStringLiteral("订单错表名.xls") << false << 0;
}

void TestCustomerChooser::orderImportFromTheEntryPage()
{
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(int, lines);
    EntryPage *page = entryPage();
    // The page starts on 华南五金, so the imported lines belong to it.
    QCOMPARE(page->customerName(), QStringLiteral("华南五金"));
    QSignalSpy finished(page->orderImport(), &EntryOrderImport::finished);
    MessageBoxCloser closer;
    // The file chooser is replaced by a function returning the fixture path, so no dialog opens.
    page->orderImport()->setFileChooser([&] { return fixture(file); });
    page->findChild<QPushButton *>(QStringLiteral("BitBtn11"))->click();
    QVERIFY(finished.wait(20000));
    QCOMPARE(closer.boxes().size(), 1);
    // Exactly one box, titled and worded by outcome.
    QCOMPARE(closer.boxes().first().title, ok ? QStringLiteral("操作提示") : QStringLiteral("错误提示"));
    QCOMPARE(closer.lastText(), ok ? QStringLiteral("导入操作成功！")
                                   : QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致"));
    QCOMPARE(page->grid()->view()->model()->rowCount(), lines);
    // The lines are counted both in the grid and in the database under the page's customer and
    // psid.
    QCOMPARE(WorkingLines::count(m_db->db(), {QStringLiteral("华南五金"), page->customerPsid(), QString()}), lines);
    // The progress bar is hidden again once the import finishes.
    QVERIFY(!page->findChild<QProgressBar *>(QStringLiteral("qdpgb"))->isVisible());
}

// A new user: import a customer sheet on the customer list, find the new customer by pinyin in the
// chooser, import its order sheet into the note.
void TestCustomerChooser::newUserRound()
{
    MessageBoxCloser closer;
    QVERIFY(m_window->openScreen(QStringLiteral("custForm"), Rights::Action::OpenCustomers));
    auto *list = m_window->findChild<PartyListPage *>(QStringLiteral("custForm"));
    QVERIFY(list);
    QSignalSpy imported(list, &PartyListPage::importFinished);
    list->importFile(fixture(QStringLiteral("客户.xlsx")));
    QVERIFY(imported.wait(20000));
    QCOMPARE(closer.lastText(), QStringLiteral("导入客户操作成功！"));
    // Four top-level items against the two seeded, so the tree picked up the imported customers.
    QCOMPARE(m_window->customerTree()->topLevelItemCount(), 4); // the tree shows the new customers

    // The order sheet names 华南五金 as the products' customer; the lines go to the chosen customer.
    whenChooserOpens([](PartyChooser *chooser) {
        QTest::keyClicks(chooser->searchEdit(), QStringLiteral("xyxx"));
        doubleClickRow(chooser->view(), 0);
    });
    entryPage()->findChild<QToolButton *>(QStringLiteral("SpeedButton11"))->click();
    QCOMPARE(entryPage()->customerName(), QStringLiteral("鑫源学校"));
    QSignalSpy finished(entryPage()->orderImport(), &EntryOrderImport::finished);
    entryPage()->orderImport()->setFileChooser([] { return fixture(QStringLiteral("订单0506.xls")); });
    entryPage()->findChild<QPushButton *>(QStringLiteral("BitBtn11"))->click();
    QVERIFY(finished.wait(20000));
    QCOMPARE(closer.lastText(), QStringLiteral("导入操作成功！"));
    QCOMPARE(WorkingLines::count(m_db->db(), {QStringLiteral("鑫源学校"), entryPage()->customerPsid(), QString()}), 3);
    // Nothing lands under the name that the sheet itself gives.
    QCOMPARE(WorkingLines::count(m_db->db(), {QStringLiteral("华南五金"), QVariant(), QString()}), 0);
}

QTEST_MAIN(TestCustomerChooser)
#include "tst_customerchooser.moc"
