#include "core/db/Sql.h"
#include "core/masterdata/LookupLists.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The drop-down lists of ZLMC by category.
class TestLookupLists : public QObject
{
    Q_OBJECT

private:
    static void add(const QSqlDatabase &db, const QString &category, const QVariant &name)
    {
        const QVariant zid = Sql::scalar(db, QStringLiteral("SELECT zid FROM zllb WHERE 资料类别 = :c"), {{":c", category}});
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
        Sql::exec(db, QStringLiteral("DELETE FROM ZLMC"));
        add(db, units, QStringLiteral("箱"));
        add(db, units, QStringLiteral("个"));
        add(db, units, QStringLiteral("箱"));
        add(db, units, QVariant(QMetaType(QMetaType::QString)));
        add(db, QStringLiteral("颜色"), QStringLiteral("红"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(LookupLists::pickList(db, units), (QStringList{QStringLiteral("个"), QStringLiteral("箱")}));
        QCOMPARE(LookupLists::pickList(db, QStringLiteral("颜色")), QStringList{QStringLiteral("红")});
        QVERIFY(LookupLists::pickList(db, QStringLiteral("业务员")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLookupLists)
#include "tst_lookuplists.moc"
