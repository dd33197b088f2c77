#include "core/app/AppContext.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/accounts/AccountScreens.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The statement group's own entries open the real screens, each for 管理 and 财务 only.
class TestAccountScreens : public QObject
{
    Q_OBJECT

private slots:
    void entriesOpenTheRealScreensForTheirRights_data();
    void entriesOpenTheRealScreensForTheirRights();
};

void TestAccountScreens::entriesOpenTheRealScreensForTheirRights_data()
{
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
    context.setUser(1, QStringLiteral("Admin"), right);
    MainWindow window(&context);
    AccountScreens::install(&window, &context);

    MessageBoxCloser closer;
    if (where == u"tree") {
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("dztrv"));
        QTreeWidgetItem *item = tree->findItems(caption, Qt::MatchExactly).value(0);
        QVERIFY(item);
        QVERIFY(item->flags() & Qt::ItemIsEnabled);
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
        QCOMPARE(window.pages()->count(), 3);
    } else {
        QVERIFY(closer.texts().isEmpty());
        QWidget *page = window.pages()->openScreen(screen);
        QVERIFY(page);
        QVERIFY(page->findChild<QWidget *>(screen) || page->objectName() == screen);
        QCOMPARE(window.pages()->tabText(window.pages()->currentIndex()), caption);
    }
}

QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
