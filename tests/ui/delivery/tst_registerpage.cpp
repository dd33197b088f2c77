#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/delivery/NoteListModel.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/delivery/PclForm.h"
#include "ui/delivery/RegisterPage.h"
#include "ui/delivery/ShdxgForm.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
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
        product(db, "A", 100);
        note(db, "S001", "甲公司", "已打印", {{"A", 2.0}}, {{"总金额", 2.0}});
        note(db, "S002", "乙商行", "未打印", {{"A", 3.0}}, {{"总金额", 3.0}});
        note(db, "S003", "甲公司", "未打印", {{"A", 5.0}}, {{"总金额", 5.0}});
    }

    static void selectNote(const QSqlDatabase &db, RegisterPage &page, const QString &number)
    {
        auto *grid = page.findChild<DataGrid *>("shdgrid");
        const int row = page.notes()->rowOf(
            Sql::scalar(db, "SELECT psid FROM shd WHERE 送货单号 = :n", {{":n", number}}).toLongLong());
        QVERIFY(row >= 0);
        grid->setCurrentSourceRow(row, "送货单号");
    }

private slots:
    void filterAndFooterFollowTheCustomerBox()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        ChineseTyping::replace(page.findChild<QComboBox *>("khedit"), "甲公司");
        QTRY_COMPARE(page.notes()->rowCount(), 2);
        auto *grid = page.findChild<DataGrid *>("shdgrid");
        QTRY_COMPARE(grid->footerText("总金额"), QString("7.00"));
        QCOMPARE(grid->columnTitle("总金额"), QString("本次发货"));

        ChineseTyping::replace(page.findChild<QLineEdit *>("sploc"), "A");
        QCOMPARE(page.notes()->rowCount(), 3);
    }

    void statusMenuRefusesAndMovesStock()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "小王", "操作");
        RegisterPage page(&context);
        page.show();
        selectNote(temp.db(), page, "S003");
        QCOMPARE(page.lines()->rowCount(), 1);

        MessageBoxCloser closer;
        page.setCurrentStatus("已打印");
        QCOMPARE(closer.lastText(), QString("管理权限才能将送货单改为已打印状态,!"));
        QCOMPARE(stock(temp.db(), "A"), 100.0);

        page.setCurrentStatus("已签回");
        QCOMPARE(stock(temp.db(), "A"), 95.0);
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 签回人员 FROM shd WHERE 送货单号 = 'S003'").toString(), QString("小王"));

        closer.clear();
        page.deleteCurrentNote();
        QCOMPARE(closer.lastText(), QString("请改为未打印状态，才能删除送货单!"));
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd"), 3);
    }

    void reprintPostsAnUnprintedNoteOnce()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        const qint64 psid = Sql::scalar(temp.db(), "SELECT psid FROM shd WHERE 送货单号 = 'S002'").toLongLong();
        // No format chosen: the note is still posted, with nothing printed.
        QVERIFY(page.printNote(psid, QString(), true));
        QVERIFY(page.printNote(psid, QString(), true));
        QCOMPARE(stock(temp.db(), "A"), 97.0);
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE psid = :id", {{":id", psid}}).toString(),
                 QString("已打印"));
    }

    void selectAllThenBatchPaid()
    {
        TempDatabase temp;
        prepare(temp.db());
        AppContext context(temp.db(), temp.folder());
        context.setUser(QVariant(), "Admin", "管理");
        RegisterPage page(&context);
        page.show();
        ChineseTyping::replace(page.findChild<QComboBox *>("khedit"), "甲公司");
        page.findChild<QToolButton *>("xzjl")->click();
        QCOMPARE(page.findChild<QToolButton *>("xzjl")->text(), QString("反选"));
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd WHERE 选择 <> 0"), 2);

        PclForm batch(&context);
        batch.show();
        // Unticking one in the batch grid leaves only S001 marked.
        NoteListModel *list = batch.notes();
        const int row = list->rowOf(Sql::scalar(temp.db(), "SELECT psid FROM shd WHERE 送货单号 = 'S003'").toLongLong());
        QVERIFY(list->setData(list->index(row, list->column("选择")), Qt::Unchecked, Qt::CheckStateRole));
        batch.chooseAction(int(BatchProcessing::Choice::Paid));
        batch.runAction();
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S001'").toString(), QString("已收款"));
        QCOMPARE(Sql::scalar(temp.db(), "SELECT 状态 FROM shd WHERE 送货单号 = 'S003'").toString(), QString("未打印"));
        QCOMPARE(count(temp.db(), "SELECT COUNT(*) FROM shd WHERE 选择 <> 0"), 0);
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
        QCOMPARE(form.findChild<QLineEdit *>("shdno")->text(), QString("S001"));
    }
};

QTEST_MAIN(TestRegisterPage)
#include "tst_registerpage.moc"
