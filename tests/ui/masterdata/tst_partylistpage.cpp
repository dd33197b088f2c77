/*
 * Tests the party list page in both its customer and supplier kinds. The checks cover object names
 * and columns, batch add, cancel, edit and save, and refused saves and how the named cell can then
 * be edited. They also cover the guard on closing, the delete rules, import through a file-chooser
 * hook, search logging and export. Each test gets a new temporary database with `cust` emptied and
 * a context with a user set. Buttons are pressed by object name through `click`. Outcomes are read
 * back from `cust`, `khdj`, `gys` and the `wlog` operation log with the helpers below.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/CustomerTree.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/masterdata/PartyListPage.h"
#include "ui/report/GridPrint.h"
#include "ui/widgets/DataGrid.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // Fixture sheets live under the directory named by `QINGHE_TEST_DATA`; if it is unset, the
    // path begins at "/sheets/".
    return qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/") + name;
}

int count(const QSqlDatabase &db, const QString &sql)
{
    // Returns the first column of the query's result as an int, which the tests use for `COUNT(*)`
    // results.
    return Sql::scalar(db, sql).toInt();
}

QStringList logLines(const QSqlDatabase &db)
{
    // Lines come in id order, so a comparison checks both which actions were logged and their
    // order.
    QStringList lines;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY id"));
    while (query.next())
        lines.append(query.value(0).toString());
    return lines;
}

// A failed check here records the failure and returns from this helper only, and the calling test
// goes on past it.
void click(QWidget *form, const char *name)
{
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(name));
    // A button that is missing or disabled fails the test with its object name as the message.
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

// Scans the model's rows in order and returns the first whose name column equals `name` exactly,
// or -1 if none does.
int rowOf(PartyListPage &form, const QString &name)
{
    PartyTableModel *model = form.parties();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->record(row).value(model->nameColumn()).toString() == name)
            return row;
    }
    return -1;
}

} // namespace

class TestPartyListPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screenNamesAndColumns_data();
    void screenNamesAndColumns();
    void batchEditWithCancelAndSave();
    void refusedSaveLeavesTheNamedCellEditable_data();
    void refusedSaveLeavesTheNamedCellEditable();
    void closingWithAnEditThatCannotBeWritten();
    void deleteWithSubCustomersRefused();
    void deleteCancelKeepsPricesSaveRemovesThem();
    void importThroughTheScreen_data();
    void importThroughTheScreen();
    void supplierSearchIsLogged();
    void printAndExport();

private:
    // Without `under`, the customer is created with `Beside` placement; with a parent id it goes
    // `Under` that parent.
    int addCustomer(const QString &name, std::optional<int> under = std::nullopt);
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

void TestPartyListPage::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_temp = std::make_unique<TempDatabase>();
    // With `cust` empty, each test's row counts start from the customers it adds itself.
    Sql::exec(m_temp->db(), QStringLiteral("DELETE FROM cust"));
    m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
    m_context->setUser(1, QStringLiteral("张三"), QStringLiteral("管理"));
}

void TestPartyListPage::cleanup()
{
    // Context first, then the database it was built on.
    m_context.reset();
    m_temp.reset();
}

int TestPartyListPage::addCustomer(const QString &name, std::optional<int> under)
{
    CustomerTree::NewCustomer customer;
    customer.name = name;
    // Dereferences the id that `create` returns for the new customer.
    return *CustomerTree::create(m_temp->db(), under, under ? CustomerTree::Placement::Under : CustomerTree::Placement::Beside,
                                 customer);
}

// Each row names the page kind, the expected object names of the page, grid and search box, and
// the visible column titles in order: 12 for customers and 11 for suppliers.
void TestPartyListPage::screenNamesAndColumns_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("customers") << true << "custForm" << "custgrid" << "khloc"
                               << QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                                              QStringLiteral("联系电话"), QStringLiteral("手机"), QStringLiteral("传真"),
                                              QStringLiteral("QQ"), QStringLiteral("EMAIL"), QStringLiteral("网址"),
                                              QStringLiteral("地址"), QStringLiteral("备注"), QStringLiteral("不打印单价")};
    QTest::newRow("suppliers") << false << "gysForm" << "gysgrid" << "gysloc"
                               << QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("地址"),
                                              QStringLiteral("联系人"), QStringLiteral("电话"), QStringLiteral("手机"),
                                              QStringLiteral("传真"), QStringLiteral("EMAIL"), QStringLiteral("QQ"),
                                              QStringLiteral("网址"), QStringLiteral("备注")};
}

void TestPartyListPage::screenNamesAndColumns()
{
    QFETCH(bool, customers);
    QFETCH(QString, screen);
    QFETCH(QString, grid);
    QFETCH(QString, search);
    QFETCH(QStringList, titles);
    PartyListPage form(m_context.get(), customers ? PartyListPage::Kind::Customers : PartyListPage::Kind::Suppliers);
    form.show();
    QCOMPARE(form.objectName(), screen);
    QCOMPARE(form.grid()->objectName(), grid);
    QCOMPARE(form.searchEdit()->objectName(), search);
    QStringList shown;
    // Collects the title of every column that `GridPrint` reports as shown, so hidden columns are
    // left out of the comparison.
    for (const GridPrint::ShownColumn &column : GridPrint::shownColumns(form.grid()))
        shown << column.title;
    QCOMPARE(shown, titles);
}

void TestPartyListPage::batchEditWithCancelAndSave()
{
    addCustomer(QStringLiteral("甲"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    QSignalSpy changed(m_context.get(), &AppContext::customersChanged);
    MessageBoxCloser closer;
    PartyTableModel *model = form.parties();

    // Adding appends a row after the one stored customer, so the new row's index is 1.
    click(&form, "zj");
    const int row = form.grid()->currentSourceRow();
    QCOMPARE(row, 1);
    model->setData(model->index(row, model->fieldIndex(QStringLiteral("客户名称"))), QStringLiteral("鑫源学校"));
    click(&form, "qx");
    // Cancelling drops the unsaved row from the model, and nothing reached the table.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 1);

    click(&form, "zj");
    model->setData(model->index(1, model->fieldIndex(QStringLiteral("客户名称"))), QStringLiteral("鑫源学校"));
    // Moves the current cell to row 0's contact column before modifying, so the edit goes to the
    // stored customer.
    form.grid()->setCurrentSourceRow(0, QStringLiteral("联系人"));
    click(&form, "xg");
    model->setData(model->index(0, model->fieldIndex(QStringLiteral("联系人"))), QStringLiteral("张三"));
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 1); // pending
    click(&form, "bc");
    QCOMPARE(closer.lastText(), QStringLiteral("资料已保存!"));
    // One save writes both pending changes: the new row and the edited contact.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 2);
    QCOMPARE(Sql::scalar(m_temp->db(), QStringLiteral("SELECT 联系人 FROM cust WHERE 客户名称 = '甲'")).toString(), QStringLiteral("张三"));
    // Saving emits `customersChanged` once, for both changes together.
    QCOMPARE(changed.count(), 1); // the tree is built afresh
    QCOMPARE(logLines(m_temp->db()),
             (QStringList{QStringLiteral("销售管理-客户-增加"), QStringLiteral("销售管理-客户-取消"), QStringLiteral("销售管理-客户-增加"),
                          QStringLiteral("销售管理-客户-修改"), QStringLiteral("销售管理-客户-保存")}));

    // Found by pinyin at once.
    form.searchEdit()->setText(QStringLiteral("xyx"));
    // The row saved with only a name typed in is found by a pinyin search straight after saving.
    QCOMPARE(model->rowCount(), 1);
    form.close();
    QCOMPARE(changed.count(), 2); // and again when the screen closes
}

// A refused save keeps the pending rows, and the clerk mends the cell the message names in the
// grid itself, however the cell is opened, and saves again.
void TestPartyListPage::refusedSaveLeavesTheNamedCellEditable_data()
{
    QTest::addColumn<QString>("name"); // typed into the new row before the first save
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("opening");
    QTest::newRow("blank name, F2") << QString() << QStringLiteral("客户名称不能为空，请填写第 2 行的客户名称。") << "F2";
    QTest::newRow("blank name, typed over") << QString() << QStringLiteral("客户名称不能为空，请填写第 2 行的客户名称。") << "typing";
    QTest::newRow("same name, double-click") << QStringLiteral("甲 ") << QStringLiteral("客户名称不能重复") << "double-click";
}

void TestPartyListPage::refusedSaveLeavesTheNamedCellEditable()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, opening);
    addCustomer(QStringLiteral("甲"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    QApplication::setActiveWindow(&form);
    MessageBoxCloser closer;
    PartyTableModel *model = form.parties();
    click(&form, "zj");
    model->setData(model->index(1, model->fieldIndex(QStringLiteral("客户编号"))), QStringLiteral("K02"));
    if (!name.isEmpty())
        model->setData(model->index(1, model->fieldIndex(QStringLiteral("客户名称"))), name);
    click(&form, "bc");
    // The refusal may be wrapped in more text, so only containment is checked, and the full text
    // is shown on failure.
    QVERIFY2(closer.lastText().contains(refusal), qPrintable(closer.lastText()));
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 1);
    QCOMPARE(model->rowCount(), 2);
    // After a refused save, the table still has one row while the model keeps both rows and stays
    // dirty.
    QVERIFY(model->isDirty());

    QTableView *view = form.grid()->view();
    form.grid()->setCurrentSourceRow(1, QStringLiteral("客户名称"));
    const QModelIndex cell = view->currentIndex();
    if (opening == QLatin1String("F2")) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
    } else if (opening == QLatin1String("double-click")) {
        const QPoint centre = view->visualRect(cell).center();
        // A single click comes before the double-click, both at the centre of the cell named in
        // the refusal.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    } else {
        view->setFocus();
        // Typing a letter straight onto the view opens the editor with that letter as its text.
        QTest::keyClick(view, 'Y');
    }
    // The editor must belong to the same cell that was made current, so an editor opened on any
    // other cell fails the test.
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
    QVERIFY2(editor, "no editor opened on the named cell");
    if (opening == QLatin1String("typing")) {
        QCOMPARE(editor->text(), QStringLiteral("Y"));
        QTest::keyClick(editor, 'i');
    } else {
        // F2 and double-click open the editor with the old text, so it is selected and replaced.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Yi"));
    }
    QCOMPARE(editor->text(), QStringLiteral("Yi"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits Enter through a queued call
    QCOMPARE(model->data(model->index(1, model->fieldIndex(QStringLiteral("客户名称")))).toString(), QStringLiteral("Yi"));

    click(&form, "bc");
    QCOMPARE(closer.lastText(), QStringLiteral("资料已保存!"));
    // The second save stores the mended name together with the code typed before the first save.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = 'Yi' AND 客户编号 = 'K02'")), 1);
}

// Closing with an edit that cannot be written keeps the screen and the edit; 取消 lets it go.
void TestPartyListPage::closingWithAnEditThatCannotBeWritten()
{
    addCustomer(QStringLiteral("甲"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    MessageBoxCloser closer;
    PartyTableModel *model = form.parties();
    click(&form, "zj");
    model->setData(model->index(1, model->fieldIndex(QStringLiteral("客户编号"))), QStringLiteral("K02"));
    // `close()` returns false because the pending row has no name, and the page stays open with
    // the row still unsaved.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QVERIFY2(closer.lastText().contains(QStringLiteral("客户名称不能为空")), qPrintable(closer.lastText()));
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->isDirty());
    click(&form, "qx");
    // Once cancel drops the pending row, closing succeeds and nothing was written.
    QVERIFY(form.close());
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 1);
}

void TestPartyListPage::deleteWithSubCustomersRefused()
{
    const int parent = addCustomer(QStringLiteral("总店"));
    addCustomer(QStringLiteral("分店"), parent);
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    MessageBoxCloser closer(QMessageBox::Yes);
    form.grid()->setCurrentSourceRow(rowOf(form, QStringLiteral("总店")));
    click(&form, "sc");
    // Only one box appears, because the refusal comes before any delete confirmation is asked.
    QCOMPARE(closer.boxes().size(), 1); // refused before the question
    QCOMPARE(closer.boxes().first().text, QStringLiteral("该客户下有下级客户,不能删除该客户"));
    QCOMPARE(closer.boxes().first().title, QStringLiteral("提示信息"));
    // The refused delete leaves nothing pending, so the save after it changes nothing.
    QVERIFY(!form.parties()->isDirty());
    click(&form, "bc");
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 2);
    // The only root is the parent, and it still holds its one child.
    QCOMPARE(CustomerTree::build(m_temp->db()).first().children.size(), 1);
}

void TestPartyListPage::deleteCancelKeepsPricesSaveRemovesThem()
{
    addCustomer(QStringLiteral("华南五金"));
    // A price row in `khdj` is tied to the customer by name.
    Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO khdj (商品编号, 客户名称, 客户价格) VALUES ('P1', '华南五金', 3.5)"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    MessageBoxCloser closer(QMessageBox::Yes);
    form.grid()->setCurrentSourceRow(0);
    click(&form, "sc");
    QCOMPARE(closer.lastText(), QStringLiteral("您是否真的要删除这笔客户记录吗?"));
    click(&form, "qx");
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 1);
    // A cancelled delete keeps both the customer and its price row.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM khdj")), 1);

    form.grid()->setCurrentSourceRow(0);
    click(&form, "sc");
    click(&form, "bc");
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 0);
    // A saved delete removes the customer's price row along with the customer.
    QCOMPARE(count(m_temp->db(), QStringLiteral("SELECT COUNT(*) FROM khdj")), 0);
    QCOMPARE(logLines(m_temp->db()),
             (QStringList{QStringLiteral("销售管理-客户-删除"), QStringLiteral("销售管理-客户-取消"), QStringLiteral("销售管理-客户-删除"),
                          QStringLiteral("销售管理-客户-保存")}));
}

// `ok` is the expected result of the import, and `rows` is the model's row count afterwards,
// including the one party present before it. Every failing file leaves that single row.
void TestPartyListPage::importThroughTheScreen_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rows");
    QTest::newRow("customers xls") << true << QStringLiteral("客户.xls") << true << 4;
    QTest::newRow("customers xlsx") << true << QStringLiteral("客户.xlsx") << true << 4;
    QTest::newRow("customers csv") << true << QStringLiteral("客户清单.csv") << true << 2;
    QTest::newRow("customers, sheet named differently") << true << QStringLiteral("客户错表名.xls") << false << 1;
    QTest::newRow("customers, missing column") << true << QStringLiteral("客户缺列.xlsx") << false << 1;
    QTest::newRow("suppliers xls") << false << QStringLiteral("供应商.xls") << true << 4;
    QTest::newRow("suppliers xlsx") << false << QStringLiteral("供应商.xlsx") << true << 4;
    QTest::newRow("suppliers, sheet named differently") << false << QStringLiteral("供应商错表名.xlsx") << false << 1;
    QTest::newRow("suppliers, missing column") << false << QStringLiteral("供应商缺列.xls") << false << 1;
}

void TestPartyListPage::importThroughTheScreen()
{
    QFETCH(bool, customers);
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(int, rows);
    addCustomer(QStringLiteral("华南五金"));
    // One existing supplier, so a supplier import also starts from one row.
    Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO gys (编号, 名称) VALUES ('G001', '老供应商')"));
    PartyListPage form(m_context.get(), customers ? PartyListPage::Kind::Customers : PartyListPage::Kind::Suppliers);
    form.show();
    QSignalSpy finished(&form, &PartyListPage::importFinished);
    QSignalSpy changed(m_context.get(), &AppContext::customersChanged);
    MessageBoxCloser closer;
    // Replaces the file dialog with a function that returns the fixture path; the same import
    // button serves both kinds.
    form.setImportFileChooser([&] { return fixture(file); });
    click(&form, "dlgys");
    // The import finishes asynchronously, so the test waits up to 20 seconds for `importFinished`;
    // its first argument is the result.
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), ok);
    QCOMPARE(closer.boxes().size(), 1);
    // Exactly one box follows each import, and its title depends on the result.
    QCOMPARE(closer.boxes().first().title, ok ? QStringLiteral("操作提示") : QStringLiteral("错误提示"));
    const QString success = customers ? QStringLiteral("导入客户操作成功！") : QStringLiteral("导入操作成功！");
    QCOMPARE(closer.lastText(), ok ? success : QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致"));
    QCOMPARE(form.parties()->rowCount(), rows);
    QVERIFY(!form.progressBar()->isVisible());
    // `customersChanged` fires once for any customer import, whether it succeeds or fails, and
    // never for a supplier import.
    QCOMPARE(changed.count(), customers ? 1 : 0);
    QCOMPARE(logLines(m_temp->db()),
             QStringList{customers ? QStringLiteral("销售管理-客户-导入客户") : QStringLiteral("采购管理-供应商-导入供应商")});
}

void TestPartyListPage::supplierSearchIsLogged()
{
    // Only the first supplier's pinyin initials begin with "xy".
    Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO gys (编号, 名称, 拼音首字母) VALUES ('G1', '鑫源纸业', 'xyzy'), ('G2', '乙', 'y')"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Suppliers);
    form.show();
    QTest::keyClicks(form.searchEdit(), QStringLiteral("xy"));
    QCOMPARE(form.parties()->rowCount(), 1);
    // Each typed character runs the search again and logs it, so two keystrokes give two lookup
    // entries.
    QCOMPARE(logLines(m_temp->db()), (QStringList{QStringLiteral("采购管理-供应商-查找"), QStringLiteral("采购管理-供应商-查找")}));
}

void TestPartyListPage::printAndExport()
{
    addCustomer(QStringLiteral("鑫源学校"));
    PartyListPage form(m_context.get(), PartyListPage::Kind::Customers);
    form.show();
    MessageBoxCloser closer;
    click(&form, "ext");
    QVERIFY(QFile::exists(form.lastExportPath()));
    // The export lands in a file whose path holds the export folder and the title prefix of the
    // customer list.
    QVERIFY(form.lastExportPath().contains(QStringLiteral("/导出/客户资料-")));
    const SheetTable sheet = SheetFileReader::readBlocking(form.lastExportPath(), QString(), {}, true);
    QCOMPARE(sheet.originRow, 0);
    // `originColumn` shifts the absolute column index 2 into the row's own list of values.
    QCOMPARE(sheet.rows.first().value(2 - sheet.originColumn).toText(), QStringLiteral("客户资料")); // row 1, column 3
    click(&form, "dcwps");
    // The second export button reports its own message, and each export writes its own log entry.
    QCOMPARE(closer.lastText(), QStringLiteral("资料已导出到WPS！"));
    QCOMPARE(logLines(m_temp->db()), (QStringList{QStringLiteral("销售管理-客户-导出Excel"), QStringLiteral("销售管理-客户-导出WPS")}));
}

QTEST_MAIN(TestPartyListPage)
#include "tst_partylistpage.moc"
