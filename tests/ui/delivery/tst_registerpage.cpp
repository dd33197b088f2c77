/*
 * Drives the register page, the batch window (PclForm) and the amendment window (ShdxgForm) on a
 * fresh TempDatabase per test, with a user whose right each test picks. prepare seeds one product
 * and three notes; selectNote makes a note current through its psid and the list model's row;
 * reprint answers every modal window that the 打印记录 button opens from a polling timer. Each test
 * then checks stock, the stored 状态, mark rows and the exact message texts that MessageBoxCloser
 * answered.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/delivery/NoteListModel.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/delivery/PclForm.h"
#include "ui/delivery/RegisterPage.h"
#include "ui/delivery/ShdxgForm.h"
#include "ui/report/SprnForm.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace NoteFixture;

// The register page as a user drives it: filter, status menu with rights, select-all, batch and amendment.
class TestRegisterPage : public QObject
{
    Q_OBJECT

private:
    static void prepare(const QSqlDatabase &db)
    {
        // S001 and S003 belong to 甲公司 with 2 + 5 = 7, the footer total the filter test expects.
        // Stock stays at 100 after seeding, even with the printed S001, as
        // statusMenuRefusesAndMovesStock checks before any change.
        product(db, "A", 100);
        note(db, "S001", "甲公司", "已打印", {{"A", 2.0}}, {{"总金额", 2.0}});
        note(db, "S002", "乙商行", "未打印", {{"A", 3.0}}, {{"总金额", 3.0}});
        note(db, "S003", "甲公司", "未打印", {{"A", 5.0}}, {{"总金额", 5.0}});
    }

    static void selectNote(const QSqlDatabase &db, RegisterPage &page, const QString &number)
    {
        auto *grid = page.findChild<DataGrid *>("shdgrid");
        // The psid is mapped to a row of the page's current list, so the note must pass the page's
        // filter; the grid is then moved to that row on the 送货单号 column.
        const int row = page.notes()->rowOf(
            Sql::scalar(db, "SELECT psid FROM shd WHERE 送货单号 = :n", {{":n", number}}).toLongLong());
        QVERIFY(row >= 0);
        grid->setCurrentSourceRow(row, "送货单号");
    }

    // "打印记录" on a note, then 打印 in the format window with each format name in turn; the
    // window's answer (open or closed), the messages and the preview's note are recorded.
    struct ReprintRun
    {
        // Texts of every message box the closer answered during the run, in the order they came.
        QStringList messages;
        // One entry per 打印 click: whether the format window was still visible when the timer next
        // found it modal.
        QList<bool> openAfterClick;
        QString previewText; // the previewed note as a PDF reads
    };
    // The button's click returns only once the modal format window is gone, so all the work is
    // done by the 30 ms timer inside that wait. A message box or preview that is active in place
    // of the form is answered by the closer or by the preview branch, so each record comes from a
    // tick where the form is modal again.
    static ReprintRun reprint(RegisterPage &page, const QStringList &formats, const QString &pdfFolder)
    {
        ReprintRun run;
        MessageBoxCloser closer;
        int next = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &page, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *preview = qobject_cast<NotePreviewDialog *>(modal)) {
                const QString pdf = pdfFolder + QStringLiteral("/preview.pdf");
                preview->document().renderToPdf(pdf);
                run.previewText = PdfText::pages(pdf).join(u'\f');
                preview->close();
            } else if (auto *form = qobject_cast<SprnForm *>(modal)) {
                if (next > 0)
                    run.openAfterClick << form->isVisible();
                // Every format has been tried and the window is still open: BitBtn2 closes it so
                // the click on RzToolButton2 can return.
                if (next == formats.size()) {
                    form->findChild<QPushButton *>("BitBtn2")->click();
                    return;
                }
                form->findChild<QLineEdit *>("REdit")->setText(formats.at(next++));
                // Queued, so the timer can answer the message or the preview opened inside the click.
                QMetaObject::invokeMethod(form->findChild<QPushButton *>("prnbtn"), "click", Qt::QueuedConnection);
            }
        });
        timer.start(30);
        page.findChild<QToolButton *>("RzToolButton2")->click();
        timer.stop();
        // With formats {"送货单(A4)"}, next becomes 1 and the print closes the window, so no tick
        // records it; the list is 0 long and gets false, giving {false} as the print tests expect.
        if (run.openAfterClick.size() < next)
            run.openAfterClick << false; // the last click closed the window
        run.messages = closer.texts();
        return run;
    }

private slots:
    // 甲公司 leaves S001 and S003, so the 总金额 footer reads 2 + 5 = 7.00; that column's title on
    // screen is 本次发货.
    void filterAndFooterFollowTheCustomerBox()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        ChineseTyping::replace(page.findChild<QComboBox *>("khedit"), "甲公司");
        // Polls until the count matches, so a filter applied later in the event loop still passes.
        QTRY_COMPARE(page.notes()->rowCount(), 2);
        auto *grid = page.findChild<DataGrid *>("shdgrid");
        QTRY_COMPARE(grid->footerText("总金额"), QString("7.00"));
        QCOMPARE(grid->columnTitle("总金额"), QString("本次发货"));

        ChineseTyping::replace(page.findChild<QLineEdit *>("sploc"), "A");
        // Every note holds product A; the count of 3 shows the product box lists all three notes
        // while the customer box still reads 甲公司.
        QCOMPARE(page.notes()->rowCount(), 3);
    }

    // The panel's look-up lists hold the stored values; picking one filters by it.
    void lookupListsFillAndFilter()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        auto *customers = page.findChild<QComboBox *>("khedit");
        QStringList names;
        for (int i = 0; i < customers->count(); ++i)
            names << customers->itemText(i);
        QCOMPARE(names, (QStringList{"", "乙商行", "甲公司"}));
        auto *statuses = page.findChild<QComboBox *>("szt");
        QCOMPARE(statuses->count(), 2);
        QCOMPARE(statuses->itemText(1), QString("未打印"));
        emit statuses->activated(1); // as a click on the entry does
        QCOMPARE(page.findChild<QLineEdit *>("ztedit")->text(), QString("未打印"));
        QCOMPARE(page.filter().status, QString("未打印"));
        // Only S002 and S003 are 未打印.
        QCOMPARE(page.notes()->rowCount(), 2);
    }

    void statusMenuRefusesAndMovesStock()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        // The 操作 right is below 管理, which the move to 已打印 needs.
        context.setUser(QVariant(), "小王", "操作");
        RegisterPage page(&context);
        page.show();
        selectNote(temp.db(), page, "S003");
        QCOMPARE(page.lines()->rowCount(), 1);

        MessageBoxCloser closer;
        page.setCurrentStatus("已打印");
        QCOMPARE(closer.lastText(), QString("管理权限才能将送货单改为已打印状态,!"));
        // The refused change leaves the stock as seeded.
        QCOMPARE(stock(temp.db(), "A"), 100.0);

        page.setCurrentStatus("已签回");
        // 已签回 takes the note's 5 off the stock: 100 − 5 = 95, and stores the acting user as 签回人员.
        QCOMPARE(stock(temp.db(), "A"), 95.0);
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 签回人员 FROM shd WHERE 送货单号 = 'S003'").toString(), QString("小王"));

        closer.clear();
        page.deleteCurrentNote();
        // Deletion needs the 未打印 state; S003 is now 已签回, so all three notes remain.
        QCOMPARE(closer.lastText(), QString("请改为未打印状态，才能删除送货单!"));
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd"), 3);
    }

    // A format that cannot be printed keeps the window open with the reason; nothing is posted.
    void reprintKeepsTheWindowOpenUntilAFormatPrints()
    {
        TempDatabase temp;
        prepare(temp.db());
        // A NULL bc gives a format that exists with no content, which is the third case's message.
        Sql::exec(temp.db(), "INSERT INTO bbmc (报表名称, bc, 类别) VALUES ('空格式', NULL, '送货单')");
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        selectNote(temp.db(), page, "S002");
        QTemporaryDir dir;
        const ReprintRun run = reprint(page, {"", "没有这个格式", "空格式"}, dir.path());
        QCOMPARE(run.messages, (QStringList{"请先选择打印报表格式", "找不到报表格式“没有这个格式”，请另选一个格式。",
                                            "报表格式“空格式”还没有内容，请在报表设计中编辑或另选一个格式。"}));
        // Each of the three failing clicks leaves the window open, and nothing is posted: stock
        // 100, state 未打印.
        QCOMPARE(run.openAfterClick, (QList<bool>{true, true, true}));
        QCOMPARE(stock(temp.db(), "A"), 100.0);
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S002'").toString(), QString("未打印"));

        // A format that prints posts the note once and closes the window; printing again moves nothing.
        for (int round = 0; round < 2; ++round) {
            selectNote(temp.db(), page, "S002");
            const ReprintRun printed = reprint(page, {"送货单(A4)"}, dir.path());
            QCOMPARE(printed.messages, QStringList());
            QCOMPARE(printed.openAfterClick, QList<bool>{false});
            QVERIFY(printed.previewText.contains("S002"));
        }
        // Only the first print posts: 100 − 3 = 97 and 已打印; the second round prints the same note
        // without moving stock again.
        QCOMPARE(stock(temp.db(), "A"), 97.0);
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S002'").toString(), QString("已打印"));
    }

    // The reprint shows the customer what the entry page would: no prices for 不打印单价, and the
    // company name the customer's 打印名称 chooses.
    void reprintShowsOnlyWhatTheCustomerMaySee_data()
    {
        QTest::addColumn<int>("hidePrices");
        QTest::addColumn<QString>("nameChoice");
        // hidePrices goes into 是否打印单价 and nameChoice into 公司名称 of the test customer.
        QTest::newRow("不打印单价, 公司名称2") << 1 << "公司名称2";
        QTest::newRow("prices, 公司名称1") << 0 << "公司名称1";
    }
    void reprintShowsOnlyWhatTheCustomerMaySee()
    {
        QFETCH(int, hidePrices);
        QFETCH(QString, nameChoice);
        // The preview is checked through the text of a rendered PDF, which PdfText reads with
        // those tools.
        if (!PdfText::available())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        product(db, "A", 100);
        Sql::exec(db, "UPDATE 销货单位 SET 中文名称 = '青禾贸易有限公司', 中文简称 = '禾记商贸'");
        Sql::exec(db, "INSERT INTO cust (fatherid, 客户名称, 是否打印单价, 公司名称) VALUES (0, '丙五金', :h, :n)",
                  {{":h", hidePrices}, {":n", nameChoice}});
        // One line of 2 × 12.50 = 25, with 大写金额 given in words; both must vanish from the paper
        // when prices are hidden.
        note(db, "S010", "丙五金", "已打印", {{"A", 2.0, "", "", 12.5}}, {{"大写金额", "人民币贰拾伍圆整"}});
        AppContext context(db, temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        selectNote(db, page, "S010");
        QTemporaryDir dir;
        const QString paper = reprint(page, {"送货单(A4)"}, dir.path()).previewText;
        QVERIFY2(paper.contains("A名"), qPrintable(paper));
        QCOMPARE(paper.contains("12.50"), hidePrices == 0);
        QCOMPARE(paper.contains("贰拾伍"), hidePrices == 0);
        // 公司名称2 prints 中文简称 and 公司名称1 prints 中文名称.
        QCOMPARE(paper.contains("禾记商贸"), nameChoice == "公司名称2");
        QCOMPARE(paper.contains("青禾贸易有限公司"), nameChoice == "公司名称1");
    }

    // "批量打印" fills each note as the register does, on the default format.
    void batchPrintHidesPricesToo()
    {
        if (!PdfText::available())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        product(db, "A", 100);
        Sql::exec(db, "UPDATE 销货单位 SET 默认格式 = '送货单(A4)', 中文名称 = '青禾贸易有限公司', 中文简称 = '禾记商贸'");
        Sql::exec(db, "INSERT INTO cust (fatherid, 客户名称, 是否打印单价, 公司名称) VALUES (0, '丙五金', 1, '公司名称2')");
        const qint64 psid = note(db, "S010", "丙五金", "未打印", {{"A", 2.0, "", "", 12.5}});
        AppContext context(db, temp.folder(), QStringLiteral("desk-1"));
        // Batch printing works on the notes marked for this desk, so the desk name given to the
        // context must match.
        NoteMarks::set(db, context.desk(), {{psid, true}});
        context.setUser(QVariant(), "Admin", "管理");
        PclForm batch(&context);
        batch.show();
        QTemporaryDir dir;
        QString paper;
        // Each filled note goes to this callback, which renders it to a PDF and keeps its text for
        // the checks.
        batch.setNoteOutput([&](const ReportDocument &document) {
            document.renderToPdf(dir.filePath("batch.pdf"));
            paper = PdfText::pages(dir.filePath("batch.pdf")).join(u'\f');
        });
        batch.chooseAction(int(BatchProcessing::Choice::Print));
        batch.runAction();
        QVERIFY2(paper.contains("S010") && paper.contains("A名"), qPrintable(paper));
        QVERIFY(!paper.contains("12.50"));
        QVERIFY(paper.contains("禾记商贸"));
        QCOMPARE(column(db, psid, "状态").toString(), QString("已打印"));

        // A default format that cannot be printed is named, and nothing is posted.
        Sql::exec(db, "UPDATE 销货单位 SET 默认格式 = '没有这个格式'");
        const qint64 other = note(db, "S011", "丙五金", "未打印", {{"A", 1.0}});
        NoteMarks::set(db, context.desk(), {{other, true}});
        batch.show();
        MessageBoxCloser closer;
        batch.chooseAction(int(BatchProcessing::Choice::Print));
        batch.runAction();
        QCOMPARE(closer.lastText(), QString("找不到报表格式“没有这个格式”，请另选一个格式。"));
        QCOMPARE(column(db, other, "状态").toString(), QString("未打印"));
        // 100 − 2 from S010 only: the refused run did not take S011's 1 off the stock.
        QCOMPARE(stock(db, "A"), 98.0);
    }

    void selectAllThenBatchPaid()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder(), QStringLiteral("desk-1"));
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        ChineseTyping::replace(page.findChild<QComboBox *>("khedit"), "甲公司");
        page.findChild<QToolButton *>("xzjl")->click();
        QCOMPARE(page.findChild<QToolButton *>("xzjl")->text(), QString("反选"));
        // Select-all marks both filtered notes for desk-1 and turns the button into 反选.
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd_mark WHERE desk = 'desk-1'"), 2);

        PclForm batch(&context);
        batch.show();
        // Unticking one in the batch grid leaves only S001 marked.
        NoteListModel *list = batch.notes();
        const int row = list->rowOf(Sql::scalar(temp.db(), "SELECT psid FROM shd WHERE 送货单号 = 'S003'").toLongLong());
        // The tick is changed through the model's check-state role on the 选择 column, as the grid
        // would.
        QVERIFY(list->setData(list->index(row, list->column("选择")), Qt::Unchecked, Qt::CheckStateRole));
        batch.chooseAction(int(BatchProcessing::Choice::Paid));
        batch.runAction();
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S001'").toString(), QString("已收款"));
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S003'").toString(), QString("未打印"));
        // After the run no marks remain in shd_mark, not even the unticked S003.
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd_mark"), 0);
    }

    void amendmentRefusesPrintedNote()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        const qint64 printed = Sql::scalar(temp.db(), "SELECT psid FROM shd WHERE 送货单号 = 'S001'").toLongLong();
        ShdxgForm form(&context, printed);
        MessageBoxCloser closer;
        form.startEditing();
        QCOMPARE(closer.lastText(), QString("送货单记录不是未打印状态，不能修改资料!"));
        // The form still loaded the printed note, though editing it is refused.
        QCOMPARE(form.findChild<QLineEdit *>("shdno")->text(), QString("S001"));
    }
};

QTEST_MAIN(TestRegisterPage)
#include "tst_registerpage.moc"
