#include "core/common/AmountInWords.h"
#include "core/common/Numbering.h"
#include "core/db/Sql.h"
#include "core/sample/SampleData.h"
#include "support/TempDatabase.h"

#include <QtTest>

class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
    void demoDataIsConsistent()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        SampleData::generate(db, SampleData::Scale::demo());
        const auto count = [&](const char *sql) { return Sql::scalar(db, QString::fromUtf8(sql)).toInt(); };
        QCOMPARE(count("SELECT COUNT(*) FROM sp"), 60);
        QCOMPARE(count("SELECT COUNT(*) FROM shd"), 40);
        QCOMPARE(count("SELECT COUNT(DISTINCT 送货单号) FROM shd"), 40);
        // Customer names are the link of all customer data: they must be unique.
        QCOMPARE(count("SELECT COUNT(*) FROM cust WHERE fatherid <> 0 OR psid > 1"),
                 count("SELECT COUNT(DISTINCT 客户名称) FROM cust WHERE fatherid <> 0 OR psid > 1"));
        // Every note's total is the sum of its lines, and its balance chain adds up.
        QCOMPARE(count("SELECT COUNT(*) FROM shd h WHERE ABS(h.总金额 - (SELECT SUM(金额) FROM shdsp l "
                       "WHERE l.送货单号 = h.送货单号)) > 0.005"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM shd WHERE ABS(累计欠款 - (上欠金额 + 总金额 - 本次收款)) > 0.005"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM shdsp l WHERE NOT EXISTS (SELECT 1 FROM sp WHERE sp.商品编号 = l.商品编号)"), 0);
        QSqlQuery words = Sql::exec(db, QStringLiteral("SELECT 总金额, 大写金额 FROM shd"));
        while (words.next())
            QCOMPARE(words.value(1).toString(), AmountInWords::withCurrencyPrefix(words.value(0).toDouble()));
        // The same seed gives the same data.
        TempDatabase again(QStringLiteral("again"));
        SampleData::generate(again.db(), SampleData::Scale::demo());
        QCOMPARE(Sql::scalar(again.db(), QStringLiteral("SELECT GROUP_CONCAT(名称) FROM sp")),
                 Sql::scalar(db, QStringLiteral("SELECT GROUP_CONCAT(名称) FROM sp")));
    }

    // With notes in the current month, the next number handed out is not one they already use.
    void nextNumberFollowsSampleNotes()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        SampleData::Scale scale = SampleData::Scale::demo();
        scale.notes = 2000;
        SampleData::generate(db, scale);
        const auto next = Numbering::next(db, Numbering::monthly, QString(), QDate::currentDate());
        QVERIFY(next.has_value());
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 送货单号 = :n"), {{":n", next->number}}).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
