/*
 * Checks LookupLists::entries, the list behind look-up drop-downs. Names in ZLMC belong to a
 * category row of zllb through ZID, and entries returns a category's names once each, sorted, with
 * no NULLs, and an empty list for an unknown category. The first test uses categories the
 * temporary database already holds, while the second inserts its own with category and entry.
 */
#include "core/db/Sql.h"
#include "core/masterdata/LookupLists.h"
#include "support/TempDatabase.h"

#include <QtTest>

// Every drop-down filled from a look-up list shows the same list: each name once, in name order.
class TestLookupLists : public QObject
{
    Q_OBJECT

private:
    static void add(const QSqlDatabase &db, const QString &category, const QVariant &name)
    {
        // The category's zid is looked up among the categories already present; a null zid means
        // the database lacks that category.
        const QVariant zid = Sql::scalar(db, QStringLiteral("SELECT zid FROM zllb WHERE 资料类别 = :c"), {{":c", category}});
        // A failing QVERIFY returns from this helper only, so the caller has to check
        // currentTestFailed itself.
        QVERIFY(!zid.isNull());
        Sql::exec(db, QStringLiteral("INSERT INTO ZLMC (ZID, 名称) VALUES (:z, :n)"), {{":z", zid}, {":n", name}});
    }

private slots:
    // A grid's pick list: each unit once, in name order, no unnamed entry, no other category's names.
    void pickListIsDistinctSortedAndOfItsCategory()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QString units = QStringLiteral("单位");
        // Clearing ZLMC removes any preset entries, so only the names added here count.
        Sql::exec(db, QStringLiteral("DELETE FROM ZLMC"));
        add(db, units, QStringLiteral("箱"));
        add(db, units, QStringLiteral("个"));
        add(db, units, QStringLiteral("箱"));
        // This is a NULL of string type, which entries must leave out.
        add(db, units, QVariant(QMetaType(QMetaType::QString)));
        add(db, QStringLiteral("颜色"), QStringLiteral("红"));
        // This stops the test once add has failed on a missing category.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(LookupLists::entries(db, units), (QStringList{QStringLiteral("个"), QStringLiteral("箱")}));
        QCOMPARE(LookupLists::entries(db, QStringLiteral("颜色")), QStringList{QStringLiteral("红")});
        QVERIFY(LookupLists::entries(db, QStringLiteral("业务员")).isEmpty());
    }

private:
    static QVariant category(const QSqlDatabase &db, const QString &name)
    {
        // Adds a new category and returns its zid, which entry uses for ZID.
        return Sql::exec(db, QStringLiteral("INSERT INTO zllb (资料类别) VALUES (:c)"), {{":c", name}}).lastInsertId();
    }
    static void entry(const QSqlDatabase &db, const QVariant &zid, const QVariant &name)
    {
        Sql::exec(db, QStringLiteral("INSERT INTO ZLMC (ZID, 名称) VALUES (:zid, :name)"), {{":zid", zid}, {":name", name}});
    }

private slots:
    void onceEachInNameOrderWithoutNulls()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QVariant drivers = category(db, QStringLiteral("司机"));
        const QVariant other = category(db, QStringLiteral("别的"));
        entry(db, drivers, QStringLiteral("王五"));
        entry(db, drivers, QStringLiteral("B车"));
        entry(db, drivers, QVariant(QMetaType(QMetaType::QString)));
        entry(db, drivers, QStringLiteral("A车"));
        entry(db, drivers, QStringLiteral("B车"));
        entry(db, other, QStringLiteral("A0"));
        // The two B车 rows and the NULL name reduce to three names, and A0 from the other category
        // is left out.
        QCOMPARE(LookupLists::entries(db, QStringLiteral("司机")), (QStringList{"A车", "B车", "王五"}));
        QCOMPARE(LookupLists::entries(db, QStringLiteral("没有")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLookupLists)
#include "tst_lookuplists.moc"
