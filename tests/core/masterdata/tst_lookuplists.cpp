#include "core/db/Sql.h"
#include "core/masterdata/LookupLists.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The drop-down lists kept under a category: the entry page shows every entry as kept, the
// amendment screen each name once.
class TestLookupLists : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        Sql::exec(db, QStringLiteral("DELETE FROM ZLMC"));
        Sql::exec(db, QStringLiteral("DELETE FROM zllb"));
        const int plates = category(QStringLiteral("送货车牌"));
        const int payments = category(QStringLiteral("付款方式"));
        // Kept out of name order, with a name twice and an empty entry.
        for (const auto &[zid, name] : QList<std::pair<int, QVariant>>{{plates, QStringLiteral("粤S·2")}, {payments, QStringLiteral("现金")},
                                                                       {plates, QStringLiteral("粤B·9")}, {plates, QStringLiteral("粤S·2")},
                                                                       {plates, QVariant()}, {plates, QStringLiteral("粤A·1")}})
            Sql::exec(db, QStringLiteral("INSERT INTO ZLMC (ZID, 名称) VALUES (:zid, :name)"), {{":zid", zid}, {":name", name}});
    }
    void cleanup() { m_db.reset(); }

    void listsOfACategory_data()
    {
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("every entry as kept") << false << "送货车牌"
                                             << QStringList{"粤S·2", "粤B·9", "粤S·2", "", "粤A·1"};
        QTest::newRow("each name once, first kept first") << true << "送货车牌" << QStringList{"粤S·2", "粤B·9", "", "粤A·1"};
        QTest::newRow("another category") << true << "付款方式" << QStringList{"现金"};
        QTest::newRow("unknown category") << false << "开票方式" << QStringList();
    }
    void listsOfACategory()
    {
        QFETCH(bool, distinct);
        QFETCH(QString, category);
        const QSqlDatabase db = m_db->db();
        QTEST(distinct ? LookupLists::distinctEntries(db, category) : LookupLists::entries(db, category), "entries");
    }

private:
    int category(const QString &name)
    {
        return Sql::exec(m_db->db(), QStringLiteral("INSERT INTO zllb (资料类别) VALUES (:c)"), {{":c", name}})
            .lastInsertId()
            .toInt();
    }

    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestLookupLists)
#include "tst_lookuplists.moc"
