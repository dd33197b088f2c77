#include "core/delivery/RegisterLookups.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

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
};

QTEST_GUILESS_MAIN(TestRegisterLookups)
#include "tst_registerlookups.moc"
