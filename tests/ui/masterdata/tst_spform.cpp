/*
 * Drives the product screen SpForm against a fresh temporary database for every test: init builds
 * a TempDatabase and an AppContext logged in with the "管理" right, and cleanup drops them again.
 * Each test builds the form, presses its buttons by object name through click, answers message
 * boxes with MessageBoxCloser, then checks the sp table, the wlog lines and the model the form
 * shows. Edits stay in the model until a save button or the form's destruction writes them, so row
 * counts are read both before and after that moment. Imports are awaited through the
 * importFinished signal with a time limit.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/ProductTableModel.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/masterdata/SpForm.h"
#include "ui/report/GridPrint.h"
#include "ui/widgets/DataGrid.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // qEnvironmentVariable gives an empty string when the variable is not set, so the data folder
    // must be exported before the run.
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

int count(const QSqlDatabase &db, const QString &sql)
{
    // The first column of the first row as an int; toInt turns a null or non-numeric value into 0.
    return Sql::scalar(db, sql).toInt();
}

QStringList logLines(const QSqlDatabase &db)
{
    QStringList lines;
    // Ordered by id so tests can compare the exact sequence of actions the form logged.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY id"));
    while (query.next())
        lines.append(query.value(0).toString());
    return lines;
}

void click(QWidget *form, const char *name)
{
    // Buttons are found by object name, so renaming one in the form breaks these tests.
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(name));
    // QVERIFY2 returns from this helper only; the failure is recorded and the calling test goes on
    // with its next line.
    QVERIFY2(button, name);
    // A disabled button's click would do nothing, so the helper fails here rather than letting a
    // later check fail for an unclear reason.
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

} // namespace

// QtTest calls init before and cleanup after every private slot, so no test sees another's rows or
// log lines.
class TestSpForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addAndSave();
    void deleteThenCancelBringsRowBack();
    void deleteThenSaveRemovesRow();
    void deleteAllAsksFirst();
    void costColumns_data();
    void costColumns();
    void importThroughTheScreen_data();
    void importThroughTheScreen();
    void printAndExportShowWhatTheGridShows();
    void modalWindowIsOneInstanceWithCostShown();
    void newUserRound();

private:
    void addProduct(const QString &code, const QString &name);
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

void TestSpForm::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_temp = std::make_unique<TempDatabase>();
    m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
    // The "管理" right is the one that still sees the 进价 column when prices are hidden (see
    // costColumns_data).
    m_context->setUser(1, QStringLiteral("张三"), QStringLiteral("管理"));
}

void TestSpForm::cleanup()
{
    // The context was built on the temporary database, so it goes first and nothing still refers
    // to that database when it is removed.
    m_context.reset();
    m_temp.reset();
}

void TestSpForm::addProduct(const QString &code, const QString &name)
{
    // Rows seeded straight through SQL bypass the form, so they write no wlog line and the log
    // checks count only what the form itself does.
    Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 进价, 特价进价) VALUES (:c, :n, 1, 2)"),
              {{":c", code}, {":n", name}});
}

void TestSpForm::addAndSave()
{
    SpForm form(m_context.get());
    form.show();
    // Declared after show so it answers only the boxes raised by the clicks below, such as the
    // save confirmation.
    MessageBoxCloser closer;
    // "zj" appends an empty row and makes it current, which is why currentSourceRow is expected to
    // be valid.
    click(&form, "zj");
    DataGrid *grid = form.grid();
    const int row = grid->currentSourceRow();
    QVERIFY(row >= 0);
    auto *model = form.products();
    model->setData(model->index(row, model->fieldIndex(QStringLiteral("商品编号"))), QStringLiteral("N1"));
    model->setData(model->index(row, model->fieldIndex(QStringLiteral("名称"))), QStringLiteral("红苹果汁"));
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 0); // pending until saved
    click(&form, "bc");
    QCOMPARE(closer.lastText(), QStringLiteral("资料已保存!"));
    // Saving fills 拼音码 from the name's initials, so the code "hpgz" comes from the four characters
    // of the name set above.
    QCOMPARE(Sql::scalar(m_temp->db(), QStringLiteral("SELECT 拼音码 FROM sp WHERE 商品编号 = 'N1'")).toString(),
             QStringLiteral("hpgz"));
    QCOMPARE(logLines(m_temp->db()), (QStringList{QStringLiteral("仓库管理-产品-增加"), QStringLiteral("仓库管理-产品-保存")}));
    // The save also leaves qvjxc.ini in the context's folder.
    QVERIFY(QFile::exists(m_context->filePath(QStringLiteral("qvjxc.ini"))));

    // Found by its pinyin initials once saved from the grid.
    form.searchEdit()->setText(QStringLiteral("hpg"));
    // "hpg" is only a prefix of "hpgz", so the search matches on the start of the initials.
    QCOMPARE(model->rowCount(), 1);
}

void TestSpForm::deleteThenCancelBringsRowBack()
{
    addProduct(QStringLiteral("A"), QStringLiteral("甲"));
    SpForm form(m_context.get());
    form.show();
    form.grid()->setCurrentSourceRow(0);
    // Yes confirms the deletion question that "sc" raises.
    MessageBoxCloser closer(QMessageBox::Yes);
    click(&form, "sc");
    QCOMPARE(closer.lastText(), QStringLiteral("您是否真的要删除这笔商品记录吗?"));
    // "qx" drops every pending edit, so the row marked for deletion comes back in the model and
    // the table was never touched.
    click(&form, "qx");
    QCOMPARE(form.products()->rowCount(), 1);
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 1);
    QCOMPARE(logLines(m_temp->db()), (QStringList{QStringLiteral("仓库管理-产品-删除"), QStringLiteral("仓库管理-产品-取消")}));
}

void TestSpForm::deleteThenSaveRemovesRow()
{
    addProduct(QStringLiteral("A"), QStringLiteral("甲"));
    addProduct(QStringLiteral("B"), QStringLiteral("乙"));
    {
        SpForm form(m_context.get());
        form.show();
        form.grid()->setCurrentSourceRow(0);
        // No first: the form must stay clean and log nothing, then the same closer answers Yes for
        // the second press.
        MessageBoxCloser closer(QMessageBox::No);
        click(&form, "sc"); // No: nothing happens, no log line
        QCOMPARE(form.products()->isDirty(), false);
        closer.setAnswer(QMessageBox::Yes);
        click(&form, "sc");
        // Still two rows: the confirmed deletion is only pending in the model.
        QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 2);
    } // closing the screen writes the pending deletion
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp WHERE 商品编号 = 'A'")), 0);
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 1);
    // One line only: the write done by destroying the form adds no log line of its own.
    QCOMPARE(logLines(m_temp->db()), QStringList{QStringLiteral("仓库管理-产品-删除")});
}

void TestSpForm::deleteAllAsksFirst()
{
    addProduct(QStringLiteral("A"), QStringLiteral("甲"));
    SpForm form(m_context.get());
    form.show();
    MessageBoxCloser closer(QMessageBox::No);
    click(&form, "asc");
    // Answering No leaves the table as it was.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 1);
    closer.setAnswer(QMessageBox::Yes);
    click(&form, "asc");
    QCOMPARE(closer.lastText(), QStringLiteral("您是否真的要删除全部商品记录吗?"));
    // Unlike "sc", "asc" writes at once; no save is needed for the table to be empty.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 0);
    QCOMPARE(form.products()->rowCount(), 0);
    QCOMPARE(logLines(m_temp->db()), QStringList{QStringLiteral("仓库管理-产品-全部删除")});
}

void TestSpForm::costColumns_data()
{
    // Rows are the company-wide "不显示单价" flag, the user's right, and whether 进价 and 特价进价 are
    // expected visible; only "管理" keeps 进价 while prices are hidden, and 特价进价 is visible in every
    // row.
    QTest::addColumn<bool>("hidePrices");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("cost");
    QTest::addColumn<bool>("special");
    QTest::newRow("hidden prices, 管理") << true << QStringLiteral("管理") << true << true;
    QTest::newRow("hidden prices, 财务") << true << QStringLiteral("财务") << false << true;
    QTest::newRow("hidden prices, 操作") << true << QStringLiteral("操作") << false << true;
    QTest::newRow("prices shown, 操作") << false << QStringLiteral("操作") << true << true;
}

void TestSpForm::costColumns()
{
    QFETCH(bool, hidePrices);
    QFETCH(QString, right);
    QFETCH(bool, cost);
    QFETCH(bool, special);
    // Updates every row of 销货单位 before the form exists, so the form sees the flag when it is
    // built.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE 销货单位 SET 不显示单价 = :h"), {{":h", hidePrices ? 1 : 0}});
    // Replaces the init user with one holding the row's right.
    m_context->setUser(1, QStringLiteral("李四"), right);
    SpForm form(m_context.get());
    form.show();
    QCOMPARE(form.grid()->isColumnVisible(QStringLiteral("进价")), cost);
    QCOMPARE(form.grid()->isColumnVisible(QStringLiteral("特价进价")), special);
    // 拼音码 is kept in the table but never shown in the grid, whatever the flag or right.
    QVERIFY(!form.grid()->isColumnVisible(QStringLiteral("拼音码")));
    QCOMPARE(form.grid()->columnTitle(QStringLiteral("商品编号")), QStringLiteral("产品编号"));
}

void TestSpForm::importThroughTheScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("products");
    // Empty when the failure message is expected to be the plain text alone.
    QTest::addColumn<QStringList>("namedCells"); // shown below the failure text
    QTest::newRow("xls") << QStringLiteral("产品.xls") << true << 3 << QStringList();
    QTest::newRow("xlsx") << QStringLiteral("产品.xlsx") << true << 3 << QStringList();
    QTest::newRow("formulas") << QStringLiteral("公式.xls") << true << 3 << QStringList();
    // A bad value still leaves 2 of the 3 products loaded, while a wrong sheet name or formula
    // errors load none.
    QTest::newRow("bad value") << QStringLiteral("坏数据.xlsx") << false << 2 << QStringList();
    QTest::newRow("wrong sheet") << QStringLiteral("错表名.xls") << false << 0 << QStringList();
    QTest::newRow("formula errors") << QStringLiteral("公式错误.xls") << false << 0
                                    << QStringList{QStringLiteral("售价2 H3（#DIV/0!）"), QStringLiteral("售价3 I4（#N/A）")};
}

void TestSpForm::importThroughTheScreen()
{
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(int, products);
    QFETCH(QStringList, namedCells);
    SpForm form(m_context.get());
    form.show();
    QSignalSpy finished(&form, &SpForm::importFinished);
    MessageBoxCloser closer;
    // Replaces the file dialog; the lambda captures file by reference, which stays alive for the
    // whole test function.
    form.setImportFileChooser([&] { return fixture(file); });
    click(&form, "dlgys");
    // Either the progress bar is showing, or the import has already signalled its end by the time
    // click returns.
    QVERIFY(form.progressBar()->isVisible() || finished.count() == 1);
    QVERIFY(finished.wait(20000));
    // The signal's first argument is the success flag.
    QCOMPARE(finished.first().first().toBool(), ok);
    QCOMPARE(closer.boxes().size(), 1);
    // A success shows the "操作提示" title, a failure "错误提示".
    QCOMPARE(closer.boxes().first().title, ok ? QStringLiteral("操作提示") : QStringLiteral("错误提示"));
    const QString expected = ok ? QStringLiteral("导入操作成功！")
                                : QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致");
    if (namedCells.isEmpty()) {
        QCOMPARE(closer.lastText(), expected);
    } else {
        // With named cells the message is the failure text, a blank line, then each faulty column
        // and cell.
        QVERIFY2(closer.lastText().startsWith(expected + QStringLiteral("\n\n")), qPrintable(closer.lastText()));
        for (const QString &cell : namedCells)
            QVERIFY2(closer.lastText().contains(cell), qPrintable(cell));
    }
    QCOMPARE(form.products()->rowCount(), products);
    // The bar is hidden again once the import ends, whether or not it succeeded.
    QVERIFY(!form.progressBar()->isVisible());
    // One "导入产品" line is logged for success and failure alike.
    QCOMPARE(logLines(m_temp->db()), QStringList{QStringLiteral("仓库管理-产品-导入产品")});
}

void TestSpForm::printAndExportShowWhatTheGridShows()
{
    addProduct(QStringLiteral("001"), QStringLiteral("甲"));
    SpForm form(m_context.get());
    form.show();
    DataGrid *grid = form.grid();
    // A hidden column must also be left out of the print data built next.
    grid->setColumnVisible(QStringLiteral("规格型号"), false);
    const GridPrintData data = GridPrint::fromGrid(grid);
    QStringList titles;
    for (const auto &column : data.columns)
        titles.append(column.title);
    // The first four printed titles follow the grid's columns and titles, such as "产品编号" for 商品编号.
    QCOMPARE(titles.mid(0, 4), (QStringList{QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("单位"),
                                            QStringLiteral("进价")}));
    QVERIFY(!titles.contains(QStringLiteral("拼音码")));
    QCOMPARE(data.rows.size(), 1);
    // The code keeps its leading zeros in the print data.
    QCOMPARE(data.rows.first().first(), QStringLiteral("001"));

    MessageBoxCloser closer;
    // "ext" writes the export file and records its path in lastExportPath.
    click(&form, "ext");
    QVERIFY(QFile::exists(form.lastExportPath()));
    QVERIFY(form.lastExportPath().contains(QStringLiteral("/导出/产品资料-")));
    click(&form, "dcwps");
    QCOMPARE(closer.lastText(), QStringLiteral("资料已导出到WPS！"));
    // Each export logs its own line, in the order pressed.
    QCOMPARE(logLines(m_temp->db()), (QStringList{QStringLiteral("仓库管理-产品-导出Excel"), QStringLiteral("仓库管理-产品-导出WPS")}));
}

void TestSpForm::modalWindowIsOneInstanceWithCostShown()
{
    // With prices shown, 进价 can be visible again when the window is reopened.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE 销货单位 SET 不显示单价 = 0"));
    QWidget owner;
    std::unique_ptr<QDialog> first(SpForm::createModalWindow(m_context.get(), &owner));
    // The screen inside the dialog is found by its object name "SpForm".
    auto *form = first->findChild<SpForm *>(QStringLiteral("SpForm"));
    QVERIFY(form);
    form->grid()->setColumnVisible(QStringLiteral("进价"), false);
    form->searchEdit()->setText(QStringLiteral("甲"));
    first->open();
    QVERIFY(form->grid()->isColumnVisible(QStringLiteral("特价进价")));
    first->done(QDialog::Rejected);
    // Destroying the dialog reparents the form to owner instead of deleting it, so the pointer
    // stays valid for the second window.
    first.reset(); // the window goes, the screen stays with its owner
    QCOMPARE(form->parent(), &owner);

    std::unique_ptr<QDialog> second(SpForm::createModalWindow(m_context.get(), &owner));
    // createModalWindow reuses the form kept under owner instead of building a new one.
    QCOMPARE(second->findChild<SpForm *>(QStringLiteral("SpForm")), form);
    QCOMPARE(form->searchEdit()->text(), QStringLiteral("甲")); // the search is kept between uses
    QVERIFY(form->grid()->isColumnVisible(QStringLiteral("进价"))); // the seventh column is shown again
    second->done(QDialog::Rejected);
}

// Import a sheet, find a product by its initials, change a price, save, export and read it back.
void TestSpForm::newUserRound()
{
    // A full round on one form: the same model is reused for import, search, edit, save and
    // export, so each step works on the rows the last one left.
    SpForm form(m_context.get());
    form.show();
    MessageBoxCloser closer;
    QSignalSpy finished(&form, &SpForm::importFinished);
    // importFile skips the file chooser and the "dlgys" button but still ends with importFinished.
    form.importFile(fixture(QStringLiteral("产品.xlsx")));
    QVERIFY(finished.wait(20000));
    QCOMPARE(form.products()->rowCount(), 3);

    // Imported rows are found by the initials of their readings at once; 拼音码 itself stays empty
    // until they are edited in the grid.
    form.searchEdit()->setText(QStringLiteral("hpgz"));
    QCOMPARE(form.products()->rowCount(), 1);
    // The search matched on initials worked out at once, while the stored 拼音码 is still null.
    QVERIFY(form.products()->record(0).value(QStringLiteral("拼音码")).isNull());
    form.searchEdit()->setText(QStringLiteral("红苹果"));
    QCOMPARE(form.products()->rowCount(), 1);
    // Makes row 0, the only row the filter leaves, current on the 售价 column before "xg" is
    // pressed.
    form.grid()->setCurrentSourceRow(0, QStringLiteral("售价"));
    // "xg" must be enabled once a row is current.
    click(&form, "xg");
    ProductTableModel *model = form.products();
    QVERIFY(model->setData(model->index(0, model->fieldIndex(QStringLiteral("售价"))), 4.25));
    click(&form, "bc");
    QCOMPARE(closer.lastText(), QStringLiteral("资料已保存!"));
    form.searchEdit()->setText(QStringLiteral("hpgz"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->record(0).value(QStringLiteral("售价")).toDouble(), 4.25);
    // Saving an edited row writes its initials into 拼音码.
    QCOMPARE(model->record(0).value(QStringLiteral("拼音码")).toString(), QStringLiteral("hpgz"));

    click(&form, "ext");
    const SheetTable sheet = SheetFileReader::readBlocking(form.lastExportPath(), QString());
    // The export holds the filtered grid only, so one data row.
    QCOMPARE(sheet.dataRowCount(), 1);
    QCOMPARE(sheet.cell(0, sheet.columnOf(QStringLiteral("产品编号"))).toText(), QStringLiteral("6901234567890"));
    // The 13-digit code is written as a text cell, so it is not turned into a number.
    QCOMPARE(sheet.cell(0, sheet.columnOf(QStringLiteral("产品编号"))).type(), SheetCell::Type::Text);
    // 售价 is exported under the column title "售价1", and 拼音码 is not exported at all.
    QCOMPARE(sheet.cell(0, sheet.columnOf(QStringLiteral("售价1"))).numberValue(), 4.25);
    QCOMPARE(sheet.columnOf(QStringLiteral("拼音码")), -1);
}

QTEST_MAIN(TestSpForm)
#include "tst_spform.moc"
