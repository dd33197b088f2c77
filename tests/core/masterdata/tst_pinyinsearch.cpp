/*
 * Checks that pinyin searches over customers, quick product input and the product list match names
 * both by their reading initials (拼音首字母, from ReadingInitials) and by the code PinyinInitials
 * stores. The codes must be written by every path that writes a name: tree create and rename, the
 * entry header, the product list, import and the sample data. The plan tests hold SQLite to one
 * pass in key order, with no sort step, and are skipped on a server. Each test gets a fresh
 * TempDatabase from init.
 */
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"
#include "core/delivery/EntryHeader.h"
#include "core/delivery/QuickInput.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/CustomerTree.h"
#include "core/masterdata/ProductImport.h"
#include "core/masterdata/ProductTableModel.h"
#include "core/sample/SampleData.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Rows of EXPLAIN QUERY PLAN for a statement with its values bound.
QStringList planOf(const QSqlDatabase &db, const QString &sql, const QList<QPair<QString, QVariant>> &values)
{
    QSqlQuery query = Sql::prepare(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // Values are bound by placeholder name, so their order in the list does not matter.
    for (const auto &[name, value] : values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    QStringList rows;
    while (query.next())
        rows << query.value(3).toString();
    return rows;
}

// Products written the way the product list writes them: 拼音码 and 拼音首字母 come from the name.
void addProductsThroughList(const QSqlDatabase &db, const QList<QPair<QString, QString>> &products)
{
    // reload first, so the new rows are appended after any that are already there; each gets a
    // code, a name and the price 1.5, and submitAll writes them together.
    ProductTableModel model(db);
    model.reload();
    for (const auto &[code, name] : products) {
        const int row = model.rowCount();
        QVERIFY(model.insertRow(row));
        model.setData(model.index(row, model.fieldIndex(QStringLiteral("商品编号"))), code);
        model.setData(model.index(row, model.fieldIndex(QStringLiteral("名称"))), name);
        model.setData(model.index(row, model.fieldIndex(QStringLiteral("售价"))), 1.5);
    }
    QVERIFY(model.submitAll());
}

QStringList codesFound(const QSqlDatabase &db, const QString &text)
{
    QStringList codes;
    // Searches with the price column 售价1 and at most five matches, keeping the codes in the order
    // QuickInput returns them.
    for (const QuickInput::Match &match : QuickInput::find(db, text, QStringLiteral("售价1"), 5))
        codes << match.code;
    return codes;
}

} // namespace

// Every pinyin search finds names by the initials of their readings (拼音首字母) as well as by the
// GB2312 routine's code, which stays as it was; every writer of a name keeps the initials current,
// and the searches still read the rows the way they did.
class TestPinyinSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db.reset(new TempDatabase); }
    void cleanup() { m_db.reset(); }

    // The second column holds the name of the expected hit; empty means no hit.
    void customerSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // empty: nothing found
        QTest::newRow("level-2 character") << "xywj" << "鑫源五金";
        QTest::newRow("x/y boundary") << "xhpj" << "雪花啤酒";
        QTest::newRow("routine's code still found") << "yhpj" << "雪花啤酒";
        QTest::newRow("name part") << "啤酒" << "雪花啤酒";
        QTest::newRow("renamed in the tree") << "qqfz" << "琪琪服装";
        // jdjc is what the old name 旧店建材 gives; after the rename it must no longer match.
        QTest::newRow("old name's initials gone") << "jdjc" << "";
        QTest::newRow("name typed on the entry page") << "mmsc" << "淼淼水产";
        // Capital letters must still match the stored initials.
        QTest::newRow("other GBK character, in capitals") << "ZZSD" << "喆喆商店";
        // A leading full-width space and a trailing space are trimmed before matching.
        QTest::newRow("trimmed of a full-width space") << "\u3000xywj " << "鑫源五金";
    }
    // Three customers are created plainly. A fourth is created as 旧店建材 and renamed in the tree,
    // and a fifth created as 新客户 and renamed through the entry header. search returns the matching
    // node or nothing, compared by name.
    void customerSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        const QSqlDatabase db = m_db->db();
        const auto make = [&db](const QString &name) {
            CustomerTree::NewCustomer customer;
            customer.name = name;
            return *CustomerTree::create(db, std::nullopt, CustomerTree::Placement::Beside, customer);
        };
        make(QStringLiteral("鑫源五金"));
        make(QStringLiteral("雪花啤酒"));
        make(QStringLiteral("喆喆商店"));
        QVERIFY(CustomerTree::rename(db, make(QStringLiteral("旧店建材")), QStringLiteral("琪琪服装")));
        EntryHeader::write(db, make(QStringLiteral("新客户")), QStringLiteral("客户名称"), QStringLiteral("淼淼水产"));

        const auto hit = CustomerTree::search(db, CustomerTree::build(db), text);
        QCOMPARE(hit ? hit->name : QString(), found);
        // The routine's own code is still what it always stored.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音 FROM cust WHERE 客户名称 = '鑫源五金'")).toString(),
                 PinyinInitials::of(QStringLiteral("鑫源五金")));
    }

    // One pass over cust in key order, as before: no sort, no second table.
    void customerSearchPlan()
    {
        if (TempDatabase::onServer())
            QSKIP("SQLite's query plan");
        const QSqlDatabase db = m_db->db();
        QList<QPair<QString, QVariant>> values;
        for (const char *name : {":bh", ":mc", ":dz", ":dh", ":sj", ":py", ":pyr"})
            values.append({QString::fromLatin1(name), QStringLiteral("%xywj%")});
        const QStringList plan = planOf(db, CustomerTree::searchStatement(), values);
        QCOMPARE(plan, QStringList{QStringLiteral("SCAN cust")});
    }

    void quickInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Texts of three or more characters go through the index, xh stays under that, and pj
        // matches both beers, returned as K2 then K3.
        QTest::newRow("level-2 character, through the index") << "xyls" << QStringList{QStringLiteral("K1")};
        QTest::newRow("x/y boundary, through the index") << "xhpj" << QStringList{QStringLiteral("K2")};
        QTest::newRow("routine's code still found") << "yhpj" << QStringList{QStringLiteral("K2")};
        QTest::newRow("short text, plain scan") << "xh" << QStringList{QStringLiteral("K2")};
        QTest::newRow("other GBK character") << "zzyj" << QStringList{QStringLiteral("K3")};
        QTest::newRow("both") << "pj" << QStringList{QStringLiteral("K2"), QStringLiteral("K3")};
    }
    void quickInput()
    {
        QFETCH(QString, text);
        const QSqlDatabase db = m_db->db();
        addProductsThroughList(db, {{QStringLiteral("K1"), QStringLiteral("鑫源螺丝")},
                                    {QStringLiteral("K2"), QStringLiteral("雪花啤酒")},
                                    {QStringLiteral("K3"), QStringLiteral("喆喆原浆啤酒")}});
        QTEST(codesFound(db, text), "codes");
        // The stored 拼音码 of 雪花啤酒 stays yhpj, the old code, alongside the xhpj initials.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 拼音码 FROM sp WHERE 商品编号 = 'K2'")).toString(), QStringLiteral("yhpj"));
    }

    // A text of three or more characters reaches the products through the substring index; a shorter
    // one reads sp once in key order. Neither sorts nor reads sp twice.
    void quickInputPlan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("index");
        QTest::newRow("long") << "xhpj" << "sp_search";
        QTest::newRow("short") << "xh" << "sp_short_search";
        QTest::newRow("one character") << "雪" << "sp_short_search";
        // An empty index column means the plan must be exactly SCAN sp.
        QTest::newRow("short with a wildcard") << "x%" << "";
    }
    void quickInputPlan()
    {
        if (TempDatabase::onServer())
            QSKIP("SQLite's query plan");
        QFETCH(QString, text);
        QFETCH(QString, index);
        const QSqlDatabase db = m_db->db();
        // findStatement gives the statement with its values without running it; fullText is the
        // text that is planned.
        const std::optional<BoundSql> statement = QuickInput::findStatement(db, text, QStringLiteral("售价1"), 2);
        QVERIFY(statement);
        const QString plan = planOf(db, statement->fullText(), statement->values).join(u'\n');
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        // The word boundary keeps a scan of the sp_search or sp_short_search virtual tables from
        // counting as a scan of sp.
        static const QRegularExpression scanOfSp(QStringLiteral("SCAN sp\\b"));
        if (!index.isEmpty()) {
            QVERIFY2(plan.contains(QStringLiteral("SCAN %1 VIRTUAL TABLE INDEX").arg(index)), qPrintable(plan));
            // Through the index, sp is reached row by row by its integer key rather than scanned.
            QVERIFY2(plan.contains(QStringLiteral("SEARCH sp USING INTEGER PRIMARY KEY")), qPrintable(plan));
            QVERIFY2(!plan.contains(scanOfSp), qPrintable(plan));
        } else {
            // LIKE wildcards are for the plain scan.
            QCOMPARE(plan, QStringLiteral("SCAN sp"));
        }
    }

    // Text that cannot be in the initials (not ASCII) is not tested against them: such a search
    // reads sp exactly as it did before the column came.
    void quickInputLeavesInitialsOutForOtherText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tested");
        QTest::newRow("letters") << "xh" << true;
        QTest::newRow("Chinese") << "雪花" << false;
        QTest::newRow("Chinese, through the index") << "雪花啤" << false;
    }
    // Only ASCII text is tested against 拼音首字母. The column's name must appear in the statement for
    // letters and not for Chinese text, and every case must still find K2.
    void quickInputLeavesInitialsOutForOtherText()
    {
        QFETCH(QString, text);
        QFETCH(bool, tested);
        const QSqlDatabase db = m_db->db();
        addProductsThroughList(db, {{QStringLiteral("K2"), QStringLiteral("雪花啤酒")}});
        const std::optional<BoundSql> statement = QuickInput::findStatement(db, text, QStringLiteral("售价1"), 2);
        QVERIFY(statement);
        QCOMPARE(statement->sql.contains(QStringLiteral("拼音首字母")), tested);
        QCOMPARE(codesFound(db, text), QStringList{QStringLiteral("K2")});
    }

    void productList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("level-2 character") << "xyls" << QStringList{QStringLiteral("K1")};
        QTest::newRow("x/y boundary") << "xhp" << QStringList{QStringLiteral("K2")};
        QTest::newRow("routine's code") << "yhp" << QStringList{QStringLiteral("K2")};
    }
    // The search text is set before select. The codes are read back in model order, and the plan
    // of the query the model ran must scan sp once with no sort step.
    void productList()
    {
        QFETCH(QString, text);
        const QSqlDatabase db = m_db->db();
        addProductsThroughList(db, {{QStringLiteral("K1"), QStringLiteral("鑫源螺丝")},
                                    {QStringLiteral("K2"), QStringLiteral("雪花啤酒")}});
        ProductTableModel model(db);
        model.setSearchText(text);
        QVERIFY(model.select());
        QStringList codes;
        for (int row = 0; row < model.rowCount(); ++row)
            codes << model.record(row).value(QStringLiteral("商品编号")).toString();
        QTEST(codes, "codes");
        if (TempDatabase::onServer())
            QSKIP("what follows checks SQLite's query plan");
        // Still one pass over sp in key order, the search text joined in from its one-row table.
        const QString plan = planOf(db, model.query().lastQuery(), {}).join(u'\n');
        // Counted with the same word-boundary pattern, so only scans of sp itself count.
        QCOMPARE(plan.count(QRegularExpression(QStringLiteral("SCAN sp\\b"))), 1);
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }

    // Imported products are found by their readings at once; 拼音码 stays empty until the list saves them.
    void importedProducts()
    {
        const QSqlDatabase db = m_db->db();
        const QString sheet = qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/sheets/产品.xlsx");
        ProductImport import(db, SheetFileReader::readBlocking(sheet, QStringLiteral("产品")));
        import.importAll();
        QVERIFY(import.added() > 0);
        QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT 名称, 拼音首字母, 拼音码 FROM sp"));
        int checked = 0;
        while (rows.next()) {
            QCOMPARE(rows.value(1).toString(), ReadingInitials::of(rows.value(0).toString()));
            QVERIFY(rows.value(2).isNull());
            ++checked;
        }
        QCOMPARE(checked, import.added());
        QCOMPARE(codesFound(db, QStringLiteral("hpgz")), QStringList{QStringLiteral("6901234567890")});
    }

    // The generated sample data carries both codes for every product and customer.
    void sampleData()
    {
        const QSqlDatabase db = m_db->db();
        SampleData::generate(db, SampleData::Scale::demo());
        // For customers only rows with psid above 1 are checked; each checked row must hold both
        // codes computed from its name.
        for (const char *sql : {"SELECT 名称, 拼音首字母, 拼音码 FROM sp", "SELECT 客户名称, 拼音首字母, 拼音 FROM cust WHERE psid > 1"}) {
            QSqlQuery rows = Sql::exec(db, QString::fromUtf8(sql));
            int checked = 0;
            while (rows.next()) {
                QCOMPARE(rows.value(1).toString(), ReadingInitials::of(rows.value(0).toString()));
                QCOMPARE(rows.value(2).toString(), PinyinInitials::of(rows.value(0).toString()));
                ++checked;
            }
            // An empty table would pass the loop unchecked, so at least one row must have been
            // read.
            QVERIFY2(checked > 0, sql);
        }
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

QTEST_GUILESS_MAIN(TestPinyinSearch)
#include "tst_pinyinsearch.moc"
