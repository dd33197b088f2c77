/*
 * Checks that the three statement-group entries, reached from the dztrv tree or the khdzd menu,
 * open their screens only for the 管理 and 财务 rights and show an information box for any other
 * right. It also checks that opening a screen costs work that does not grow with the data. Each
 * test builds, in this order, a fresh TempDatabase, an AppContext for a user with one right, a
 * MainWindow, and then calls AccountScreens::install before it triggers an entry. The cost test
 * wraps one trigger in EngineWork to count database engine instructions, once on a small file and
 * once after adding thousands of rows, and compares the two counts.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "support/EngineWork.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/accounts/AccountScreens.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Triggers the first khdzd menu action whose text equals caption. QFAIL returns only from this
// helper, so the caller has to check QTest::currentTestFailed() afterwards to stop.
void triggerMenuEntry(MainWindow *window, const QString &caption)
{
    auto *menu = window->findChild<QMenu *>(QStringLiteral("khdzd"));
    for (QAction *action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + caption));
}

} // namespace

// The statement group's own entries open the real screens, each for 管理 and 财务 only; a screen
// opens empty, without reading the file's lines or products.
class TestAccountScreens : public QObject
{
    Q_OBJECT

private slots:
    void entriesOpenTheRealScreensForTheirRights_data();
    void entriesOpenTheRealScreensForTheirRights();
    void openingCostsTheSameOnAFileOfAnySize_data();
    void openingCostsTheSameOnAFileOfAnySize();
};

void TestAccountScreens::entriesOpenTheRealScreensForTheirRights_data()
{
    // One row per entry, place and right: 3 entries × 2 places × 4 rights = 24 rows, named for
    // example "menu lrform 操作".
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("screen"); // empty: refused
    const struct
    {
        const char *caption;
        const char *screen;
    } entries[] = {{"客户对账单", "tj_Form"}, {"利润统计", "lrform"}, {"库存报警查询", "kcbjForm"}};
    for (const auto &entry : entries) {
        for (const char *where : {"tree", "menu"}) {
            for (const char *right : {"管理", "财务", "操作", ""}) {
                // Only 管理 and 財务 expect the screen. 操作 and the empty right expect the refusal,
                // which the row encodes as an empty screen column.
                const bool allowed = QByteArray(right) == "管理" || QByteArray(right) == "财务";
                QTest::addRow("%s %s %s", where, entry.screen, right)
                    << QString::fromLatin1(where) << QString::fromUtf8(entry.caption) << QString::fromUtf8(right)
                    << (allowed ? QString::fromLatin1(entry.screen) : QString());
            }
        }
    }
}

void TestAccountScreens::entriesOpenTheRealScreensForTheirRights()
{
    QFETCH(QString, where);
    QFETCH(QString, caption);
    QFETCH(QString, right);
    QFETCH(QString, screen);
    qputenv("QINGHE_NO_LAUNCH", "1");
    TempDatabase temp;
    AppContext context(temp.db(), temp.folder());
    // The right is the only value that varies between rows; the user id and name stay fixed.
    context.setUser(1, QStringLiteral("Admin"), right);
    MainWindow window(&context);
    AccountScreens::install(&window, &context);

    // The closer exists before the click, so any message box the click raises is recorded and
    // closed instead of blocking the test.
    MessageBoxCloser closer;
    if (where == u"tree") {
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("dztrv"));
        // value(0) yields null when no item has that exact text, and QVERIFY then reports the
        // missing entry.
        QTreeWidgetItem *item = tree->findItems(caption, Qt::MatchExactly).value(0);
        QVERIFY(item);
        // The tree item is enabled for every right, so a refusal must come from the click handler,
        // not from a disabled item.
        QVERIFY(item->flags() & Qt::ItemIsEnabled);
        // The click is simulated by emitting itemClicked for column 0.
        emit tree->itemClicked(item, 0);
    } else {
        auto *menu = window.findChild<QMenu *>(QStringLiteral("khdzd"));
        QAction *action = nullptr;
        for (QAction *candidate : menu->actions()) {
            if (candidate->text() == caption)
                action = candidate;
        }
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
    }
    if (screen.isEmpty()) {
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("您没有权限使用此功能！")});
        QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
        // A refused entry adds no tab, so the page host still holds the 3 pages the test expects.
        QCOMPARE(window.pages()->count(), 3);
    } else {
        QVERIFY(closer.texts().isEmpty());
        // The page returned for the screen name must carry that name itself or on a child, and the
        // current tab must be titled with the entry's caption.
        QWidget *page = window.pages()->openScreen(screen);
        QVERIFY(page);
        QVERIFY(page->findChild<QWidget *>(screen) || page->objectName() == screen);
        QCOMPARE(window.pages()->tabText(window.pages()->currentIndex()), caption);
    }
}

void TestAccountScreens::openingCostsTheSameOnAFileOfAnySize_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("screen");
    QTest::newRow("statement") << QStringLiteral("客户对账单") << QStringLiteral("tj_Form");
    QTest::newRow("profit") << QStringLiteral("利润统计") << QStringLiteral("lrform");
    QTest::newRow("stock alarm") << QStringLiteral("库存报警查询") << QStringLiteral("kcbjForm");
}

void TestAccountScreens::openingCostsTheSameOnAFileOfAnySize()
{
    QFETCH(QString, caption);
    QFETCH(QString, screen);
    qputenv("QINGHE_NO_LAUNCH", "1");
    TempDatabase temp;
    const QSqlDatabase db = temp.db();
    AppContext context(db, temp.folder());
    context.setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
    NoteFixture::note(db, QStringLiteral("S1"), QStringLiteral("甲公司"), QStringLiteral("已打印"),
                      {NoteFixture::Line{QStringLiteral("P1"), 2, {}, {}, 10.0}});
    NoteFixture::product(db, QStringLiteral("P1"), 1);

    // The engine's instructions while the entry opens its screen in a fresh main window.
    const auto opening = [&](qint64 *instructions) {
        // Each call builds its own window and installs the entries again, so the second count gets
        // no benefit from anything the first call opened.
        MainWindow window(&context);
        AccountScreens::install(&window, &context);
        window.show();
        // Counting starts only after the window is built and shown, so instructions() measures the
        // trigger alone.
        EngineWork work(db);
        triggerMenuEntry(&window, caption);
        *instructions = work.instructions();
        // QVERIFY here returns only from the lambda, which is why the caller checks
        // currentTestFailed() after the first call.
        QVERIFY(window.pages()->openScreen(screen));
    };
    qint64 few = 0;
    opening(&few);
    // Stops before the bulk inserts if the small-file opening already failed inside the lambda or
    // the menu helper.
    QVERIFY(!QTest::currentTestFailed());

    // Thousands of lines of a printed note, and as many products below their lower limit.
    const int added = 5000;
    // The recursive CTE yields i = 1 to 5000. It is put in front of each insert, so one statement
    // adds all the rows.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(added);
    // Adds 5000 lines, L1 to L5000, to the printed note S1. Any screen that read note lines on
    // opening would pay for each of them.
    Sql::exec(db, numbers + QStringLiteral("INSERT INTO shdsp (送货单号, 客户名称, 商品编号, 名称, 数量, 售价, 金额, 其它3) "
                                           "SELECT 'S1', '甲公司', 'L' || i, '货品', 1, 10, 10, 3 FROM n"));
    // Adds 5000 products with stock 0 under a lower limit of 5, so every one of them belongs in
    // the stock alarm list if that list were read on opening.
    Sql::exec(db, numbers + QStringLiteral("INSERT INTO sp (商品编号, 名称, 库存, 库存下限) SELECT 'L' || i, '货品', 0, 5 FROM n"));
    qint64 many = 0;
    opening(&many);
    // Less than one instruction per added row: nothing was read or summed row by row.
    QVERIFY2(many - few < added, qPrintable(QStringLiteral("%1 instructions with a few rows, %2 with %3 more")
                                                .arg(few).arg(many).arg(added)));
}

QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
