#include "core/db/Sql.h"
#include "core/delivery/RegisterLookups.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

using namespace NoteFixture;

// The register panel's look-up lists hold what the stored notes hold: each value once, in order, no nulls.
class TestRegisterLookups : public QObject
{
    Q_OBJECT

private slots:
    void valuesOfTheStoredNotes()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        note(db, "S1", "乙商行", "已打印", {}, {{"送货车牌", "粤B9"}, {"业务员", "王五"}, {"收款方式", "现金"}});
        note(db, "S2", "甲公司", "未打印", {}, {{"送货车牌", "粤A1"}, {"开单人员", "赵六"}});
        note(db, "S3", "乙商行", "已打印", {}, {{"送货车牌", "粤B9"}, {"签回人员", "张三"}});
        const RegisterLookups::Lists lists = RegisterLookups::read(db);
        QCOMPARE(lists.customers, (QStringList{"乙商行", "甲公司"}));
        QCOMPARE(lists.statuses, (QStringList{"已打印", "未打印"}));
        QCOMPARE(lists.vehicles, (QStringList{"粤A1", "粤B9"}));
        QCOMPARE(lists.makers, QStringList{"赵六"});
        QCOMPARE(lists.salesmen, QStringList{"王五"});
        QCOMPARE(lists.payments, QStringList{"现金"});
        QCOMPARE(lists.signers, QStringList{"张三"});
    }

    // Each list steps through an index of its column: at a million notes a pass over every note
    // would hold up the start of the program.
    void everyListSeeksAnIndex()
    {
        if (TempDatabase::onServer())
            QSKIP("the query plans checked are the file's own");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        for (const char *column : {"状态", "送货车牌", "开单人员", "业务员", "收款方式", "签回人员"}) {
            QSqlQuery query = Sql::exec(db, "EXPLAIN QUERY PLAN " + RegisterLookups::valuesStatement(QString::fromUtf8(column)));
            QStringList plan;
            while (query.next())
                plan << query.value(3).toString();
            const QString text = plan.join(u'\n');
            QVERIFY2(!text.contains(QRegularExpression("SCAN shd\\b(?! USING)")), qPrintable(text));
            QCOMPARE(text.count(QStringLiteral("USING COVERING INDEX")), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestRegisterLookups)
#include "tst_registerlookups.moc"
