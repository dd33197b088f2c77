/*
 * Drives the sales order screen built by XsddForm::create through its widgets, found by object
 * name, against a temporary database holding one customer at price level 售价2 and three products.
 * newOrderFor and quickInput repeat a clerk's clicks and keystrokes: zj adds an order, xsp takes a
 * code or pinyin, and tempedit takes the quantity. deliver leaves the screen and posts a delivery
 * note that copies one order line through OrderPicker::copy and Posting::print, so the tests can
 * watch how the page shows 送货数量 and 剩余数量. MessageBoxCloser records each message box and answers
 * it, so the tests compare the texts shown.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/Posting.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/OrderPicker.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/DocumentListModel.h"
#include "core/orders/PickerModel.h"
#include "report/ReportFormats.h"
#include "support/ChineseTyping.h"
#include "support/GridClicks.h"
#include "support/MessageBoxCloser.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
#include "support/TempDatabase.h"
#include "ui/orders/DocumentPage.h"
#include "ui/orders/ProductPickerDialog.h"
#include "ui/orders/XsddForm.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The sales order screen as a clerk uses it: a new order by quick input, approval, deletion,
// import from a sheet, the product picker and printing on the "销售单" format.
class TestXsddForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    // Holds the DocumentPage returned by XsddForm::create.
    std::unique_ptr<DocumentPage> m_page;

    QSqlDatabase db() const { return m_db->db(); }
    // These look children up by object name and return null if none matches; callers dereference
    // the result directly.
    QLineEdit *edit(const char *name) const { return m_page->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }
    // Returns the first value of the query as an int, which is used for COUNT queries.
    int count(const QString &sql) const { return Sql::scalar(db(), sql).toInt(); }

    // A message box takes the window's activity away; a clerk's next keystroke goes to the page again.
    void activate()
    {
        // activateWindow alone is not enough, so the wait continues until the page is active
        // again.
        m_page->activateWindow();
        QTRY_VERIFY(m_page->isActiveWindow());
    }
    void newOrderFor(const QString &customer)
    {
        activate();
        // zj adds a new order, and the customer name is then typed into cust as Chinese input
        // would enter it.
        button("zj")->click();
        ChineseTyping::replace(edit("cust"), customer);
        // Entering the line grid writes the header.
        m_page->lineGrid()->view()->setFocus();
        // The focus change is not immediate, so the test waits for it before any line is entered.
        QTRY_VERIFY(m_page->lineGrid()->view()->hasFocus());
    }
    void quickInput(const QString &text, const QString &quantity)
    {
        // Reactivating first keeps the keystrokes below from going to a window left by an earlier
        // message box.
        activate();
        edit("xsp")->setFocus();
        edit("xsp")->setText(text);
        QTest::keyClick(edit("xsp"), Qt::Key_Return);
        // Return in the code box moves the focus to the quantity box; a pinyin code such as lm
        // works as well as a product code.
        QCOMPARE(QApplication::focusWidget(), edit("tempedit"));
        edit("tempedit")->setText(quantity);
        // Enter goes back to the code box; the quantity box losing the focus runs the input.
        QTest::keyClick(edit("tempedit"), Qt::Key_Return);
    }

    // A note for the customer takes the order line of the product with this quantity and is posted.
    void deliver(const QString &code, double quantity)
    {
        // The note's owner is the customer 华南五金 looked up by name, with an empty third value.
        const WorkingLines::Owner owner(QStringLiteral("华南五金"), Sql::scalar(db(), QStringLiteral("SELECT psid FROM cust WHERE 客户名称 = '华南五金'")), QString());
        const QVariant line = Sql::scalar(db(), QStringLiteral("SELECT ID FROM xdd WHERE 产品编号 = :c"), {{":c", code}});
        // Clearing the working lines first makes the copied line the only one, so value(0) below
        // is that line.
        WorkingLines::removeAll(db(), owner); // what the last note left on the page
        // Copies exactly one line of order 000001 at level 售价2; 000001 is the number a first new
        // order receives.
        QCOMPARE(OrderPicker::copy(db(), owner, QStringLiteral("售价2"), QStringLiteral("000001"), {line.toLongLong()}), 1);
        // Overwrites the copied quantity with the quantity being delivered.
        WorkingLines::setValue(db(), WorkingLines::load(db(), owner).value(0).value(QStringLiteral("id")), QStringLiteral("数量"), quantity);
        Posting::Request request;
        request.customerPsid = owner.psid;
        // Numbers the notes N1, N2 and so on from the current count of shd, so each posted note
        // gets a different number.
        request.shownNumber = QStringLiteral("N%1").arg(count(QStringLiteral("SELECT COUNT(*) FROM shd")) + 1);
        request.date = QDate::currentDate();
        const Posting::Result posted = Posting::print(db(), request);
        QVERIFY2(posted.outcome == Posting::Outcome::Done, qPrintable(posted.message));
    }
    QVariant shown(int row, const QString &column) const { return m_page->lines()->value(row, column); }

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        // The phone and fax stored here are the ones the print test later looks for in the PDF.
        Sql::exec(db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户编号, 客户价格, 联系电话, 传真) "
                                       "VALUES (0, '华南五金', 'K01', '售价2', '020-8888', '020-9999')"));
        // Picker rows are keyed SP1, SP10, SP2 in this order, so in the picker test keys 0 and 2
        // are SP1 and SP2.
        Sql::exec(db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 售价, 售价2, 进价, 拼音码) VALUES "
                                       "('SP10', '螺丝钉', 'M4', '个', 1.5, 1.2, 0.5, 'lsd'), ('SP1', '垫片', 'D8', '片', 2.5, 2, 1, 'dp'), "
                                       "('SP2', '螺母', 'M4', '个', 0.8, 0.7, 0.3, 'lm')"));
        m_context.reset(new AppContext(db(), m_db->folder()));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        m_page.reset(XsddForm::create(m_context.get()));
        m_page->resize(1200, 760);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
    }
    void cleanup()
    {
        m_page.reset();
        m_context.reset();
        m_db.reset();
    }

    void opensOnTheEditPanel()
    {
        // The ll button switches between the two panels, and its caption names the panel it would
        // switch to.
        QVERIFY(m_page->isEditPanelShown());
        QCOMPARE(m_page->windowTitle(), QStringLiteral("销售订单"));
        button("ll")->click();
        QVERIFY(!m_page->isEditPanelShown());
        QCOMPARE(button("ll")->text(), QStringLiteral("编辑"));
        button("ll")->click();
        QVERIFY(m_page->isEditPanelShown());
        QCOMPARE(button("ll")->text(), QStringLiteral("浏览"));
    }

    void orderByQuickInputIsSaved()
    {
        MessageBoxCloser closer;
        newOrderFor(QStringLiteral("华南五金"));
        // 000001 is the first number, taken when xdm is empty.
        QCOMPARE(edit("cgno")->text(), QStringLiteral("000001"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("3"));
        quickInput(QStringLiteral("lm"), QString());
        // SP1 entered twice merges into one line: 3 + 2 gives a quantity of 5, and the amount is 5
        // × 2.5 = 12.5 at SP1's 售价.
        quickInput(QStringLiteral("SP1"), QStringLiteral("2"));
        QCOMPARE(m_page->lines()->rowCount(), 2);
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("产品编号")).toString(), QStringLiteral("SP1"));
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("数量")).toDouble(), 5.0);
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("金额")).toDouble(), 12.5);
        // The code box is empty again after each input.
        QCOMPARE(edit("xsp")->text(), QString());
        // What posting keeps is not the clerk's to type.
        QVERIFY(!(m_page->lines()->flags(m_page->lines()->index(0, m_page->lines()->fieldIndex(QStringLiteral("送货数量"))))
                  & Qt::ItemIsEditable));
        QVERIFY(m_page->lines()->flags(m_page->lines()->index(0, m_page->lines()->fieldIndex(QStringLiteral("数量"))))
                & Qt::ItemIsEditable);
        // A discount typed in the grid takes the amount along; 保存 writes it and the order's amount.
        auto *lines = m_page->lines();
        // A discount of 90 turns 12.5 into 12.5 × 0.9 = 11.25.
        QVERIFY(lines->setData(lines->index(0, lines->fieldIndex(QStringLiteral("折扣"))), 90));
        QCOMPARE(lines->value(0, QStringLiteral("金额")).toDouble(), 11.25);
        button("bc")->click();
        QCOMPARE(closer.lastText(), QStringLiteral("资料已保存"));
        // 12.05 is the discounted 11.25 plus the 0.80 of the SP2 line entered by lm.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 订单金额 FROM xdm WHERE 订单号 = '000001'")).toDouble(), 12.05);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 客户名称 FROM xdm WHERE 订单号 = '000001'")).toString(),
                 QStringLiteral("华南五金"));
        QCOMPARE(edit("ddje")->text(), QStringLiteral("12.05"));
    }

    void handTypedHighestNumberLeavesTheNumberEmpty()
    {
        // With 000004 and A1 already in xdm, 增加 leaves the number empty and puts the focus in the
        // number box.
        Sql::exec(db(), QStringLiteral("INSERT INTO xdm (订单号) VALUES ('000004'), ('A1')"));
        button("zj")->click();
        QCOMPARE(edit("cgno")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), edit("cgno"));
    }

    void approvalLocksTheOrder()
    {
        // Yes confirms the approval question and every question after it.
        MessageBoxCloser closer(QMessageBox::Yes);
        newOrderFor(QStringLiteral("华南五金"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("3"));
        m_page->approve();
        QVERIFY(m_page->isLocked());
        QCOMPARE(edit("zt")->text(), QStringLiteral("已审核"));
        QVERIFY(!edit("cgno")->isEnabled());
        QVERIFY(!edit("cust")->isEnabled());
        QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("sgys"))->isEnabled());
        // After approval no line column is editable; column 1 is the one checked.
        QVERIFY(!(m_page->lines()->flags(m_page->lines()->index(0, 1)) & Qt::ItemIsEditable));

        // The closer is cleared before each attempt so lastText belongs to the step just taken.
        closer.clear();
        button("xg")->click();
        QCOMPARE(closer.lastText(), QStringLiteral("销售订单已审核，不能再修改。"));
        QVERIFY(m_page->isLocked());
        closer.clear();
        // A double-click on a line of the locked order shows the message instead of opening the
        // picker.
        GridClicks::doubleClick(m_page->lineGrid()->view(), GridClicks::onRow(m_page->lineGrid()->view(), 0));
        QVERIFY(!m_page->picker()->isVisible());
        QCOMPARE(closer.lastText(), QStringLiteral("销售订单已审核，不能再修改。"));
        closer.clear();
        quickInput(QStringLiteral("SP2"), QStringLiteral("1"));
        QCOMPARE(closer.lastText(), QStringLiteral("销售订单已审核，不能再修改。"));
        closer.clear();
        button("sc")->click();
        QCOMPARE(closer.lastText(), QStringLiteral("销售订单已审核，不可以删除，请联系管理员！"));
        // The refused delete left the order's single line in place.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM xdd")), 1);

        // 取消审核 needs the right 管理.
        m_context->setUser(2, QStringLiteral("小王"), QStringLiteral("操作"));
        closer.clear();
        // User 2, whose right is 操作 rather than 管理, is refused and the order stays locked.
        m_page->withdrawApproval();
        QCOMPARE(closer.lastText(), QStringLiteral("您没有权限使用此功能！"));
        QVERIFY(m_page->isLocked());
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        m_page->withdrawApproval();
        QVERIFY(!m_page->isLocked());
        // Withdrawing the approval clears the status box.
        QCOMPARE(edit("zt")->text(), QString());
    }

    void approvedOrdersArePaintedInTheList()
    {
        // Two orders, of which only 000001 is approved.
        Sql::exec(db(), QStringLiteral("INSERT INTO xdm (订单号, 状态) VALUES ('000001', '已审核'), ('000002', NULL)"));
        button("ll")->click();
        QAbstractItemModel *shown = m_page->listGrid()->view()->model();
        QCOMPARE(shown->rowCount(), 2);
        // The colour is read through BackgroundRole of column 0; an unpainted row may have no
        // brush at all.
        const auto background = [&](int row) { return shown->index(row, 0).data(Qt::BackgroundRole).value<QBrush>(); };
        // Newest number first: 000002 is not approved, 000001 is.
        QCOMPARE(background(1).color(), QColor(255, 255, 170));
        QVERIFY(background(0).style() == Qt::NoBrush || background(0).color() != QColor(255, 255, 170));
        // Typing 审核 into the lcd filter box leaves a single row in the list.
        ChineseTyping::replace(m_page->findChild<QLineEdit *>(QStringLiteral("lcd")), QStringLiteral("审核"));
        QCOMPARE(shown->rowCount(), 1);
    }

    // The list shows 订单金额 with its cents, as the footer and the edit panel do.
    void listShowsAmountsWithCents()
    {
        Sql::exec(db(), QStringLiteral("INSERT INTO xdm (订单号, 订单金额) VALUES ('000001', 120018.53), ('000002', 59684.66), "
                                       "('000003', 139027)"));
        button("ll")->click();
        DataGrid *grid = m_page->listGrid();
        QAbstractItemModel *shown = grid->view()->model();
        QStringList amounts;
        for (int row = 0; row < shown->rowCount(); ++row)
            amounts << shown->index(row, grid->column(QStringLiteral("订单金额"))).data().toString();
        // The list is sorted newest number first, 000003, 000002, 000001, and the whole number
        // 139027 is shown as 139027.00.
        QCOMPARE(amounts, (QStringList{"139027.00", "59684.66", "120018.53"}));
    }

    // Notes that take the order's lines change their 送货数量 and 剩余数量: the page reads them again
    // when notes change and when it is shown again, but never over lines the clerk is editing.
    void linesFollowTheNotesThatTakeThem()
    {
        MessageBoxCloser closer;
        // The flag is set before any note is posted through deliver.
        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 是否生成单号 = 1"));
        newOrderFor(QStringLiteral("华南五金"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("12"));
        quickInput(QStringLiteral("SP2"), QStringLiteral("5"));
        // No note has taken the SP1 line yet, so its 送货数量 is NULL.
        QVERIFY(shown(0, QStringLiteral("送货数量")).isNull());

        // The page is hidden while the note is posted, so showing it again triggers the re-read:
        // of 12 ordered, 5 delivered leaves 7.
        m_page->hide();
        deliver(QStringLiteral("SP1"), 5);
        m_page->show();
        QCOMPARE(shown(0, QStringLiteral("送货数量")).toDouble(), 5.0);
        QCOMPARE(shown(0, QStringLiteral("剩余数量")).toDouble(), 7.0);

        deliver(QStringLiteral("SP1"), 3);
        // Without hiding the page, the notesChanged signal alone makes it re-read: 5 + 3 = 8
        // delivered and 12 − 8 = 4 remaining.
        emit m_context->notesChanged();
        QCOMPARE(shown(0, QStringLiteral("送货数量")).toDouble(), 8.0);
        QCOMPARE(shown(0, QStringLiteral("剩余数量")).toDouble(), 4.0);

        // An edit not yet written stays as typed (and pending) through both.
        auto *lines = m_page->lines();
        // The SP2 quantity 9 is typed but not saved; the note posted next, the signal and the
        // hide-and-show must all leave it as typed.
        QVERIFY(lines->setData(lines->index(1, lines->fieldIndex(QStringLiteral("数量"))), 9));
        deliver(QStringLiteral("SP2"), 2);
        emit m_context->notesChanged();
        m_page->hide();
        m_page->show();
        QVERIFY(lines->isDirty());
        QCOMPARE(shown(1, QStringLiteral("数量")).toDouble(), 9.0);
        // No message box appeared during any of these steps.
        QVERIFY2(closer.texts().isEmpty(), qPrintable(closer.texts().join(u'\n')));
    }

    void deleteTakesTheWholeOrderAtOnce()
    {
        MessageBoxCloser closer(QMessageBox::Yes);
        newOrderFor(QStringLiteral("华南五金"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("3"));
        quickInput(QStringLiteral("SP2"), QStringLiteral("1"));
        button("sc")->click();
        // The first message is the delete confirmation, which the closer answers Yes.
        QCOMPARE(closer.texts().first(), QStringLiteral("您确定要删除这笔销售订单吗?"));
        // Gone at once, header with its lines, whether the screen is saved or not.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM xdd")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM xdm")), 0);
        // Destroying the page leaves nothing to save, so xdm stays empty afterwards.
        m_page.reset();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM xdm")), 0);
    }

    void importReadsTheSheet()
    {
        MessageBoxCloser closer;
        // Importing before an order exists is refused with a message.
        m_page->importLines();
        QCOMPARE(closer.lastText(), QStringLiteral("订单号不能为空，请先按增加按钮！"));
        newOrderFor(QStringLiteral("华南五金"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("订单.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only A1 and A4 are imported: A2 has quantity 0 and A3 has none, while A4 is kept without
        // a price; A1's amount is 4 × 2.5 = 10.
        file.write(QStringLiteral("产品编号,产品名称,规格,单位,订单数量,单价,备注\n"
                                  "A1,扳手,10寸,把,4,2.5,急\nA2,锤子,,把,0,3,\nA3,钳子,,把,,3,\nA4,锯,,把,2,,\n")
                       .toUtf8());
        file.close();
        // The chooser replaces the file dialog and returns the prepared sheet.
        m_page->setImportFileChooser([path] { return path; });
        closer.clear();
        m_page->importLines();
        QCOMPARE(closer.lastText(), QStringLiteral("客户订单产品已导入！"));
        QCOMPARE(m_page->lines()->rowCount(), 2);
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("金额")).toDouble(), 10.0);
        QCOMPARE(m_page->lines()->value(1, QStringLiteral("产品编号")).toString(), QStringLiteral("A4"));
    }

    void pickerCopiesTickedProductsIntoTheOrder()
    {
        newOrderFor(QStringLiteral("华南五金"));
        // A new order has no row to click on: a double-click on the empty grid opens the picker.
        QTableView *view = m_page->lineGrid()->view();
        QCOMPARE(view->model()->rowCount(), 0);
        GridClicks::doubleClick(view, GridClicks::belowRows(view));
        ProductPickerDialog *picker = m_page->picker();
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(!picker->isModal());
        // The customer's level 售价2 prices the rows and names the price column.
        QCOMPARE(picker->grid()->columnTitle(QStringLiteral("售价")), QStringLiteral("售价2"));
        PickerModel *rows = picker->rows();
        QCOMPARE(rows->rowCount(), 3);
        rows->setTicked(rows->key(0), true);
        rows->setTicked(rows->key(2), true);
        // confirm returns true, closes the picker, copies the ticked rows and clears the ticks.
        QVERIFY(picker->confirm());
        QVERIFY(!picker->isVisible());
        QCOMPARE(m_page->lines()->rowCount(), 2);
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("产品编号")).toString(), QStringLiteral("SP1"));
        QCOMPARE(m_page->lines()->value(0, QStringLiteral("单价")).toDouble(), 2.0);
        QCOMPARE(m_page->lines()->value(1, QStringLiteral("产品编号")).toString(), QStringLiteral("SP2"));
        QVERIFY(rows->tickedKeys().isEmpty());
    }

    void printsTheOrderOnItsFormat()
    {
        // PdfText needs poppler-utils to read the PDF back.
        if (!PdfText::available())
            QSKIP("poppler-utils are not installed");
        newOrderFor(QStringLiteral("华南五金"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("3"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("销售单.pdf"));
        // The print output is redirected to render into a PDF file instead of going to a printer.
        m_page->setPrintOutput([pdf](const ReportDocument &document) { document.renderToPdf(pdf); });
        m_page->print();
        QVERIFY(QFile::exists(pdf));
        const QString text = PdfText::pages(pdf).join(u'\n');
        // Spaces are removed before the title is searched for, so a title extracted with gaps
        // between its characters still matches.
        QVERIFY2(text.simplified().remove(u' ').contains(QStringLiteral("销售单")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("000001")));
        QVERIFY(text.contains(QStringLiteral("020-8888")));
        QVERIFY(text.contains(QStringLiteral("020-9999")));
        QVERIFY(text.contains(QStringLiteral("垫片")));
        // 7.50 is the line amount, 3 × 2.5.
        QVERIFY(text.contains(QStringLiteral("7.50")));
    }

    // The order's preview prints on the printer its format names: one that is not installed is
    // said before any print dialog opens.
    void printsOnTheFormatsPrinter()
    {
        // A fresh database already holds the 销售单 format.
        const std::optional<ReportFormats::Row> format = ReportFormats::find(db(), QStringLiteral("销售单"));
        QVERIFY(format);
        PrintSettings settings;
        // A printer name that is not installed, so printing reports it missing.
        settings.printer = QStringLiteral("激光打印机");
        ReportFormats::setPrintSettings(db(), format->id, settings);
        newOrderFor(QStringLiteral("华南五金"));
        quickInput(QStringLiteral("SP1"), QStringLiteral("3"));
        MessageBoxCloser closer;
        // PreviewPrint::press runs print and reports whether the preview was shown and whether a
        // print dialog was opened.
        const PreviewPrint printed = PreviewPrint::press([this] { m_page->print(); });
        QVERIFY(printed.previewShown);
        QVERIFY(!printed.dialogOpened);
        QVERIFY2(closer.lastText().startsWith(QStringLiteral("找不到打印机“激光打印机”")), qPrintable(closer.texts().join(u'|')));
    }
};

QTEST_MAIN(TestXsddForm)
#include "tst_xsddform.moc"
