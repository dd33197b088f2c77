/*
 * Tests the customer and supplier grid (PartyTableModel) and the chooser (PartyChoiceModel)
 * against a new database per test. The grid tests cover edits that stay pending until savePending,
 * and revertAll dropping them. They also cover deletes that take prices and working lines only
 * when saved, refusal of clashing or blank names and of parents with sub-customers, and saves that
 * fail as a whole. Search, query plans and the chooser are checked last. init empties cust, so
 * each test starts with no customers. The helpers create customers through CustomerTree and turn a
 * CoreError from a save into its user message, so tests compare plain strings.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/CustomerTree.h"
#include "core/masterdata/PartyChoiceModel.h"
#include "core/masterdata/PartyTableModel.h"
#include "support/DatabaseDump.h"
#include "support/FaultInjector.h"
#include "support/TempDatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Reads the first column of the first row as an int; every caller passes a COUNT(*) query.
int count(const QSqlDatabase &db, const QString &sql)
{
    return Sql::scalar(db, sql).toInt();
}

// With no parent the customer is created Beside with no anchor; with one it goes Under that psid.
// The returned value is the new psid, which later calls pass to WorkingLines and compare with
// keyAt.
int newCustomer(const QSqlDatabase &db, const QString &name, std::optional<int> under = std::nullopt)
{
    CustomerTree::NewCustomer customer;
    customer.name = name;
    return *CustomerTree::create(db, under, under ? CustomerTree::Placement::Under : CustomerTree::Placement::Beside, customer);
}

// Walks the rows in model order, comparing the name column exactly, so an untrimmed or renamed
// name is not found; -1 when no row matches.
int rowOf(const PartyTableModel &model, const QString &name)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.record(row).value(model.nameColumn()).toString() == name)
            return row;
    }
    return -1;
}

// QVERIFY in a void helper returns only from the helper: a refused setData records a failure but
// the calling test goes on.
void setCell(PartyTableModel &model, int row, const QString &column, const QVariant &value)
{
    QVERIFY(model.setData(model.index(row, model.fieldIndex(column)), value));
}


// An empty string means the save went through; a CoreError is caught and its user message
// returned, so a refusal can be compared with texts such as CustomerTree::deleteRefused.
QString saveError(PartyTableModel &model)
{
    try {
        model.savePending();
    } catch (const CoreError &e) {
        return e.userMessage();
    }
    return {};
}

} // namespace

// Qt Test runs init before and cleanup after every slot, so each test gets its own database in
// m_temp.
class TestPartyList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void batchEditCancelThenSave();
    void deleteTakesPricesOnlyWhenSaved();
    void deleteWithSubCustomersRefused();
    void sameNameRefused_data();
    void sameNameRefused();
    void renameCarriesWorkingLines();
    void saveIsAllOrNothing();
    void search_data();
    void search();
    void suppliers();
    void keystrokeReadsTheListOnce();
    void listReadsAlongTheCodeIndex_data();
    void listReadsAlongTheCodeIndex();
    void chooser_data();
    void chooser();

private:
    std::unique_ptr<TempDatabase> m_temp;
};

void TestPartyList::init()
{
    m_temp = std::make_unique<TempDatabase>();
    // A new firm: the default row under the tree's root caption is not one of its customers.
    Sql::exec(m_temp->db(), QStringLiteral("DELETE FROM cust"));
}

void TestPartyList::cleanup()
{
    // Dropping the TempDatabase closes the database before the next init makes a new one.
    m_temp.reset();
}

// Edits two rows at once and checks that revertAll throws both away and nothing reaches cust. It
// then repeats the edits and saves them. Row 0 is 甲 and row 1 the inserted row.
void TestPartyList::batchEditCancelThenSave()
{
    const QSqlDatabase db = m_temp->db();
    newCustomer(db, QStringLiteral("甲"));
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.select());

    QVERIFY(model.insertRow(model.rowCount()));
    // The new row is row 1 because 甲 is the only row selected.
    setCell(model, 1, QStringLiteral("客户名称"), QStringLiteral("鑫源学校"));
    setCell(model, 0, QStringLiteral("联系人"), QStringLiteral("张三"));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 1); // pending
    // revertAll must drop both the inserted row and the contact set on 甲, leaving one row and a
    // NULL 联系人.
    model.revertAll();
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(Sql::scalar(db, QStringLiteral("SELECT 联系人 FROM cust")).isNull());

    QVERIFY(model.insertRow(model.rowCount()));
    // The blanks around the name are expected to be trimmed on save; the query below looks for the
    // name without them.
    setCell(model, 1, QStringLiteral("客户名称"), QStringLiteral(" 鑫源学校 "));
    setCell(model, 0, QStringLiteral("联系人"), QStringLiteral("张三"));
    QCOMPARE(saveError(model), QString());
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 联系人 FROM cust WHERE 客户名称 = '甲'")).toString(), QStringLiteral("张三"));
    // Stored trimmed, with both pinyin codes, at the top of the tree.
    QSqlQuery added = Sql::exec(db, QStringLiteral("SELECT fatherid, 拼音首字母, 拼音 FROM cust WHERE 客户名称 = '鑫源学校'"));
    QVERIFY(added.next());
    // A fatherid of 0 places the grid-added customer at the top of the tree.
    QCOMPARE(added.value(0).toInt(), 0);
    QCOMPARE(added.value(1).toString(), QStringLiteral("xyxx"));
    // The 拼音 column is only checked for length: four characters for the four-character name.
    QCOMPARE(added.value(2).toString().size(), 4);
    // build sees both customers as top-level nodes.
    QCOMPARE(CustomerTree::build(db).size(), 2);
}

// A removed row touches nothing until saved. Saving it deletes the customer, its khdj price and
// leaves cust_sp empty as well.
void TestPartyList::deleteTakesPricesOnlyWhenSaved()
{
    const QSqlDatabase db = m_temp->db();
    const int psid = newCustomer(db, QStringLiteral("华南五金"));
    Sql::exec(db, QStringLiteral("INSERT INTO khdj (商品编号, 客户名称, 客户价格) VALUES ('P1', '华南五金', 3.5)"));
    WorkingLines::appendBlank(db, {QStringLiteral("华南五金"), psid, QString()});
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.select();

    QVERIFY(model.removeRow(rowOf(model, QStringLiteral("华南五金"))));
    // Neither the customer nor its price is gone while the removal is only pending.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM khdj")), 1); // nothing before the save
    model.revertAll();
    // After revertAll nothing is pending, so this save must succeed and change no table.
    QCOMPARE(saveError(model), QString());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM khdj")), 1);

    QVERIFY(model.removeRow(rowOf(model, QStringLiteral("华南五金"))));
    QCOMPARE(saveError(model), QString());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM khdj")), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp")), 0);
}

// A customer with a sub-customer may not be deleted. The static check and the grid's save give the
// same refusal text, and the refused save changes no row.
void TestPartyList::deleteWithSubCustomersRefused()
{
    const QSqlDatabase db = m_temp->db();
    const int parent = newCustomer(db, QStringLiteral("总店"));
    newCustomer(db, QStringLiteral("分店"), parent);
    Sql::exec(db, QStringLiteral("INSERT INTO khdj (商品编号, 客户名称, 客户价格) VALUES ('P1', '总店', 3.5)"));
    // deleteRefusal checks the psid straight against the database, without a model.
    QCOMPARE(PartyTableModel::deleteRefusal(db, parent), CustomerTree::deleteRefused);

    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.select();
    QVERIFY(model.removeRow(rowOf(model, QStringLiteral("总店"))));
    QCOMPARE(saveError(model), CustomerTree::deleteRefused);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 2);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM khdj")), 1);
    // The tree still shows 总店 with its one child.
    QCOMPARE(CustomerTree::build(db).first().children.size(), 1);

    // Once the sub-customer is gone, the parent may go.
    model.revertAll();
    QVERIFY(model.removeRow(rowOf(model, QStringLiteral("分店"))));
    QCOMPARE(saveError(model), QString());
    // With the child saved away, the static check no longer refuses the parent.
    QCOMPARE(PartyTableModel::deleteRefusal(db, parent), QString());
    QVERIFY(model.removeRow(rowOf(model, QStringLiteral("总店"))));
    QCOMPARE(saveError(model), QString());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 0);
}

// edit picks the change made before saving; name is the name typed; refused says whether the save
// must fail.
void TestPartyList::sameNameRefused_data()
{
    QTest::addColumn<QString>("edit"); // "new": a new row; "rename": 乙 renamed; "two": two new rows
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new row, taken name") << "new" << QStringLiteral("甲") << true;
    // Names are compared trimmed, so " 甲 " clashes with 甲; an all-blank name is refused as well.
    QTest::newRow("new row, taken name with blanks") << "new" << QStringLiteral(" 甲 ") << true;
    QTest::newRow("new row, blank name") << "new" << QStringLiteral("  ") << true;
    QTest::newRow("new row, free name") << "new" << QStringLiteral("丙") << false;
    QTest::newRow("rename to a taken name") << "rename" << QStringLiteral("甲") << true;
    // Renaming a row to the name it already has is no clash.
    QTest::newRow("rename to its own name") << "rename" << QStringLiteral("乙") << false;
    QTest::newRow("rename to a free name") << "rename" << QStringLiteral("丙") << false;
    // Two pending rows clash with each other even though neither name is stored yet.
    QTest::newRow("two new rows of one name") << "two" << QStringLiteral("丙") << true;
}

// With 甲 and 乙 stored, each case makes its edit, saves and checks whether the save was refused. A
// refused save must leave the stored names and the pending edits as they were.
void TestPartyList::sameNameRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QSqlDatabase db = m_temp->db();
    newCustomer(db, QStringLiteral("甲"));
    newCustomer(db, QStringLiteral("乙"));
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.select();
    if (edit == QLatin1String("rename")) {
        setCell(model, rowOf(model, QStringLiteral("乙")), QStringLiteral("客户名称"), name);
    } else {
        // "two" inserts two rows with the same name; "new" inserts one.
        for (int i = 0; i < (edit == QLatin1String("two") ? 2 : 1); ++i) {
            QVERIFY(model.insertRow(model.rowCount()));
            setCell(model, model.rowCount() - 1, QStringLiteral("客户名称"), name);
        }
    }
    const QStringList before = {QStringLiteral("甲"), QStringLiteral("乙")};
    const QString error = saveError(model);
    QCOMPARE(!error.isEmpty(), refused);
    // Ordered by psid so the comparison with before follows creation order.
    QSqlQuery names = Sql::exec(db, QStringLiteral("SELECT 客户名称 FROM cust ORDER BY psid"));
    QStringList stored;
    while (names.next())
        stored << names.value(0).toString();
    if (refused) {
        QCOMPARE(stored, before);
        QVERIFY(model.isDirty()); // the clerk may mend the name and save again
    }
    // Whatever the case, no two stored names may be equal after trimming.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT TRIM(客户名称) FROM cust GROUP BY TRIM(客户名称) HAVING COUNT(*) > 1) AS twins")), 0);
}

// Renaming a customer in the grid must move its working line to the new name under the same psid
// and recompute the initials from the new name.
void TestPartyList::renameCarriesWorkingLines()
{
    const QSqlDatabase db = m_temp->db();
    const int psid = newCustomer(db, QStringLiteral("甲"));
    WorkingLines::appendBlank(db, {QStringLiteral("甲"), psid, QString()});
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.select();
    setCell(model, 0, QStringLiteral("客户名称"), QStringLiteral("鑫源学校"));
    QCOMPARE(saveError(model), QString());
    QCOMPARE(WorkingLines::count(db, {QStringLiteral("鑫源学校"), psid, QString()}), 1);
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音首字母 FROM cust")).toString(), QStringLiteral("xyxx"));
}

// A failure at any statement of a save that deletes, renames and adds leaves the file as it was.
void TestPartyList::saveIsAllOrNothing()
{
    // The save deletes 甲 with its price and working line, renames 乙 to 丙 and adds 丁.
    const QSqlDatabase db = m_temp->db();
    const int gone = newCustomer(db, QStringLiteral("甲"));
    const int renamed = newCustomer(db, QStringLiteral("乙"));
    Sql::exec(db, QStringLiteral("INSERT INTO khdj (商品编号, 客户名称, 客户价格) VALUES ('P1', '甲', 3.5)"));
    WorkingLines::appendBlank(db, {QStringLiteral("甲"), gone, QString()});
    WorkingLines::appendBlank(db, {QStringLiteral("乙"), renamed, QString()});
    // Snapshot of every row, compared after each failed attempt.
    const QStringList before = DatabaseDump::rows(db);
    if (TempDatabase::onServer())
        QSKIP("faults are injected at a given statement through the file engine's own statement hook");
    FaultInjector faults(db);
    // Each pass builds a new model, queues the same three edits and arms a failure at the next
    // statement number. While the number falls inside the save, the save must fail, the fault must
    // have fired and the database must match the snapshot. The first number past the save's last
    // statement lets it succeed, which ends the loop.
    for (int statement = 1;; ++statement) {
        PartyTableModel model(db, PartyTableModel::Kind::Customers);
        model.select();
        QVERIFY(model.removeRow(rowOf(model, QStringLiteral("甲"))));
        setCell(model, rowOf(model, QStringLiteral("乙")), QStringLiteral("客户名称"), QStringLiteral("丙"));
        QVERIFY(model.insertRow(model.rowCount()));
        setCell(model, model.rowCount() - 1, QStringLiteral("客户名称"), QStringLiteral("丁"));
        faults.failAt(statement);
        const QString error = saveError(model);
        if (error.isEmpty()) {
            // A save that reports success while an armed statement failed would mean a failure was
            // swallowed.
            QVERIFY2(!faults.fired(), qPrintable(QStringLiteral("statement %1 failed, yet the save reported success").arg(statement)));
            break;
        }
        QVERIFY2(faults.fired(), qPrintable(error));
        QCOMPARE(DatabaseDump::rows(db), before);
    }
    // After the loop the successful save's result is checked. 丙 and 丁 remain, 甲's price is gone,
    // and 乙's working line now carries the name 丙.
    faults.failAt(0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM cust")), 2);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM khdj")), 0);
    QCOMPARE(WorkingLines::count(db, {QStringLiteral("丙"), renamed, QString()}), 1);
}

// text is the search typed; found is the expected names in list order.
void TestPartyList::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QStringList school{QStringLiteral("鑫源学校")};
    // K00 matches both codes set in search(), K001 and K002, and 华南五金 (K001) comes first.
    QTest::newRow("code") << QStringLiteral("K00") << QStringList{QStringLiteral("华南五金"), QStringLiteral("鑫源学校")};
    QTest::newRow("name part") << QStringLiteral("学") << school;
    QTest::newRow("address") << QStringLiteral("佛山") << school;
    QTest::newRow("telephone") << QStringLiteral("0757") << school;
    // Each of these rows is a part of one column of 鑫源学校: 0757 of 0757-1, 139001 of 13900139000,
    // 55667 of 556677, xyx of the initials xyxx.
    QTest::newRow("mobile") << QStringLiteral("139001") << school;
    QTest::newRow("QQ") << QStringLiteral("55667") << school;
    QTest::newRow("email") << QStringLiteral("xy@") << school;
    QTest::newRow("pinyin initials") << QStringLiteral("xyx") << school;
    // The apostrophe must be matched as text and must not break the statement.
    QTest::newRow("quote") << QStringLiteral("'s") << QStringList{QStringLiteral("王's 五金")};
    QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList{};
    // Empty text lists every customer; 王's 五金, whose code is left as created, comes before K001
    // and K002.
    QTest::newRow("empty: every customer by code")
        << QString() << QStringList{QStringLiteral("王's 五金"), QStringLiteral("华南五金"), QStringLiteral("鑫源学校")};
}

// Three customers are made and given codes and contact fields. The search text is set before
// select, and the names are read back in model order.
void TestPartyList::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const QSqlDatabase db = m_temp->db();
    newCustomer(db, QStringLiteral("王's 五金"));
    newCustomer(db, QStringLiteral("鑫源学校"));
    newCustomer(db, QStringLiteral("华南五金"));
    Sql::exec(db, QStringLiteral("UPDATE cust SET 客户编号 = 'K002', 送货地址 = '佛山', 联系电话 = '0757-1', 手机 = '13900139000', "
                                 "QQ = '556677', EMAIL = 'xy@a.cn' WHERE 客户名称 = '鑫源学校'"));
    Sql::exec(db, QStringLiteral("UPDATE cust SET 客户编号 = 'K001' WHERE 客户名称 = '华南五金'"));
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.setSearchText(text);
    QVERIFY(model.select());
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.record(row).value(QStringLiteral("客户名称")).toString();
    QCOMPARE(names, found);
}

// Same pending, revert and save rules for the gys table. Saving from the grid writes initials for
// every row the save writes.
void TestPartyList::suppliers()
{
    const QSqlDatabase db = m_temp->db();
    Sql::exec(db, QStringLiteral("INSERT INTO gys (编号, 名称) VALUES ('G1', '老供应商')"));
    PartyTableModel model(db, PartyTableModel::Kind::Suppliers);
    model.select();
    QVERIFY(model.insertRow(model.rowCount()));
    // 老供应商 is row 0, so the inserted supplier is row 1.
    setCell(model, 1, QStringLiteral("编号"), QStringLiteral("G2"));
    setCell(model, 1, QStringLiteral("名称"), QStringLiteral("鑫源纸业"));
    model.revertAll();
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM gys")), 1);

    // Editing only G1's address makes it part of the save without changing its name.
    setCell(model, 0, QStringLiteral("地址"), QStringLiteral("东莞"));
    QVERIFY(model.insertRow(model.rowCount()));
    setCell(model, 1, QStringLiteral("编号"), QStringLiteral("G2"));
    setCell(model, 1, QStringLiteral("名称"), QStringLiteral("鑫源纸业"));
    QCOMPARE(saveError(model), QString());
    // Saved from the grid: initials also for the row whose name did not change.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音首字母 FROM gys WHERE 编号 = 'G1'")).toString(), QStringLiteral("lgys"));
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音首字母 FROM gys WHERE 编号 = 'G2'")).toString(), QStringLiteral("xyzy"));
    // xyz is a prefix of xyzy, the initials of 鑫源纸业, and of nothing in lgys.
    model.setSearchText(QStringLiteral("xyz"));
    model.select();
    QCOMPARE(model.rowCount(), 1);

    model.setSearchText({});
    model.select();
    // Row 0 is removed; reverted, the save keeps both suppliers; saved, one is left.
    QVERIFY(model.removeRow(0));
    model.revertAll();
    QCOMPARE(saveError(model), QString());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM gys")), 2);
    QVERIFY(model.removeRow(0));
    QCOMPARE(saveError(model), QString());
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM gys")), 1);
}

// A keystroke is one new search and one select: the list is read once, not again by the filter.
void TestPartyList::keystrokeReadsTheListOnce()
{
    newCustomer(m_temp->db(), QStringLiteral("鑫源学校"));
    PartyTableModel model(m_temp->db(), PartyTableModel::Kind::Customers);
    model.setSearchText(QStringLiteral("x"));
    model.select();
    // The spy is attached after the first select, and cleared on each pass, so it counts only that
    // keystroke's resets.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The text narrows and then widens again; each step must reset the model exactly once and
    // still show the one customer.
    for (const QString &text : {QStringLiteral("xy"), QStringLiteral("xyx"), QStringLiteral("xy")}) {
        resets.clear();
        model.setSearchText(text);
        model.select();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 1);
    }
}

void TestPartyList::listReadsAlongTheCodeIndex_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("text");
    QTest::newRow("customers") << true << QString();
    QTest::newRow("customers, searched") << true << QStringLiteral("宏达");
    QTest::newRow("suppliers") << false << QString();
    QTest::newRow("suppliers, searched") << false << QStringLiteral("xy");
}

// The first screenful of a big list comes along the code index, without sorting every row first.
void TestPartyList::listReadsAlongTheCodeIndex()
{
    if (TempDatabase::onServer())
        QSKIP("SQLite's query plan");
    QFETCH(bool, customers);
    QFETCH(QString, text);
    const QSqlDatabase db = m_temp->db();
    PartyTableModel model(db, customers ? PartyTableModel::Kind::Customers : PartyTableModel::Kind::Suppliers);
    model.setSearchText(text);
    QSqlQuery plan = Sql::exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + model.selectStatement());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    QVERIFY2(!steps.join(u'\n').contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps.join(u'\n')));
    QVERIFY2(steps.join(u'\n').contains(customers ? QStringLiteral("ix_cust_code") : QStringLiteral("ix_gys_code")),
             qPrintable(steps.join(u'\n')));
}

void TestPartyList::chooser_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("customers, all by code") << true << QString() << QStringList{QStringLiteral("华南五金"), QStringLiteral("鑫源学校")};
    QTest::newRow("customers, pinyin") << true << QStringLiteral("xyx") << QStringList{QStringLiteral("鑫源学校")};
    QTest::newRow("customers, code") << true << QStringLiteral("K2") << QStringList{QStringLiteral("鑫源学校")};
    // A lone apostrophe must find nothing rather than fail.
    QTest::newRow("customers, quote") << true << QStringLiteral("'") << QStringList{};
    QTest::newRow("suppliers, address") << false << QStringLiteral("东莞") << QStringList{QStringLiteral("鑫源纸业")};
    QTest::newRow("suppliers, pinyin") << false << QStringLiteral("xyz") << QStringList{QStringLiteral("鑫源纸业")};
}

// Two customers get codes K2 (鑫源学校) and K1 (华南五金). A supplier is saved through the grid so that
// its initials are written as the grid writes them. The chooser is then filled by setSearchText
// alone, without a select call. When the school is the single hit its key must be its psid.
void TestPartyList::chooser()
{
    QFETCH(bool, customers);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const QSqlDatabase db = m_temp->db();
    const int school = newCustomer(db, QStringLiteral("鑫源学校"));
    newCustomer(db, QStringLiteral("华南五金"));
    // One UPDATE sets both codes, telling the rows apart by the bound psid.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 客户编号 = CASE WHEN psid = :p THEN 'K2' ELSE 'K1' END"), {{":p", school}});
    PartyTableModel suppliers(db, PartyTableModel::Kind::Suppliers);
    suppliers.select();
    suppliers.insertRow(0);
    setCell(suppliers, 0, QStringLiteral("名称"), QStringLiteral("鑫源纸业"));
    setCell(suppliers, 0, QStringLiteral("地址"), QStringLiteral("东莞"));
    // Called directly, without saveError: a CoreError here would leave the test with an exception.
    suppliers.savePending();

    PartyChoiceModel model(db, customers ? PartyChoiceModel::Kind::Customers : PartyChoiceModel::Kind::Suppliers);
    QAbstractItemModelTester tester(&model);
    model.setSearchText(text);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.nameAt(row);
    QCOMPARE(names, found);
    if (customers && found == QStringList{QStringLiteral("鑫源学校")})
        QCOMPARE(model.keyAt(0).toInt(), school);
}

QTEST_GUILESS_MAIN(TestPartyList)
#include "tst_partylist.moc"
