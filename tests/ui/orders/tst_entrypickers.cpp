/*
 * Checks how the delivery entry page and the amendment form open the product, order and receipt
 * pickers, and what each pick writes. Before every test, init builds a fresh temporary database
 * with one customer at price level 售价2, three products and one approved sales order of three
 * lines. It then shows an EntryPage with an EntryPickers attached and sets the customer. Non-modal
 * pickers are reached through m_pickers, while modal ones are driven by whenModal, which waits for
 * the active modal widget, and chooseFromMenu, which waits for the grid's context menu and picks
 * an item by caption. Picked lines land in cust_sp, counted by lineCount, and two tests then post
 * a note with Posting::print to see the order or receipt quantities advance.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/Posting.h"
#include "core/orders/PickerModel.h"
#include "support/GridClicks.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/ShdxgForm.h"
#include "ui/orders/EntryPickers.h"
#include "ui/orders/OrderPickerDialog.h"
#include "ui/orders/ProductPickerDialog.h"
#include "ui/widgets/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest>

// The pickers as the entry page and the amendment screen open them.
class TestEntryPickers : public QObject
{
    Q_OBJECT

private:
    // Each test gets its own database, context and page from init, and cleanup releases them.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<EntryPage> m_page;
    // Built in init with the page as its second argument; the tests reach the non-modal product
    // picker through it.
    EntryPickers *m_pickers = nullptr;
    // The psid of the customer inserted in init, used both by setCustomer and as the customer of
    // the posted notes.
    int m_psid = 0;

    QSqlDatabase db() const { return m_db->db(); }
    // Counts every row of cust_sp with no filter, which works because init creates only one
    // customer.
    int lineCount() const { return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")).toInt(); }

    // Runs work on the modal dialog once it is open.
    static void whenModal(const std::function<void(QWidget *)> &work)
    {
        // The timer is on the heap because whenModal returns before the dialog exists; every 20 ms
        // it looks for a modal widget, and once one is found it stops and deletes itself before
        // running work, so a later timeout cannot run work a second time.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                work(modal);
            }
        });
        timer->start(20);
    }

    void chooseFromMenu(const QString &caption)
    {
        // The timer lives on the stack and its lambda captures by reference, so it can only act
        // while the emit below has not yet returned, that is, while the page is showing its
        // context menu.
        QTimer pick;
        connect(&pick, &QTimer::timeout, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                pick.stop();
                for (QAction *item : menu->actions()) {
                    if (item->text() == caption) {
                        // Making the item active and pressing Return triggers it the way a
                        // keyboard user would, rather than calling the action directly.
                        menu->setActiveAction(item);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return;
                    }
                }
            }
        });
        pick.start(20);
        // The signal is emitted directly at a point inside the viewport instead of simulating a
        // right-click.
        emit m_page->grid()->view()->customContextMenuRequested(QPoint(5, 5));
    }

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        // The new row's id becomes m_psid; its 客户价格 售价2 is the level checked at the end of init.
        m_psid = Sql::exec(db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户价格) VALUES (0, '华南五金', '售价2')"))
                     .lastInsertId()
                     .toInt();
        // Each product has both a 售价 and a 售价2, so a price taken at the customer's level can be
        // told apart, for example B2 at 18 rather than 20.
        Sql::exec(db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 售价, 售价2, 进价, 库存) VALUES "
                                       "('A1', '扳手', 10, 9, 5, 100), ('B2', '锤子', 20, 18, 8, 100), ('C3', '钳子', 30, 27, 12, 100)"));
        // One approved order 000001 with three lines, A1 ×10, B2 ×4 and C3 ×1, which the order
        // picker test ticks from.
        Sql::exec(db(), QStringLiteral("INSERT INTO xdm (订单号, 客户名称, 状态) VALUES ('000001', '华南五金', '已审核')"));
        Sql::exec(db(), QStringLiteral("INSERT INTO xdd (订单号, 产品编号, 产品名称, 数量, 单价) VALUES "
                                       "('000001', 'A1', '扳手', 10, 9), ('000001', 'B2', '锤子', 4, 18), ('000001', 'C3', '钳子', 1, 27)"));
        m_context.reset(new AppContext(db(), m_db->folder()));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        m_page.reset(new EntryPage(m_context.get()));
        m_pickers = new EntryPickers(m_context.get(), m_page.get());
        m_page->resize(1200, 700);
        m_page->show();
        // The page must be exposed before any click lands on its grid.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->setCustomer(m_psid);
        QCOMPARE(m_page->priceLevel(), QStringLiteral("售价2"));
    }
    void cleanup()
    {
        // Released in the reverse order of creation, the page before the context and the context
        // before the database they use.
        m_page.reset();
        m_context.reset();
        m_db.reset();
    }

    // A double-click anywhere in the grid, the empty part below the rows too, opens the picker.
    void doubleClickOpensTheProductPickerBesideThePage()
    {
        QTableView *view = m_page->grid()->view();
        // belowRows gives a point under the last row; the grid has no lines yet, so the whole
        // viewport is empty.
        GridClicks::doubleClick(view, GridClicks::belowRows(view));
        ProductPickerDialog *picker = m_pickers->productPicker();
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(!picker->isModal());
        QCOMPARE(picker->mode(), ProductPicker::Mode::Entry);
        // A double-click on a row takes it into a line; the same product again asks first.
        picker->chooseRow(1);
        QTRY_COMPARE(lineCount(), 1);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 售价 FROM cust_sp")).toDouble(), 18.0);
        QCOMPARE(m_page->grid()->view()->model()->rowCount(), 1);
        // The closer answers No to the duplicate question, so the second pick of B2 writes
        // nothing.
        MessageBoxCloser closer(QMessageBox::No);
        // Hiding the picker first lets the wait below prove that the second double-click opened it
        // again.
        picker->hide();
        const QPoint below = GridClicks::belowRows(view);
        // With one line now shown, this confirms the point is still below the rows and not on the
        // line.
        QVERIFY(!view->indexAt(below).isValid());
        GridClicks::doubleClick(view, below);
        QTRY_VERIFY(picker->isVisible());
        picker->chooseRow(1);
        QCOMPARE(closer.lastText(), QStringLiteral("送货清单已存在此商品,是否确定输入重复商品?"));
        QVERIFY(!picker->isVisible());
        QCOMPARE(lineCount(), 1);
    }

    void menuOpensTheProductPickerModally()
    {
        bool wasModal = false;
        // Armed before the menu is chosen so the poll is already running when the modal picker
        // opens.
        whenModal([&](QWidget *modal) {
            auto *picker = qobject_cast<ProductPickerDialog *>(modal);
            QVERIFY(picker);
            wasModal = true;
            picker->toggleAll(); // 全选: every product
            // After toggling, all three products are ticked, so confirm writes three lines.
            QCOMPARE(picker->rows()->tickedKeys().size(), 3);
            picker->confirm();
        });
        chooseFromMenu(QStringLiteral("选择产品"));
        QTRY_VERIFY(wasModal);
        QTRY_COMPARE(lineCount(), 3);
        QCOMPARE(m_page->grid()->view()->model()->rowCount(), 3);
    }

    void orderPickerFeedsANoteThatAdvancesTheOrder()
    {
        bool done = false;
        whenModal([&](QWidget *modal) {
            auto *picker = qobject_cast<OrderPickerDialog *>(modal);
            QVERIFY(picker);
            // The picker starts on 000001, the only order in the database.
            QCOMPARE(picker->currentOrder(), QStringLiteral("000001"));
            PickerModel *lines = picker->lines();
            QCOMPARE(lines->rowCount(), 3);
            // Keys 0 and 1 tick the A1 and B2 lines and leave C3 unticked.
            lines->setTicked(lines->key(0), true);
            lines->setTicked(lines->key(1), true);
            picker->confirm();
            done = true;
        });
        chooseFromMenu(QStringLiteral("选择销售订单"));
        QTRY_VERIFY(done);
        QTRY_COMPARE(lineCount(), 2);
        QCOMPARE(m_page->grid()->view()->model()->rowCount(), 2);
        // Both copied lines keep the number of the order they came from.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 订单号 = '000001'")).toInt(), 2);

        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 是否生成单号 = 1"));
        Posting::Request request;
        request.customerPsid = m_psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate::currentDate();
        // Posting note N1 for the customer delivers the two lines taken from order 000001.
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        // A1 was ordered 10 and delivered 10, so 0 remains; B2 shows its 4 delivered, and the
        // unticked C3 keeps a NULL 送货数量.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 剩余数量 FROM xdd WHERE 产品编号 = 'A1'")).toDouble(), 0.0);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM xdd WHERE 产品编号 = 'B2'")).toDouble(), 4.0);
        QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM xdd WHERE 产品编号 = 'C3'")).isNull());
    }

    // "选择入库单": receipts of any supplier; the picked lines keep 入库单号, so posting the note
    // advances the receipt lines.
    void receiptPickerFeedsANoteThatAdvancesTheReceipt()
    {
        // The receipt belongs to a supplier, not to the page's customer, and the picker still
        // offers it.
        Sql::exec(db(), QStringLiteral("INSERT INTO cginM (订单号, 供应商名称) VALUES ('000007', '江南机械')"));
        // A1 was received 6 with 1 already delivered; C3 has nothing delivered.
        Sql::exec(db(), QStringLiteral("INSERT INTO cginD (订单号, 产品编号, 产品名称, 数量, 单价, 送货数量) VALUES "
                                       "('000007', 'A1', '扳手', 6, 5, 1), ('000007', 'C3', '钳子', 2, 12, NULL)"));
        bool done = false;
        whenModal([&](QWidget *modal) {
            auto *picker = qobject_cast<OrderPickerDialog *>(modal);
            QVERIFY(picker);
            QCOMPARE(picker->objectName(), QStringLiteral("xzrkform"));
            QCOMPARE(picker->windowTitle(), QStringLiteral("选择入库单产品"));
            QCOMPARE(picker->currentOrder(), QStringLiteral("000007"));
            QCOMPARE(picker->lineGrid()->objectName(), QStringLiteral("rkgrid"));
            PickerModel *lines = picker->lines();
            QCOMPARE(lines->rowCount(), 2);
            lines->setTicked(lines->key(0), true);
            picker->confirm();
            done = true;
        });
        chooseFromMenu(QStringLiteral("选择入库单"));
        QTRY_VERIFY(done);
        QTRY_COMPARE(lineCount(), 1);
        // 5 is the A1 line's 6 received minus the 1 already delivered.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 数量 FROM cust_sp WHERE 入库单号 = '000007'")).toDouble(), 5.0);
        QCOMPARE(m_page->grid()->view()->model()->rowCount(), 1);

        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 是否生成单号 = 1"));
        Posting::Request request;
        request.customerPsid = m_psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate::currentDate();
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);
        // After posting, A1's 送货数量 is 1 + 5 = 6, which leaves 6 − 6 = 0; C3 was not picked and
        // stays NULL.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM cginD WHERE 产品编号 = 'A1'")).toDouble(), 6.0);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 剩余数量 FROM cginD WHERE 产品编号 = 'A1'")).toDouble(), 0.0);
        QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT 送货数量 FROM cginD WHERE 产品编号 = 'C3'")).isNull());
    }

    void amendmentFirstColumnPicksAProduct()
    {
        // An unprinted note N7 holding one line for product X, with quantity 2, price 1 and amount
        // 2.
        Sql::exec(db(), QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 客户价格, 状态) VALUES ('N7', '华南五金', '售价2', '未打印')"));
        const qint64 note = Sql::scalar(db(), QStringLiteral("SELECT psid FROM shd WHERE 送货单号 = 'N7'")).toLongLong();
        // The line's id is the psid of note N7, which ties it to the note.
        Sql::exec(db(), QStringLiteral("INSERT INTO shdsp (id, 送货单号, 客户名称, 商品编号, 数量, 售价, 金额) VALUES (:p, 'N7', '华南五金', 'X', 2, 1, 2)"),
                  {{":p", note}});
        ShdxgForm form(m_context.get(), note);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // startEditing is called before the cell editor is opened.
        form.startEditing();
        DataGrid *grid = form.lineGrid();
        const QModelIndex cell = grid->view()->model()->index(0, grid->column(QStringLiteral("商品编号")));
        grid->view()->setCurrentIndex(cell);
        grid->view()->edit(cell);
        // The editor that edit() opened is found as a QLineEdit child of the view, and it carries
        // the action named pick.
        QLineEdit *editor = grid->view()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QAction *pick = editor->findChild<QAction *>(QStringLiteral("pick"));
        QVERIFY(pick);
        bool picked = false;
        whenModal([&](QWidget *modal) {
            auto *picker = qobject_cast<ProductPickerDialog *>(modal);
            QVERIFY(picker);
            QCOMPARE(picker->mode(), ProductPicker::Mode::Amendment);
            // Row 2 is C3, priced at 27 under 售价2; the line keeps its quantity 2, so its amount
            // becomes 2 × 27 = 54.
            picker->chooseRow(2); // C3 at 售价2
            picked = true;
        });
        pick->trigger();
        QTRY_VERIFY(picked);
        // The values are read from the grid's source model with EditRole, which gives the stored
        // values rather than the view's display text.
        QAbstractItemModel *lines = grid->sourceModel();
        const auto valueOf = [&](const QString &field) { return lines->index(0, grid->column(field)).data(Qt::EditRole); };
        QCOMPARE(valueOf(QStringLiteral("商品编号")).toString(), QStringLiteral("C3"));
        QCOMPARE(valueOf(QStringLiteral("售价")).toDouble(), 27.0);
        QCOMPARE(valueOf(QStringLiteral("金额")).toDouble(), 54.0);
    }
};

QTEST_MAIN(TestEntryPickers)
#include "tst_entrypickers.moc"
