/*
 * Exercises SprnForm, the list of stored report formats, in its two modes: the default mode with
 * add, delete and design buttons, and print mode, entered through setPrintMode, which swaps those
 * buttons for print and preview buttons and narrows the list. Tests find widgets by object name,
 * answer message boxes through MessageBoxCloser, and replace the file choosers and the designer
 * opener with lambdas. Results are checked in the database through ReportFormats, SettingsRow and
 * the wlog table.
 */
#include "core/app/AppContext.h"
#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/report/SprnForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestSprnForm : public QObject
{
    Q_OBJECT

private:
    // Reads the list's rows from top to bottom, so order can be checked as well as membership.
    static QStringList listed(SprnForm &form)
    {
        QStringList names;
        auto *list = form.findChild<QListWidget *>(QStringLiteral("rlist"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Selects the row whose text matches exactly; making it the current item is what the form
    // reacts to, as the REdit check below shows.
    static void pick(SprnForm &form, const QString &name)
    {
        auto *list = form.findChild<QListWidget *>(QStringLiteral("rlist"));
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        list->setCurrentItem(found.first());
    }

    static void click(SprnForm &form, const char *name)
    {
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY(button);
        button->click();
    }

private slots:
    void modesShowTheirButtonsAndLists()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        form.show();
        const auto visible = [&form](const char *name) {
            return form.findChild<QPushButton *>(QString::fromLatin1(name))->isVisible();
        };
        QVERIFY(visible("addbtn") && visible("delbtn") && visible("setbtn"));
        QVERIFY(!visible("prnbtn") && !visible("VBTN"));
        QVERIFY(listed(form).contains(QStringLiteral("客户对账单")));
        // The order is checked too: 送货单(二等分) is listed first.
        QCOMPARE(listed(form).first(), QStringLiteral("送货单(二等分)"));

        // After setPrintMode with origin "z", the print buttons show, formatName and origin return
        // what was passed, and the list holds 4 formats without 客户对账单.
        form.setPrintMode(QStringLiteral("z"), QStringLiteral("送货单(A4)"));
        QVERIFY(!visible("addbtn") && !visible("delbtn") && !visible("setbtn"));
        QVERIFY(visible("prnbtn") && visible("VBTN"));
        QCOMPARE(form.formatName(), QStringLiteral("送货单(A4)"));
        QCOMPARE(form.origin(), QStringLiteral("z"));
        QCOMPARE(listed(form).size(), 4);
        QVERIFY(!listed(form).contains(QStringLiteral("客户对账单")));

        pick(form, QStringLiteral("送货单(三等分)"));
        // Picking a row copies its name into REdit.
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("REdit"))->text(), QStringLiteral("送货单(三等分)"));
        QSignalSpy print(&form, &SprnForm::printRequested);
        QSignalSpy preview(&form, &SprnForm::previewRequested);
        click(form, "prnbtn");
        click(form, "VBTN");
        // Each button emits its own signal once; the printing and previewing are left to whatever
        // connects to them.
        QCOMPARE(print.size(), 1);
        QCOMPARE(preview.size(), 1);
    }

    void deleteAsksFirst()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        pick(form, QStringLiteral("送货单(A4)"));
        {
            // Answering No keeps the row; both the question text and the box title are checked.
            MessageBoxCloser closer(QMessageBox::No);
            click(form, "delbtn");
            QCOMPARE(closer.lastText(), QStringLiteral("您确定要删除这个报表格式吗?"));
            QCOMPARE(closer.boxes().last().title, QStringLiteral("提示信息"));
        }
        QVERIFY(ReportFormats::find(temp.db(), QStringLiteral("送货单(A4)")).has_value());
        {
            // Answering Yes removes the row from the database and from the list.
            MessageBoxCloser closer(QMessageBox::Yes);
            click(form, "delbtn");
        }
        QVERIFY(!ReportFormats::find(temp.db(), QStringLiteral("送货单(A4)")).has_value());
        QVERIFY(!listed(form).contains(QStringLiteral("送货单(A4)")));
        // After the two delete clicks, two wlog entries with this action are expected.
        QCOMPARE(Sql::scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 操作 = :a"),
                             {{":a", QStringLiteral("报表设置-删除报表")}}).toInt(), 2);
    }

    void defaultAndDirectPrintAreStored()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        // Print mode with an empty format name still lets a row be picked; BitBtn1 then stores the
        // picked format as the default in the settings row.
        form.setPrintMode(QStringLiteral("z"), QString());
        pick(form, QStringLiteral("送货单(三等分)"));
        click(form, "BitBtn1");
        QCOMPARE(SettingsRow::load(temp.db()).text(QStringLiteral("默认格式")), QStringLiteral("送货单(三等分)"));
        // Checking zjdy writes the direct-print flag at once, with no separate save step.
        form.findChild<QCheckBox *>(QStringLiteral("zjdy"))->setChecked(true);
        QVERIFY(SettingsRow::load(temp.db()).flag(QStringLiteral("直接打印")));
    }

    void addFromFileCopyAndExport()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("导出.xml"));
        pick(form, QStringLiteral("送货单(A4)"));
        // The choosers are replaced by lambdas returning fixed paths, so no file dialog opens.
        form.setSaveFileChooser([&] { return exported; });
        click(form, "expbtn");
        QVERIFY(QFile::exists(exported));

        auto *name = form.findChild<QLineEdit *>(QStringLiteral("rmc"));
        name->setText(QStringLiteral("我的格式"));
        form.setOpenFileChooser([&] { return exported; });
        // addbtn takes the new name from rmc and the template from the chosen file; the exported
        // and re-imported template must equal the source's, and the row gets
        // ReportFormats::deliveryNoteKind.
        click(form, "addbtn");
        const std::optional<ReportFormats::Row> added = ReportFormats::find(temp.db(), QStringLiteral("我的格式"));
        QVERIFY(added.has_value());
        QCOMPARE(added->kind, ReportFormats::deliveryNoteKind);
        QVERIFY(ReportDocument::fromBbmc(temp.db(), QStringLiteral("我的格式"))->reportTemplate()
                == ReportDocument::fromBbmc(temp.db(), QStringLiteral("送货单(A4)"))->reportTemplate());

        // A file that is not a template is refused with the reader's message and adds nothing.
        const QString bad = dir.filePath(QStringLiteral("bad.fr3"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A single header line, which the reader does not accept as a template.
        file.write("object frxReport1: TfrxReport");
        file.close();
        name->setText(QStringLiteral("坏的"));
        form.setOpenFileChooser([&] { return bad; });
        {
            MessageBoxCloser closer;
            click(form, "addbtn");
            // Only the start of the message is fixed; the rest is the reader's own error text.
            QVERIFY(closer.lastText().startsWith(QStringLiteral("报表格式无法读取")));
        }
        QVERIFY(!ReportFormats::find(temp.db(), QStringLiteral("坏的")).has_value());

        pick(form, QStringLiteral("客户对账单"));
        name->setText(QStringLiteral("对账单副本"));
        // copybtn duplicates the picked row under the name in rmc and keeps its kind, here 对账单.
        click(form, "copybtn");
        QCOMPARE(ReportFormats::find(temp.db(), QStringLiteral("对账单副本"))->kind, QStringLiteral("对账单"));
    }

    void designButtonOpensTheSelectedRow()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        qint64 opened = 0;
        // The replacement opener records the id it is given instead of opening a designer.
        form.setDesignerOpener([&](qint64 id) { opened = id; });
        pick(form, QStringLiteral("销售单"));
        click(form, "setbtn");
        QCOMPARE(opened, ReportFormats::find(temp.db(), QStringLiteral("销售单"))->id);
    }

    // The window opens on the customer's format; a name no longer in the list is kept, so the
    // print refuses it instead of going out on whichever format the list shows first.
    void printModeKeepsTheGivenNameWhenShown_data()
    {
        // Three names: one in the list, one that is not in it, and an empty one.
        QTest::addColumn<QString>("format");
        QTest::newRow("listed") << "送货单(A4)";
        QTest::newRow("deleted since") << "已删除的格式";
        QTest::newRow("none") << "";
    }
    void printModeKeepsTheGivenNameWhenShown()
    {
        QFETCH(QString, format);
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        form.setPrintMode(QStringLiteral("s"), format);
        form.show();
        form.activateWindow();
        // Waiting for activation and then processing pending events gives any handler run on show
        // or activation its chance to change formatName before the check.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCoreApplication::processEvents();
        // Every row, the empty name included, keeps the name exactly as given.
        QCOMPARE(form.formatName(), format);
    }

    void closeLogsAndSignals()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        SprnForm form(&context);
        QSignalSpy closed(&form, &SprnForm::closed);
        form.show();
        // BitBtn2 closes the form, which emits closed once and writes one wlog entry.
        click(form, "BitBtn2");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(Sql::scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 操作 = :a"),
                             {{":a", QStringLiteral("报表打印或设置-关闭")}}).toInt(), 1);
    }
};

QTEST_MAIN(TestSprnForm)
#include "tst_sprnform.moc"
