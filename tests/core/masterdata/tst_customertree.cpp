/*
 * Exercises CustomerTree on five seeded customers in a fresh TempDatabase per test. build turns
 * cust rows into nested CustomerNode lists, and shape flattens them into one string such as
 * 华北总店(北京分店(海淀门市),天津分店),华南总店, so a whole tree is checked by one QCOMPARE. Most tests change the
 * data through CustomerTree (create, rename, remove, move, moveOut) and then rebuild and compare
 * shapes, or read cust, cust_sp, shd and khdj directly. Seeding order matters: 华南总店 is inserted
 * before 海淀门市 and 天津分店, so table order and tree order differ.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/masterdata/CustomerTree.h"
#include "support/TempDatabase.h"

#include <QtTest>

namespace {

// Inserts one customer with bound values and returns its psid. parent is a QVariant so that a null
// parent key can be stored, and build then puts that row at the top level.
int add(const QSqlDatabase &db, const QString &name, const QVariant &parent, const QString &phone = QString(),
        const QString &pinyin = QString())
{
    return Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 联系电话, 拼音) VALUES (:f, :n, :d, :p)"),
                     {{":f", parent}, {":n", name}, {":d", phone}, {":p", pinyin}})
        .lastInsertId()
        .toInt();
}

// "name(child,child(grandchild))" in tree order, to compare shapes at a glance.
QString shape(const QList<CustomerNode> &nodes)
{
    QStringList parts;
    for (const CustomerNode &n : nodes)
        parts << (n.children.isEmpty() ? n.name : n.name + u'(' + shape(n.children) + u')');
    return parts.join(u',');
}

QVariant column(const QSqlDatabase &db, const QString &sql, int psid)
{
    // The SQL must bind :p; the function returns the single value selected for that psid.
    return Sql::scalar(db, sql, {{":p", psid}});
}

}

// The customer tree: building, searching, creating, renaming, deleting and moving customers.
class TestCustomerTree : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new database for each test keeps changes made by create, rename, remove and move from
        // leaking into the next test.
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        // With cust emptied, the five rows below are the only customers, and counts such as 5
        // hold.
        Sql::exec(db, QStringLiteral("DELETE FROM cust"));
        m_north = add(db, QStringLiteral("华北总店"), 0, QStringLiteral("010-1"), QStringLiteral("hbzd"));
        m_beijing = add(db, QStringLiteral("北京分店"), m_north, QStringLiteral("010-2"), QStringLiteral("bjfd"));
        m_south = add(db, QStringLiteral("华南总店"), 0, QStringLiteral("020-1"), QStringLiteral("hnzd"));
        // 海淀门市 is inserted after the top customer 华南总店 but sits under 北京分店, so build must place
        // rows by their parent and not by row order.
        m_haidian = add(db, QStringLiteral("海淀门市"), m_beijing, QStringLiteral("010-3"), QStringLiteral("hdms"));
        m_tianjin = add(db, QStringLiteral("天津分店"), m_north, QStringLiteral("022-1"), QStringLiteral("tjfd"));
    }
    void cleanup() { m_db.reset(); }

    void buildsDepthFirstInTableOrder()
    {
        const QSqlDatabase db = m_db->db();
        // A customer without a parent key (as an import leaves it) stands at the top.
        add(db, QStringLiteral("导入客户"), QVariant());
        // The row with a null parent comes last at the top level, after 华北总店 and 华南总店; under each
        // parent, the children keep their insertion order.
        const QList<CustomerNode> tree = CustomerTree::build(db);
        QCOMPARE(shape(tree), QStringLiteral("华北总店(北京分店(海淀门市),天津分店),华南总店,导入客户"));
        // firstLeaf follows first children down: 华北总店, then 北京分店, then 海淀门市. An empty tree gives
        // nullopt.
        QCOMPARE(CustomerTree::firstLeaf(tree), std::optional<int>(m_haidian));
        QCOMPARE(CustomerTree::firstLeaf({}), std::nullopt);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // empty: no node selected
        QTest::newRow("name part") << "天津" << "天津分店";
        QTest::newRow("pinyin") << "hdms" << "海淀门市";
        // The text is trimmed before matching, and 022 matches the phone 022-1.
        QTest::newRow("telephone, trimmed") << "  022 " << "天津分店";
        // Three phones start with 010; the expected hit is 华北总店, which comes first both in the
        // table and in the tree.
        QTest::newRow("first row of several") << "010" << "华北总店";
        QTest::newRow("no match") << "上海" << "";
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        const QSqlDatabase db = m_db->db();
        const auto hit = CustomerTree::search(db, CustomerTree::build(db), text);
        QCOMPARE(hit.has_value(), !found.isEmpty());
        if (hit) {
            QCOMPARE(hit->name, found);
            // The returned psid must belong to the row of that name, not just carry the name.
            QCOMPARE(column(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :p"), hit->psid).toString(), found);
        }
    }

    void searchSelectsFirstNodeContainingTheName()
    {
        const QSqlDatabase db = m_db->db();
        // 分店 is found first as a row, but 北京分店 comes first in the tree.
        add(db, QStringLiteral("分店"), m_south);
        Sql::exec(db, QStringLiteral("UPDATE cust SET 客户编号 = 'K1' WHERE 客户名称 = '分店'"));
        // K1 matches the row 分店 by its code. The node selected is then the first one in the tree
        // whose name contains 分店, which is 北京分店, so the hit has the name 分店 but m_beijing's psid.
        const auto hit = CustomerTree::search(db, CustomerTree::build(db), QStringLiteral("K1"));
        QVERIFY(hit);
        QCOMPARE(hit->name, QStringLiteral("分店"));
        QCOMPARE(hit->psid, m_beijing);
    }

    void create_data()
    {
        QTest::addColumn<int>("selected"); // 0: nothing selected
        QTest::addColumn<bool>("under");
        QTest::addColumn<QString>("tree");
        // Beside a sub-customer adds the new one as the last child of the selection's parent,
        // 华北总店.
        QTest::newRow("beside a sub-customer") << 1 << false << "华北总店(北京分店(海淀门市),天津分店,新客户),华南总店";
        // Under makes the new customer the last child of the selection itself.
        QTest::newRow("under a sub-customer") << 1 << true << "华北总店(北京分店(海淀门市,新客户),天津分店),华南总店";
        QTest::newRow("beside a top customer") << 2 << false << "华北总店(北京分店(海淀门市),天津分店),华南总店,新客户";
        // With no selection, the new customer is appended at the top level.
        QTest::newRow("nothing selected") << 0 << false << "华北总店(北京分店(海淀门市),天津分店),华南总店,新客户";
    }
    void create()
    {
        QFETCH(int, selected);
        QFETCH(bool, under);
        const QSqlDatabase db = m_db->db();
        const std::optional<int> selection = selected == 1 ? std::optional<int>(m_beijing)
                                           : selected == 2 ? std::optional<int>(m_south)
                                                           : std::nullopt;
        CustomerTree::NewCustomer c;
        // The padded name is stored trimmed, as the shape string 新客户 shows.
        c.name = QStringLiteral("  新客户 ");
        c.code = QStringLiteral("K9");
        c.phone = QStringLiteral("139");
        c.hidePrices = true;
        const auto psid = CustomerTree::create(db, selection, under ? CustomerTree::Placement::Under
                                                                    : CustomerTree::Placement::Beside, c);
        QVERIFY(psid);
        QTEST(shape(CustomerTree::build(db)), "tree");
        // Joining four columns checks them in one compare: K9, then 139, then 1 for hidePrices,
        // then xkh, the pinyin made at creation.
        QCOMPARE(column(db, QStringLiteral("SELECT 客户编号 || 联系电话 || 是否打印单价 || 拼音 FROM cust WHERE psid = :p"), *psid).toString(),
                 QStringLiteral("K91391xkh"));
    }

    void createWithEmptyNameDoesNothing()
    {
        const QSqlDatabase db = m_db->db();
        CustomerTree::NewCustomer c;
        c.name = QStringLiteral("   ");
        // A name that is blank after trimming returns nullopt and inserts nothing, so the count
        // stays at the five seeded rows.
        QCOMPARE(CustomerTree::create(db, m_north, CustomerTree::Placement::Under, c), std::nullopt);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 5);
    }

    void renameCarriesCustomerAndLinesOnly()
    {
        const QSqlDatabase db = m_db->db();
        const QString old = QStringLiteral("天津分店");
        // The old name is placed in cust_sp twice (once with the psid, once with a NULL psid),
        // once in shd and once in khdj, to show which tables a rename reaches.
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号) VALUES (:p, :n, 'A1')"), {{":p", m_tianjin}, {":n", old}});
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号) VALUES (NULL, :n, 'A2')"), {{":n", old}});
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称) VALUES ('1', :n)"), {{":n", old}});
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号) VALUES (:n, 'A1')"), {{":n", old}});

        // A blank new name makes rename return false without throwing.
        QVERIFY(!CustomerTree::rename(db, m_tianjin, QStringLiteral("  ")));
        QVERIFY(CustomerTree::rename(db, m_tianjin, QStringLiteral(" 天津新店 ")));

        QCOMPARE(column(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :p"), m_tianjin).toString(), QStringLiteral("天津新店"));
        // Both cust_sp rows take the new name, the unkeyed one included, while the delivery note
        // in shd and the prices in khdj keep 天津分店.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 客户名称 = '天津新店'")).toInt(), 2);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM shd")).toString(), old);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM khdj")).toString(), old);
    }

    void sameNameRefused_data()
    {
        QTest::addColumn<bool>("rename"); // false: a new customer
        QTest::addColumn<QString>("name");
        QTest::newRow("new, same name") << false << "天津分店";
        QTest::newRow("new, same name with blanks") << false << "  天津分店 ";
        QTest::newRow("rename to another's name") << true << "天津分店";
        QTest::newRow("rename with blanks") << true << " 天津分店  ";
    }
    void sameNameRefused()
    {
        QFETCH(bool, rename);
        QFETCH(QString, name);
        const QSqlDatabase db = m_db->db();
        // Giving 天津分店 a code puts that code into the refusal message; it has no address here, so
        // only the code appears.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 客户编号 = 'T01' WHERE psid = :p"), {{":p", m_tianjin}});
        const QString expected = QStringLiteral("已有客户“天津分店”（编号 T01），客户名称不能重复，请换一个名称。");
        try {
            if (rename) {
                // Renaming 海淀门市 to 天津分店 must throw CoreError; create under 华北总店 must throw the
                // same message.
                CustomerTree::rename(db, m_haidian, name);
            } else {
                CustomerTree::NewCustomer c;
                c.name = name;
                CustomerTree::create(db, m_north, CustomerTree::Placement::Under, c);
            }
            QFAIL("a second customer of one name was accepted");
        } catch (const CoreError &e) {
            QCOMPARE(e.userMessage(), expected);
        }
        // The tree is unchanged after the refusal, so neither path wrote a row before throwing.
        QCOMPARE(shape(CustomerTree::build(db)), QStringLiteral("华北总店(北京分店(海淀门市),天津分店),华南总店"));
        // A customer may keep its own name, or change only its blanks.
        QVERIFY(CustomerTree::rename(db, m_tianjin, QStringLiteral(" 天津分店 ")));
        // Renaming to its own name with blanks succeeds and stores the name trimmed, so exactly
        // one 天津分店 remains.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = '天津分店'")).toInt(), 1);
    }

    // Older files may hold two customers of one name: renaming or deleting one leaves the other's
    // prices and unkeyed lines alone, and renaming makes the two accounts separate.
    void twinsFromOlderDataStaySeparate()
    {
        const QSqlDatabase db = m_db->db();
        const QString name = QStringLiteral("天津分店");
        // The twin is inserted directly, past the name check, as a top-level customer.
        const int twin = add(db, name, 0);
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号) VALUES (:p, :n, 'MINE')"), {{":p", twin}, {":n", name}});
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号) VALUES (:p, :n, 'THEIRS')"), {{":p", m_tianjin}, {":n", name}});
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号) VALUES (NULL, :n, 'UNKEYED')"), {{":n", name}});
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:n, 'A1', 9)"), {{":n", name}});

        // Renaming the twin moves only the cust_sp row keyed by the twin's psid (MINE); THEIRS and
        // UNKEYED stay under the old name.
        QVERIFY(CustomerTree::rename(db, twin, QStringLiteral("天津二店")));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT group_concat(商品编号) FROM cust_sp WHERE 客户名称 = '天津二店'")).toString(),
                 QStringLiteral("MINE"));
        // Two rows are left under the old name: THEIRS and UNKEYED.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp WHERE 客户名称 = :n"), {{":n", name}}).toInt(), 2);

        // Back to one name (as an older file had it), then the twin is deleted.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 客户名称 = :n WHERE psid = :p"), {{":n", name}, {":p", twin}});
        // Even with the names equal again, removing the twin leaves the khdj price and the unkeyed
        // line; only the twin's own MINE row goes.
        QVERIFY(CustomerTree::remove(db, twin));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM khdj")).toInt(), 1);
        // ORDER BY id fixes the order in which group_concat joins the codes.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT group_concat(商品编号) FROM (SELECT 商品编号 FROM cust_sp ORDER BY id) AS l")).toString(),
                 QStringLiteral("THEIRS,UNKEYED"));
    }

    void deleteRefusedWithSubCustomers()
    {
        const QSqlDatabase db = m_db->db();
        // 北京分店 still has 海淀门市 under it, so remove returns false and the count stays at 5.
        QVERIFY(!CustomerTree::remove(db, m_beijing));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 5);
    }

    void deleteTakesPricesAndLines()
    {
        const QSqlDatabase db = m_db->db();
        const QString name = QStringLiteral("海淀门市");
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称) VALUES (:p, :n)"), {{":p", m_haidian}, {":n", name}});
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称) VALUES (:p, '天津分店')"), {{":p", m_tianjin}});
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号) VALUES (:n, 'A1')"), {{":n", name}});
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称) VALUES ('1', :n)"), {{":n", name}});
        // Removing 海淀门市 deletes its cust_sp row and its khdj price, keeps the cust_sp row of 天津分店,
        // and leaves the delivery note in shd.
        QVERIFY(CustomerTree::remove(db, m_haidian));
        QCOMPARE(shape(CustomerTree::build(db)), QStringLiteral("华北总店(北京分店,天津分店),华南总店"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM khdj")).toInt(), 0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust_sp")).toInt(), 1);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 1);
    }

    void move_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("tree");
        const QString unchanged = QStringLiteral("华北总店(北京分店(海淀门市),天津分店),华南总店");
        // A customer cannot move onto itself or anywhere below itself, because that would put it
        // inside its own subtree.
        QTest::newRow("onto itself") << "北京分店" << "北京分店" << false << unchanged;
        QTest::newRow("onto its child") << "北京分店" << "海淀门市" << false << unchanged;
        QTest::newRow("onto its grandchild") << "华北总店" << "海淀门市" << false << unchanged;
        // The whole subtree moves, so 海淀门市 follows 北京分店 under 华南总店.
        QTest::newRow("subtree onto another top") << "北京分店" << "华南总店" << true << "华北总店(天津分店),华南总店(北京分店(海淀门市))";
        QTest::newRow("onto its parent's sibling") << "海淀门市" << "天津分店" << true << "华北总店(北京分店,天津分店(海淀门市)),华南总店";
        // A top customer may go under a leaf at any depth.
        QTest::newRow("top under a leaf") << "华南总店" << "海淀门市" << true << "华北总店(北京分店(海淀门市(华南总店)),天津分店)";
    }
    void move()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        const QSqlDatabase db = m_db->db();
        const int from = psidOf(dragged);
        const int to = psidOf(target);
        // canMove and move must agree: a refused move throws CoreError and leaves the tree as it
        // was, which the shape compare then confirms.
        QCOMPARE(CustomerTree::canMove(db, from, to), allowed);
        if (allowed)
            CustomerTree::move(db, from, to);
        else
            QVERIFY_THROWS_EXCEPTION(CoreError, CustomerTree::move(db, from, to));
        QTEST(shape(CustomerTree::build(db)), "tree");
    }

    void moveOutKeepsSubCustomers()
    {
        const QSqlDatabase db = m_db->db();
        CustomerTree::moveOut(db, m_beijing);
        // 北京分店 moves to the top level with its child and lands between 华北总店 and 华南总店, in table
        // order.
        QCOMPARE(shape(CustomerTree::build(db)), QStringLiteral("华北总店(天津分店),北京分店(海淀门市),华南总店"));
    }

private:
    int psidOf(const QString &name) const
    {
        // Names in the seeded tree are unique, so the single row found gives the psid; a missing
        // name gives 0.
        return Sql::scalar(m_db->db(), QStringLiteral("SELECT psid FROM cust WHERE 客户名称 = :n"), {{":n", name}}).toInt();
    }

    std::unique_ptr<TempDatabase> m_db;
    int m_north = 0, m_beijing = 0, m_south = 0, m_haidian = 0, m_tianjin = 0;
};

QTEST_GUILESS_MAIN(TestCustomerTree)
#include "tst_customertree.moc"
