/*
 * Tests the stock alarm screen KcbjForm. Its dx and gy buttons load the products under their lower
 * limit or over their upper limit, swap which limit column is shown, set the list title and write
 * a log line. Print and the dze export both reuse that title. init builds a fresh database, a
 * context for a 管理 user and five products that cover both sides of each limit as well as empty
 * limits. cleanup releases the context before the database it was given.
 */
#include "core/accounts/ResultListModel.h"
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "core/io/SheetFileReader.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/accounts/KcbjForm.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridOutput.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// Collects the 商品编号 of every row in model order, so the listed products can be compared by code.
QStringList codes(ResultListModel *model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->value(row, QStringLiteral("商品编号")).toString();
    return list;
}

// Reads the 操作 column of wlog ordered by id, so the lines come back in the order they were
// written.
QStringList logLines(const QSqlDatabase &db)
{
    QStringList lines;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY id"));
    while (query.next())
        lines.append(query.value(0).toString());
    return lines;
}

} // namespace

class TestKcbjForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchingListsSwapsTheLimitColumn();
    void outputNeedsAList();
    void printAndExport();

private:
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<AppContext> m_context;
};

void TestKcbjForm::init()
{
    qputenv("QINGHE_NO_LAUNCH", "1");
    m_temp = std::make_unique<TempDatabase>();
    m_context = std::make_unique<AppContext>(m_temp->db(), m_temp->folder());
    m_context->setUser(1, QStringLiteral("张三"), QStringLiteral("管理"));
    // Sets the 开单人 that the printed sign-off later shows after 制表人.
    Sql::exec(m_temp->db(), QStringLiteral("UPDATE 销货单位 SET 开单人 = '王会计'"));
    // LOW (5) is under its lower limit of 10 and EVEN (10) equals it. HIGH (200) is over its upper
    // limit of 100, OPEN has no upper limit, and NONE has no stock or limits. Only LOW and HIGH
    // are expected in a list.
    for (const char *row : {"('LOW', 5, 10, 100)", "('EVEN', 10, 10, 100)", "('HIGH', 200, 10, 100)", "('OPEN', 999, 10, NULL)",
                            "('NONE', NULL, NULL, NULL)"})
        Sql::exec(m_temp->db(), QStringLiteral("INSERT INTO sp (商品编号, 库存, 库存下限, 库存上限) VALUES %1").arg(QLatin1String(row)));
}

void TestKcbjForm::cleanup()
{
    // The context is released before the TempDatabase whose connection it holds.
    m_context.reset();
    m_temp.reset();
}

void TestKcbjForm::switchingListsSwapsTheLimitColumn()
{
    KcbjForm form(m_context.get());
    form.show();
    QCOMPARE(form.products()->rowCount(), 0); // closed until a list is chosen
    form.findChild<QPushButton *>(QStringLiteral("dx"))->click();
    // EVEN is left out, so the lower-limit list takes only stock strictly below the limit, and
    // NONE's empty values never count as below.
    QCOMPARE(codes(form.products()), QStringList{"LOW"});
    QVERIFY(form.grid()->isColumnVisible(QStringLiteral("库存下限")));
    QVERIFY(!form.grid()->isColumnVisible(QStringLiteral("库存上限")));
    QCOMPARE(form.listTitle(), QStringLiteral("低于库存下限产品"));
    form.findChild<QPushButton *>(QStringLiteral("gy"))->click();
    QCOMPARE(codes(form.products()), QStringList{"HIGH"}); // an empty upper limit is never passed
    QVERIFY(!form.grid()->isColumnVisible(QStringLiteral("库存下限")));
    QVERIFY(form.grid()->isColumnVisible(QStringLiteral("库存上限")));
    QVERIFY(!form.grid()->isColumnVisible(QStringLiteral("售价")));
    QCOMPARE(form.listTitle(), QStringLiteral("高于库存上限产品"));
    // Each button press writes one log line, in click order.
    QCOMPARE(logLines(m_temp->db()), (QStringList{"送货对账-库存报警查询-低于下限", "送货对账-库存报警查询-高于上限"}));
}

void TestKcbjForm::outputNeedsAList()
{
    KcbjForm form(m_context.get());
    form.show();
    MessageBoxCloser closer;
    // Pressing dze before either list is chosen only shows a message and writes no file.
    form.findChild<QPushButton *>(QStringLiteral("dze"))->click();
    QCOMPARE(closer.texts(), QStringList{QStringLiteral("请先选择要查询的报警类别！")});
    QVERIFY(form.output()->lastExportPath().isEmpty());
}

void TestKcbjForm::printAndExport()
{
    KcbjForm form(m_context.get());
    form.show();
    form.findChild<QPushButton *>(QStringLiteral("dx"))->click();
    GridPrintData printed;
    form.output()->setPreviewer([&](const GridPrintData &data) { printed = data; });
    // The previewer set above receives the print data instead of a preview being shown. The first
    // print menu action is the one checked.
    form.printMenu()->actions().first()->trigger();
    QCOMPARE(printed.headerCentre, QStringLiteral("低于库存下限产品"));
    QCOMPARE(printed.headerRight, QStringLiteral("\r第&[Page]页 共&[Pages]页"));
    QCOMPARE(printed.textAfter, QStringLiteral("\r制表人: 王会计"));
    QCOMPARE(printed.rows.size(), 1);

    form.findChild<QPushButton *>(QStringLiteral("dze"))->click();
    // Reads the exported file back. value() is zero-based: row 0 holds the title in the third
    // column, row 1 the column titles (库存下限 sixth) and row 2 the only product.
    const SheetTable sheet = SheetFileReader::readBlocking(form.output()->lastExportPath(), QString(), SheetLimits(), true);
    QCOMPARE(sheet.rows.value(0).value(2).toText(), QStringLiteral("低于库存下限产品"));
    QCOMPARE(sheet.rows.value(1).value(0).toText(), QStringLiteral("商品编号"));
    QCOMPARE(sheet.rows.value(1).value(5).toText(), QStringLiteral("库存下限"));
    QCOMPARE(sheet.rows.value(2).value(0).toText(), QStringLiteral("LOW"));
    QCOMPARE(logLines(m_temp->db()).last(), QStringLiteral("送货对账-库存报警查询-导出Excel"));
}

QTEST_MAIN(TestKcbjForm)
#include "tst_kcbjform.moc"
