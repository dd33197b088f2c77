/*
 * Drives the goods receipt page end to end against a fresh temporary database for each test
 * function. init seeds one supplier and one product (stock 20, 进价 5), logs in user 1 with the 管理
 * right and opens the page; cleanup destroys page, context and database in that order. The receive
 * helper starts a new receipt, picks the supplier through the modal chooser and types lines
 * straight into the lines model. Each test then acts as the clerk would and checks three things:
 * the page state, the message box texts that MessageBoxCloser captures, and values read back from
 * the database.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/Posting.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/OrderPicker.h"
#include "core/masterdata/PartyChoiceModel.h"
#include "core/orders/DocumentLinesModel.h"
#include "support/MessageBoxCloser.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"
#include "ui/masterdata/PartyChooser.h"
#include "ui/orders/CginForm.h"
#include "ui/orders/DocumentPage.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The goods receipt screen as a clerk uses it: receive goods from a supplier, approve (stock and
// 进价 follow, unknown products appear), reverse, the price columns under 不显示单价, and the print.
class TestCginForm : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so even without cleanup the page goes before the
    // context and the database it uses.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<DocumentPage> m_page;

    QSqlDatabase db() const { return m_db->db(); }
    QLineEdit *edit(const char *name) const { return m_page->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }
    QVariant value(const QString &sql) const { return Sql::scalar(db(), sql); }

    void openPage()
    {
        // Resetting deletes any page already open, so calling this again builds a new page that
        // reads the current option and user.
        m_page.reset(CginForm::create(m_context.get()));
        m_page->resize(1200, 760);
        m_page->show();
        // QVERIFY here only returns from this helper, so a window that never shows up fails the
        // test without stopping it at this point.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
    }
    // A new receipt from the supplier with lines typed into the grid and not yet written.
    void receive(const QList<QVariantMap> &lines)
    {
        m_page->activateWindow();
        QTRY_VERIFY(m_page->isActiveWindow());
        button("zj")->click();
        chooseSupplier(QStringLiteral("江南机械"));
        // The supplier chooser took the activation, and the grid focus below needs the page active
        // again.
        m_page->activateWindow();
        QTRY_VERIFY(m_page->isActiveWindow());
        // The grid must hold the focus while the lines are typed, because
        // failedApprovalChangesNothing relies on the grid writing them when a message box takes
        // the focus away.
        m_page->lineGrid()->view()->setFocus();
        QTRY_VERIFY(m_page->lineGrid()->view()->hasFocus());
        for (const QVariantMap &line : lines) {
            // appendLine returns the new row index, and setValues fills that row by column title
            // from the map.
            const int row = m_page->lines()->appendLine();
            m_page->lines()->setValues(row, line);
        }
    }
    // "sgys": the supplier chooser (sgysform); the chosen supplier's code and name go into the header.
    void chooseSupplier(const QString &name)
    {
        // The click on "sgys" does not return while the modal chooser runs, so a 20 ms timer
        // started before it looks for the chooser from inside that event loop and stops once it
        // finds one.
        QTimer pick;
        connect(&pick, &QTimer::timeout, this, [&] {
            if (auto *chooser = qobject_cast<PartyChooser *>(QApplication::activeModalWidget())) {
                pick.stop();
                int row = -1;
                // If several suppliers share the name, the last row wins; with no match row stays
                // -1 and QVERIFY returns from the lambda only.
                for (int r = 0; r < chooser->choices()->rowCount(); ++r) {
                    if (chooser->choices()->nameAt(r) == name)
                        row = r;
                }
                QVERIFY(row >= 0);
                chooser->pick(row);
            }
        });
        pick.start(20);
        button("sgys")->click();
        // Once the chooser closes, the header's gys edit must carry the picked name.
        QCOMPARE(edit("gys")->text(), name);
    }
    // The unit is always 箱; the keys are the titles of the lines model's columns.
    static QVariantMap line(const QString &code, const QString &name, double quantity, double price)
    {
        return {{QStringLiteral("产品编号"), code}, {QStringLiteral("产品名称"), name}, {QStringLiteral("单位"), QStringLiteral("箱")},
                {QStringLiteral("数量"), quantity}, {QStringLiteral("单价"), price}};
    }

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        Sql::exec(db(), QStringLiteral("INSERT INTO gys (编号, 名称, 电话, 传真) VALUES ('G01', '江南机械', '0574-1111', '0574-2222')"));
        // A1 starts with stock 20 and 进价 5; the later checks are built on these numbers, e.g.
        // receiving 5 gives 25.
        Sql::exec(db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 单位, 售价, 进价, 库存) VALUES ('A1', '扳手', '把', 10, 5, 20)"));
        m_context.reset(new AppContext(db(), m_db->folder()));
        // The 管理 right is the one allowed to withdraw an approval; the 开单员 right is refused
        // further down.
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        openPage();
    }
    void cleanup()
    {
        m_page.reset();
        m_context.reset();
        m_db.reset();
    }

    void opensAsTheReceiptScreen()
    {
        QCOMPARE(m_page->objectName(), QStringLiteral("cginForm"));
        QCOMPARE(m_page->windowTitle(), QStringLiteral("入库单"));
        QCOMPARE(m_page->lineGrid()->objectName(), QStringLiteral("cgingrid"));
        QVERIFY(button("sgys"));
        QVERIFY(edit("gysno"));
        QVERIFY(edit("cisp"));
        QVERIFY(m_page->isEditPanelShown());
        // 到货日期 is kept but not shown, its date picker neither.
        QVERIFY(!edit("dhrq")->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("sdh"))->isVisible());
        QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("sdd"))->isVisible());
        // Receipts have no sheet import.
        QVERIFY(!button("RzToolButton1"));
        // After "ll" the list grid keeps its order column keys, but the titles read as receipt
        // titles.
        button("ll")->click();
        QCOMPARE(m_page->listGrid()->columnTitle(QStringLiteral("订单日期")), QStringLiteral("入库日期"));
        QCOMPARE(m_page->listGrid()->columnTitle(QStringLiteral("订单金额")), QStringLiteral("入库金额"));
    }

    // Lines typed and not yet written take part: the approval writes them in its own transaction.
    void approvalPostsStockAndCreatesTheNewProduct()
    {
        MessageBoxCloser closer;
        // The code "N1 " has a trailing space, yet the queries below find 'N1', so the product is
        // created under the trimmed code.
        receive({line(QStringLiteral("A1"), QStringLiteral("扳手"), 5, 5.5), line(QStringLiteral("N1 "), QStringLiteral("新品"), 8, 3)});
        QVERIFY(m_page->lines()->isDirty());
        m_page->approve();
        QVERIFY2(closer.texts().isEmpty(), qPrintable(closer.texts().join(u'\n')));
        QVERIFY(m_page->isLocked());
        QCOMPARE(edit("zt")->text(), QStringLiteral("已审核"));
        QCOMPARE(value(QStringLiteral("SELECT 供应商编号 FROM cginM")).toString(), QStringLiteral("G01"));
        // Amount 5 × 5.5 + 8 × 3 = 27.5 + 24 = 51.5.
        QCOMPARE(value(QStringLiteral("SELECT 订单金额 FROM cginM")).toDouble(), 51.5);
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 25.0);
        // The product's 进价 takes the received price, 5 becoming 5.5.
        QCOMPARE(value(QStringLiteral("SELECT 进价 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 5.5);
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'N1'")).toDouble(), 8.0);
        QCOMPARE(value(QStringLiteral("SELECT 名称 FROM sp WHERE 商品编号 = 'N1'")).toString(), QStringLiteral("新品"));

        // A second approval is refused with a message and leaves stock at 25.
        m_page->approve();
        QCOMPARE(closer.lastText(), QStringLiteral("入库单已审核！"));
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 25.0);
        closer.clear();
        button("xg")->click();
        QCOMPARE(closer.lastText(), QStringLiteral("采购进货单已审核，不能再修改。"));

        // A user with only the 开单员 right gets the permission message, and nothing is undone.
        m_context->setUser(2, QStringLiteral("小王"), QStringLiteral("开单员"));
        m_page->withdrawApproval();
        QCOMPARE(closer.lastText(), QStringLiteral("您没有权限使用此功能！"));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        closer.clear();
        m_page->withdrawApproval();
        QVERIFY(closer.texts().isEmpty());
        QVERIFY(!m_page->isLocked());
        // Withdrawal subtracts what approval added: A1 returns to 20, and N1's stock reads 0.
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 20.0);
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'N1'")).toDouble(), 0.0);
        // Withdrawing an unapproved receipt only shows the 未审核 message.
        m_page->withdrawApproval();
        QCOMPARE(closer.lastText(), QStringLiteral("入库单未审核！"));
    }

    // A note that takes receipt lines changes their 送货数量/剩余数量; 取消审核 shows the lines as
    // they are stored then.
    void withdrawalShowsWhatNotesTook()
    {
        MessageBoxCloser closer;
        receive({line(QStringLiteral("A1"), QStringLiteral("扳手"), 30, 12.5)});
        m_page->approve();
        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 是否生成单号 = 1"));
        // The customer's psid comes from the inserted row's id and identifies the owner of the
        // working lines.
        const QVariant psid = Sql::exec(db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户价格) VALUES (0, '华南五金', '售价')"))
                                  .lastInsertId();
        const WorkingLines::Owner owner(QStringLiteral("华南五金"), psid, QString());
        const QString number = m_page->currentNumber();
        // Copies the approved receipt's lines into the customer's working lines; exactly one line
        // is expected.
        QCOMPARE(OrderPicker::copy(db(), owner, QStringLiteral("售价1"), number,
                                   OrderPicker::linesOf(db(), number, OrderPicker::Source::goodsReceipts()),
                                   OrderPicker::Source::goodsReceipts()),
                 1);
        // The note takes 10 of the 30 received, so the receipt line should show 送货数量 10 and 剩余数量
        // 30 − 10 = 20.
        WorkingLines::setValue(db(), WorkingLines::load(db(), owner).value(0).value(QStringLiteral("id")), QStringLiteral("数量"), 10);
        Posting::Request request;
        request.customerPsid = psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate::currentDate();
        // Posting the note is what changes the receipt line's quantities checked below.
        QCOMPARE(Posting::print(db(), request).outcome, Posting::Outcome::Done);

        m_page->withdrawApproval();
        QVERIFY2(closer.texts().isEmpty(), qPrintable(closer.texts().join(u'\n')));
        QVERIFY(!m_page->isLocked());
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("送货数量")).toDouble(), 10.0);
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("剩余数量")).toDouble(), 20.0);
    }

    // A stock update that fails takes the whole approval back: the lines it wrote, the header and
    // the products; the clerk's typed lines are not lost with it.
    void failedApprovalChangesNothing()
    {
        MessageBoxCloser closer;
        receive({line(QStringLiteral("A1"), QStringLiteral("扳手"), 5, 5.5), line(QStringLiteral("N1"), QStringLiteral("新品"), 8, 3)});
        // The trigger aborts every UPDATE on sp, so A1's stock update fails inside the approval
        // and its text reaches the message box.
        Sql::exec(db(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON sp BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        m_page->approve();
        QVERIFY(closer.lastText().contains(QStringLiteral("locked")));
        QVERIFY(!m_page->isLocked());
        QCOMPARE(edit("zt")->text(), QString());
        QVERIFY(value(QStringLiteral("SELECT 状态 FROM cginM")).toString().isEmpty());
        // Still one product: the insert of N1 was taken back with the rest of the approval.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sp")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 20.0);
        // The typed lines are still there for the clerk to approve again (the grid writes them as
        // lines, not posted, when the message box takes the focus away).
        QCOMPARE(m_page->lines()->rowCount(), 2);
        QCOMPARE(m_page->lines()->value(1, QStringLiteral("产品编号")).toString(), QStringLiteral("N1"));
        // 金额 is 8 × 3 = 24, kept on the typed line.
        QCOMPARE(m_page->lines()->value(1, QStringLiteral("金额")).toDouble(), 24.0);
        Sql::exec(db(), QStringLiteral("DROP TRIGGER refuse"));
        closer.clear();
        m_page->approve();
        QVERIFY2(closer.texts().isEmpty(), qPrintable(closer.texts().join(u'\n')));
        // Exactly two detail rows after the second approval, so the failed attempt left no lines
        // behind.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM cginD")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1'")).toDouble(), 25.0);
    }

    // "取消" drops the typed lines and writes its work-log line.
    void cancelDropsTypedLinesAndIsLogged()
    {
        receive({line(QStringLiteral("A1"), QStringLiteral("扳手"), 5, 5.5)});
        QCOMPARE(m_page->lines()->rowCount(), 1);
        button("qx")->click();
        QCOMPARE(m_page->lines()->rowCount(), 0);
        // The work log row is matched by the operation text and the logged-in user's name.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 操作 = '采购管理-采购进货-取消' AND 用户 = 'Admin'")).toInt(), 1);
    }

    void priceColumnsUnderTheOption_data()
    {
        // option sets 不显示单价, right is the user's right, and shown is the expected visibility of
        // the price columns; only a clerk with the option set loses them.
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("shown");
        QTest::newRow("clerk, option set") << true << "开单员" << false;
        QTest::newRow("admin, option set") << true << "管理" << true;
        QTest::newRow("clerk, no option") << false << "开单员" << true;
    }
    void priceColumnsUnderTheOption()
    {
        QFETCH(bool, option);
        QFETCH(QString, right);
        QFETCH(bool, shown);
        // The option is bound as 1 or 0 through the named parameter.
        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 不显示单价 = :v"), {{":v", option ? 1 : 0}});
        m_context->setUser(3, QStringLiteral("小李"), right);
        // The page is opened again after the option and user change, and the checks read the
        // columns of that new page.
        openPage();
        QCOMPARE(m_page->lineGrid()->isColumnVisible(QStringLiteral("单价")), shown);
        QCOMPARE(m_page->lineGrid()->isColumnVisible(QStringLiteral("金额")), shown);
        // 数量 stays visible in every row of the data.
        QVERIFY(m_page->lineGrid()->isColumnVisible(QStringLiteral("数量")));
    }

    void printsOnTheReceiptFormat()
    {
        // PdfText needs the poppler tools to read text back from the PDF.
        if (!PdfText::available())
            QSKIP("poppler-utils are not installed");
        // The receipt is printed from typed lines that have not been approved.
        receive({line(QStringLiteral("A1"), QStringLiteral("扳手"), 5, 5.5)});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("入库单.pdf"));
        // The print output is redirected to render the report into a PDF file in the temporary
        // folder.
        m_page->setPrintOutput([pdf](const ReportDocument &document) { document.renderToPdf(pdf); });
        m_page->print();
        QVERIFY(QFile::exists(pdf));
        const QString text = PdfText::pages(pdf).join(u'\n');
        // Spaces are removed so the title still matches when the extracted text separates its
        // characters.
        QVERIFY2(text.simplified().remove(u' ').contains(QStringLiteral("入库单")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("江南机械")));
        QVERIFY(text.contains(QStringLiteral("扳手")));
        // 27.50 is the line amount 5 × 5.5 printed with two decimals.
        QVERIFY(text.contains(QStringLiteral("27.50")));
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCginForm)
#include "tst_cginform.moc"
