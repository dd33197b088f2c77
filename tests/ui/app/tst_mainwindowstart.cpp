#include "core/app/AppContext.h"
#include "core/common/GridLayoutFile.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteListModel.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/app/SetlmForm.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/RegisterPage.h"
#include "ui/delivery/RegisterScreens.h"
#include "ui/widgets/DataGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

// The main window started as the program starts it, with the real note and register pages:
// the firm's names on their labels, the line columns as ticked in 界面设置, the customer panel
// option and the page in front.
class TestMainWindowStart : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;

    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = std::make_unique<MainWindow>(m_context.get());
        DeliveryScreens::install(window.get(), m_context.get());
        RegisterScreens::install(window.get(), m_context.get());
        window->start();
        return window;
    }

    static EntryPage *entryPage(MainWindow *window) { return window->findChild<EntryPage *>(); }
    static RegisterPage *registerPage(MainWindow *window) { return window->findChild<RegisterPage *>(); }

    // Three customers at the top of the tree (甲公司 first, so it is the one selected at start),
    // each with one stored note: S001, S002, S003.
    void addCustomersWithNotes()
    {
        const QSqlDatabase db = m_db->db();
        Sql::exec(db, QStringLiteral("DELETE FROM cust"));
        NoteFixture::product(db, QStringLiteral("A"), 100);
        int number = 0;
        for (const char16_t *name : {u"甲公司", u"乙商行", u"乙商行东店"}) {
            Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, :n)"), {{":n", QString::fromUtf16(name)}});
            NoteFixture::note(db, QStringLiteral("S00%1").arg(++number), QString::fromUtf16(name), QStringLiteral("未打印"),
                              {{QStringLiteral("A"), 2.0}});
        }
    }

    qint64 notePsid(const QString &number) const
    {
        return Sql::scalar(m_db->db(), QStringLiteral("SELECT psid FROM shd WHERE 送货单号 = :n"), {{":n", number}}).toLongLong();
    }

    void setScreenSetting(const QString &column, const QVariant &value)
    {
        // Column names are our own fixed ones; only the value is bound.
        Sql::exec(m_db->db(), QStringLiteral("UPDATE setlm SET %1 = :v").arg(column), {{":v", value}});
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_db->db(), m_db->folder());
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
    }
    void cleanup()
    {
        m_context.reset();
        m_db.reset();
    }

    // Each name the firm gives reaches the label beside its box, on the entry page and in the register.
    void firmNamesReachTheLabels_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("firmName");
        QTest::addColumn<QString>("entryLabel");
        QTest::addColumn<QString>("entryBox");
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("registerLabel"); // empty: none in the register
        QTest::addColumn<QString>("registerBox");
        QTest::addColumn<QString>("registerBuiltIn");
        QTest::newRow("发货方式") << "发货方式" << "运输方式" << "fhfs" << "fhedit" << "发货方式" << "" << "" << "";
        QTest::newRow("送货车牌 as driver") << "送货车牌" << "司机" << "lshcp" << "shcp" << "送货车牌" << "cp" << "cpedit" << "车牌";
        QTest::newRow("收款方式 as settlement") << "收款方式" << "结算方式" << "lskfs" << "skfs" << "付款方式" << "sskfs" << "skedit" << "付款方式";
        QTest::newRow("送货地址") << "送货地址" << "收货地址" << "lshdz" << "shdz" << "送货地址" << "" << "" << "";
        QTest::newRow("联系电话") << "联系电话" << "座机" << "llxdh" << "lxdh" << "电话" << "" << "" << "";
        QTest::newRow("手机") << "手机" << "移动电话" << "lsj" << "sjedit" << "手机" << "" << "" << "";
        QTest::newRow("联系人") << "联系人" << "收货人" << "llxr" << "lxr" << "联系人" << "" << "" << "";
        QTest::newRow("业务员 as merchandiser") << "业务员" << "跟单员" << "lywy" << "ywy" << "业务员" << "slywy" << "ywedit" << "业务员";
        QTest::newRow("订单号码") << "订单号码" << "订单号" << "lddno" << "ddno" << "合同号" << "" << "" << "";
        QTest::newRow("客户备注") << "客户备注" << "说明" << "lbz" << "bz" << "备注" << "" << "" << "";
    }
    void firmNamesReachTheLabels()
    {
        QFETCH(QString, column);
        QFETCH(QString, firmName);
        QFETCH(QString, entryLabel);
        QFETCH(QString, entryBox);
        QFETCH(QString, builtIn);
        QFETCH(QString, registerLabel);
        QFETCH(QString, registerBox);
        QFETCH(QString, registerBuiltIn);

        auto check = [&](MainWindow *window, const QString &entryText, const QString &registerText) {
            const auto entryLabels = entryPage(window)->findChildren<QLabel *>(entryLabel);
            QCOMPARE(entryLabels.size(), 1);
            QCOMPARE(entryLabels.first()->text(), entryText);
            QVERIFY(entryLabels.first()->buddy());
            QCOMPARE(entryLabels.first()->buddy()->objectName(), entryBox);
            if (registerLabel.isEmpty())
                return;
            const auto registerLabels = registerPage(window)->findChildren<QLabel *>(registerLabel);
            QCOMPARE(registerLabels.size(), 1);
            QCOMPARE(registerLabels.first()->text(), registerText);
            QVERIFY(registerLabels.first()->buddy());
            QCOMPARE(registerLabels.first()->buddy()->objectName(), registerBox);
        };

        setScreenSetting(column, firmName);
        {
            auto window = startWindow();
            check(window.get(), firmName, firmName);
        }
        if (QTest::currentTestFailed())
            return;
        // Cleared: the built-in names come back at the next start.
        setScreenSetting(column, QString());
        auto window = startWindow();
        check(window.get(), builtIn, registerBuiltIn);
    }

    // A tick changed in 界面设置 shows or hides its column at the next start, though the layout
    // file saved at the last close remembers the column the other way; widths stay as saved.
    void columnTicksWinOverTheLayoutFile()
    {
        setScreenSetting(QStringLiteral("颜色"), 1);
        setScreenSetting(QStringLiteral("产地"), 0);
        {
            auto window = startWindow();
            DataGrid *lines = entryPage(window.get())->grid();
            QVERIFY(lines->isColumnVisible(QStringLiteral("颜色")));
            QVERIFY(!lines->isColumnVisible(QStringLiteral("产地")));
            lines->setColumnWidth(QStringLiteral("名称"), 333);
            window->close();
        }
        SetlmForm form(m_context.get());
        form.show();
        form.findChild<QCheckBox *>(QStringLiteral("颜色"))->setChecked(false);
        form.findChild<QCheckBox *>(QStringLiteral("产地"))->setChecked(true);
        {
            MessageBoxCloser closer;
            form.save();
            QCOMPARE(closer.texts(), QStringList{QStringLiteral("设置已经保存！")});
        }
        // A flag nobody set counts as no.
        setScreenSetting(QStringLiteral("类别"), QVariant(QMetaType(QMetaType::Int)));

        auto window = startWindow();
        QStringList wrong;
        for (DataGrid *grid : {entryPage(window.get())->grid(), registerPage(window.get())->linesGrid()}) {
            const std::pair<const char16_t *, bool> expected[] = {{u"颜色", false}, {u"产地", true}, {u"类别", false}};
            for (const auto &[field, visible] : expected) {
                if (grid->isColumnVisible(QString::fromUtf16(field)) != visible)
                    wrong << grid->objectName() + u':' + QString::fromUtf16(field);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
        DataGrid *lines = entryPage(window.get())->grid();
        QCOMPARE(lines->view()->columnWidth(lines->column(QStringLiteral("名称"))), 333);
    }

    // The entry grid's layout lives in the section "h" of the layout file: a file holding it (in
    // any case, "H") is read at start, and closing writes the grid back under that same section.
    void entryGridLayoutUnderItsSection()
    {
        const QString ini = m_context->filePath(GridLayoutFile::fileName());
        auto widthOfName = [](const GridLayout &layout) {
            for (const GridLayout::Column &column : layout.columns) {
                if (column.field == QStringLiteral("名称"))
                    return column.width;
            }
            return -1;
        };
        {
            auto window = startWindow();
            GridLayout layout = entryPage(window.get())->grid()->columnLayout();
            for (GridLayout::Column &column : layout.columns) {
                if (column.field == QStringLiteral("名称"))
                    column.width = 277;
            }
            QVERIFY(GridLayoutFile::save(ini, QStringLiteral("H"), layout));
        }
        auto window = startWindow();
        DataGrid *lines = entryPage(window.get())->grid();
        QCOMPARE(lines->view()->columnWidth(lines->column(QStringLiteral("名称"))), 277);
        lines->setColumnWidth(QStringLiteral("名称"), 311);
        window->close();
        const std::optional<GridLayout> saved = GridLayoutFile::load(ini, QStringLiteral("h"));
        QVERIFY(saved);
        QCOMPARE(widthOfName(*saved), 311);
        QVERIFY(!GridLayoutFile::load(ini, QStringLiteral("hgrid")));
    }

    // 是否显示客户 hides the customer's details only; the note's own fields stay in view.
    void customerPanelOptionHidesOnlyTheDetails_data()
    {
        QTest::addColumn<bool>("showCustomer");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void customerPanelOptionHidesOnlyTheDetails()
    {
        QFETCH(bool, showCustomer);
        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 是否显示客户 = :on"), {{":on", showCustomer ? 1 : 0}});
        auto window = startWindow();
        EntryPage *page = entryPage(window.get());
        auto shown = [&](const char *name) {
            auto *widget = page->findChild<QWidget *>(QLatin1String(name));
            return widget && widget->isVisibleTo(page);
        };
        QCOMPARE(shown("kpan"), showCustomer);
        for (const char *detail : {"custno", "lxr", "shdz", "lxdh", "sjedit", "cz", "bz"})
            QVERIFY2(shown(detail) == showCustomer, detail);
        for (const char *field : {"custname", "shdno", "kp", "kpdate", "shdmc", "khjg", "dymc", "fhedit", "shcp", "skfs",
                                  "kpfs", "ywy", "ddno", "bdydj", "sqje", "bcsk", "ljqk", "hgrid", "sp", "pshd"})
            QVERIFY2(shown(field), field);

        // Enter from the customer name passes over hidden details.
        window->pages()->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *name = page->findChild<QLineEdit *>(QStringLiteral("custname"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), showCustomer ? QStringLiteral("lxr") : QStringLiteral("bdydj"));
    }

    // The customer group lays its parts out one under the other: the search box, then the tree
    // filling the rest of the group, never drawn over the search.
    void customerTreeSitsBelowTheSearch()
    {
        auto window = startWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("trv"));
        auto *search = window->findChild<QLineEdit *>(QStringLiteral("Lnode"));
        QVERIFY(tree && search);
        QVERIFY(tree->isVisible() && search->isVisible());
        auto rectIn = [&](QWidget *widget) { return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()); };
        const QRect treeRect = rectIn(tree);
        const QRect searchRect = rectIn(search);
        QVERIFY2(treeRect.top() > searchRect.bottom(),
                 qPrintable(QStringLiteral("tree %1,%2 %3x%4; search bottom %5").arg(treeRect.x()).arg(treeRect.y())
                                .arg(treeRect.width()).arg(treeRect.height()).arg(searchRect.bottom())));
        // As wide as the search box, and reaching down to the foot of the group.
        QVERIFY(treeRect.width() >= searchRect.width());
        auto *group = window->findChild<QWidget *>(QStringLiteral("groupBar"));
        QVERIFY(treeRect.height() > group->height() / 2);
    }

    // A click in the customer tree reaches every page: the entry page takes the customer, the
    // register lists that customer's notes, and the entry page comes to the front unless the
    // register is in front.
    void treeClickReachesThePages_data()
    {
        QTest::addColumn<int>("front");
        QTest::addColumn<int>("frontAfter");
        QTest::newRow("flow chart gives way") << 2 << 0;
        QTest::newRow("register stays") << 1 << 1;
    }
    void treeClickReachesThePages()
    {
        QFETCH(int, front);
        QFETCH(int, frontAfter);
        addCustomersWithNotes();
        auto window = startWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->pages()->setCurrentIndex(front);
        auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("trv"));
        const auto items = tree->findItems(QStringLiteral("乙商行"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(items.size(), 1);
        QSignalSpy selected(m_context.get(), &AppContext::customerSelected);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(items.first()).center());
        QCOMPARE(selected.size(), 1);

        QCOMPARE(entryPage(window.get())->findChild<QLineEdit *>(QStringLiteral("custname"))->text(), QStringLiteral("乙商行"));
        NoteListModel *notes = registerPage(window.get())->notes();
        QTRY_COMPARE(notes->rowCount(), 1);
        QVERIFY(notes->rowOf(notePsid(QStringLiteral("S002"))) >= 0);
        QCOMPARE(window->pages()->currentIndex(), frontAfter);
    }

    // A customer found by the tree's search: the entry page takes it, and the register lists the
    // notes of every customer whose name holds the found name.
    void treeSearchReachesThePages()
    {
        addCustomersWithNotes();
        auto window = startWindow();
        QSignalSpy searched(m_context.get(), &AppContext::customerSearched);
        ChineseTyping::replace(window->findChild<QLineEdit *>(QStringLiteral("Lnode")), QStringLiteral("乙商"));
        QVERIFY(!searched.isEmpty());
        QCOMPARE(searched.last().at(1).toString(), QStringLiteral("乙商行"));
        QCOMPARE(entryPage(window.get())->findChild<QLineEdit *>(QStringLiteral("custname"))->text(), QStringLiteral("乙商行"));
        NoteListModel *notes = registerPage(window.get())->notes();
        QTRY_COMPARE(notes->rowCount(), 2);
        QVERIFY(notes->rowOf(notePsid(QStringLiteral("S002"))) >= 0);
        QVERIFY(notes->rowOf(notePsid(QStringLiteral("S003"))) >= 0);
    }

    // "复制送货单" fills the working lines of the customer on the entry page, under the name the
    // page shows (also after a rename there), and the page shows them in front.
    void copiedNoteReachesTheEntryPage()
    {
        addCustomersWithNotes();
        auto window = startWindow();
        EntryPage *entry = entryPage(window.get());
        auto *name = entry->findChild<QLineEdit *>(QStringLiteral("custname"));
        QCOMPARE(name->text(), QStringLiteral("甲公司"));
        window->pages()->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        ChineseTyping::replace(name, QStringLiteral("甲公司总部"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = '甲公司总部'")).toInt(), 1);
        QCOMPARE(entry->grid()->view()->model()->rowCount(), 0);

        window->pages()->setCurrentIndex(1);
        RegisterPage *notesPage = registerPage(window.get());
        QTRY_VERIFY(notesPage->notes()->rowOf(notePsid(QStringLiteral("S002"))) >= 0);
        notesPage->notesGrid()->setCurrentSourceRow(notesPage->notes()->rowOf(notePsid(QStringLiteral("S002"))));
        {
            MessageBoxCloser closer(QMessageBox::Yes);
            notesPage->copyCurrentNote();
            QCOMPARE(closer.lastText(), QStringLiteral("送货单记录已复制"));
        }
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 客户名称 = '甲公司总部'")).toInt(), 1);
        QCOMPARE(entry->grid()->view()->model()->rowCount(), 1);
        QCOMPARE(window->pages()->currentIndex(), 0);
    }

    // Options written through the context reach the entry page at once: with numbers typed by
    // hand the number box becomes editable, and read-only again with generated numbers.
    void settingsReachTheEntryPageAtOnce()
    {
        auto window = startWindow();
        auto *number = entryPage(window.get())->findChild<QLineEdit *>(QStringLiteral("shdno"));
        QVERIFY(number->isReadOnly());
        QVERIFY(!number->text().isEmpty());
        m_context->saveSettings({{QStringLiteral("是否生成单号"), 1}});
        QVERIFY(!number->isReadOnly());
        m_context->saveSettings({{QStringLiteral("是否生成单号"), 0}});
        QVERIFY(number->isReadOnly());
        QVERIFY(!number->text().isEmpty());
    }

    // With generated numbers the clerk starts on the note page.
    void pageInFrontAtStart_data()
    {
        QTest::addColumn<bool>("typedByHand");
        QTest::addColumn<QString>("front");
        QTest::newRow("numbers generated") << false << "打印送货单";
        QTest::newRow("numbers typed by hand") << true << "软件流程图";
    }
    void pageInFrontAtStart()
    {
        QFETCH(bool, typedByHand);
        QFETCH(QString, front);
        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 是否生成单号 = :on"), {{":on", typedByHand ? 1 : 0}});
        auto window = startWindow();
        PageHost *pages = window->pages();
        QCOMPARE(pages->tabText(pages->currentIndex()), front);
        QCOMPARE(entryPage(window.get())->findChild<QLineEdit *>(QStringLiteral("shdno"))->text().isEmpty(), typedByHand);
    }
};

QTEST_MAIN(TestMainWindowStart)
#include "tst_mainwindowstart.moc"
