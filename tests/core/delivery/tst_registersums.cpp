#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/RegisterQuery.h"
#include "core/delivery/RegisterSums.h"
#include "core/maintenance/Backup.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QSignalSpy>
#include <QtTest>

using namespace NoteFixture;

Q_DECLARE_METATYPE(RegisterQuery::Totals)

// The register's footer sums: from the per-customer totals at once, or worked out on a thread of
// their own while the rows are already shown.
class TestRegisterSums : public QObject
{
    Q_OBJECT

private:
    static void prepare(const QSqlDatabase &db)
    {
        TransactionGuard guard(db);
        for (int i = 0; i < 300; ++i)
            note(db, QString("N%1").arg(i, 4, 10, QChar('0')), i % 3 ? "甲公司" : "乙商行", i % 2 ? "已打印" : "已签回", {},
                 {{"总金额", double(i)}, {"本次收款", i % 5 ? 0.0 : 1.0}, {"送货车牌", i % 4 ? "粤A1" : "粤B2"}});
        guard.commit();
    }

    static BoundSql listOf(const QSqlDatabase &db, const QString &status, const QString &vehicle = QString())
    {
        RegisterFilter filter;
        filter.status = status;
        filter.vehicle = vehicle;
        return RegisterQuery::filter(filter, db);
    }

    // Asks for sums worked out on the sums thread, and waits for them.
    static RegisterQuery::Totals later(RegisterSums &sums, QSignalSpy &ready, const BoundSql &list)
    {
        if (sums.request(list)) {
            QTest::qFail("the sums came at once", __FILE__, __LINE__);
            return {};
        }
        if (!ready.wait(10000)) {
            QTest::qFail("no sums arrived", __FILE__, __LINE__);
            return {};
        }
        return ready.takeFirst().at(0).value<RegisterQuery::Totals>();
    }

    static void compare(const RegisterQuery::Totals &actual, const RegisterQuery::Totals &expected)
    {
        QCOMPARE(actual.notes, expected.notes);
        QCOMPARE(actual.delivered, expected.delivered);
        QCOMPARE(actual.received, expected.received);
    }

private slots:
    void initTestCase() { qRegisterMetaType<RegisterQuery::Totals>(); }

    void totalsKeptPerCustomerAnswerAtOnce_data()
    {
        QTest::addColumn<RegisterFilter>("filter");
        QTest::newRow("nothing") << RegisterFilter{};
        RegisterFilter f;
        f.customer = "甲";
        QTest::newRow("customer typed") << f;
        f.customer = "乙商行";
        f.customerPicked = true;
        QTest::newRow("customer picked") << f;
    }
    void totalsKeptPerCustomerAnswerAtOnce()
    {
        QFETCH(RegisterFilter, filter);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        RegisterSums sums(db);
        QSignalSpy ready(&sums, &RegisterSums::ready);
        const BoundSql list = RegisterQuery::filter(filter, db);
        std::optional<RegisterQuery::Totals> totals = sums.request(list);
        // A server keeps no per-customer totals: its sums come from a connection of their own.
        QCOMPARE(!totals, TempDatabase::onServer());
        QCOMPARE(sums.pending(), TempDatabase::onServer());
        if (!totals) {
            QVERIFY(ready.wait(10000));
            totals = ready.takeFirst().at(0).value<RegisterQuery::Totals>();
        }
        // The same as adding up the listed notes one by one.
        const BoundSql plain = RegisterQuery::filter(filter);
        compare(*totals, RegisterQuery::totals(db, plain));
        QCOMPARE(ready.count(), 0);
    }

    void sumsOverTheNotesArriveLater()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        RegisterSums sums(db);
        QSignalSpy ready(&sums, &RegisterSums::ready);
        const BoundSql list = listOf(db, "已签回");
        // The caller goes on (shows its rows) before the sums are known.
        QVERIFY(!sums.request(list));
        QVERIFY(sums.pending());
        QVERIFY(ready.wait(10000));
        QVERIFY(!sums.pending());
        compare(ready.takeFirst().at(0).value<RegisterQuery::Totals>(), RegisterQuery::totals(db, list));
    }

    void newerRequestReplacesOlder()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        RegisterSums sums(db);
        QSignalSpy ready(&sums, &RegisterSums::ready);
        QVERIFY(!sums.request(listOf(db, "已签回")));
        const BoundSql latest = listOf(db, "已", "粤B");
        QVERIFY(!sums.request(latest));
        QVERIFY(ready.wait(10000));
        // Whatever the first request had got to, only the latest is delivered.
        QTest::qWait(200);
        QCOMPARE(ready.count(), 1);
        compare(ready.takeFirst().at(0).value<RegisterQuery::Totals>(), RegisterQuery::totals(db, latest));

        // A quick answer (from the file's per-customer totals) also outdates a request still being worked out.
        if (!TempDatabase::onServer()) {
            QVERIFY(!sums.request(listOf(db, "已签回")));
            QVERIFY(sums.request(RegisterQuery::filter({}, db)));
            QTest::qWait(300);
            QCOMPARE(ready.count(), 0);
        }
    }

    // Sums that follow a note written just before the request.
    void sumsSeeCommittedChanges()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        RegisterSums sums(db);
        QSignalSpy ready(&sums, &RegisterSums::ready);
        const BoundSql list = listOf(db, "已签回");
        // The sums thread keeps its connection from the first request; the second must still see the new note.
        QCOMPARE(later(sums, ready, list).notes, 150);
        note(db, "N9999", "丙厂", "已签回", {}, {{"总金额", 1000.0}});
        const RegisterQuery::Totals totals = later(sums, ready, list);
        QCOMPARE(totals.notes, 151);
        compare(totals, RegisterQuery::totals(db, list));
    }

    // A restore renames another file into the live one's place: the sums come from the restored notes.
    void restoredFileIsSummedAfresh()
    {
        if (TempDatabase::onServer())
            QSKIP("a server database is restored by its administrator, not by renaming a file");
        TempDatabase other(QStringLiteral("other"));
        note(other.db(), "R0001", "丁店", "已签回", {}, {{"总金额", 7.0}});
        QVERIFY(QDir(other.folder()).mkpath(QStringLiteral("copy")));
        const QString backup = Backup::backupTo(other.db(), other.folder() + QStringLiteral("/copy"));

        TempDatabase temp;
        QSqlDatabase db = temp.db();
        prepare(db);
        RegisterSums sums(db);
        QSignalSpy ready(&sums, &RegisterSums::ready);
        const BoundSql list = listOf(db, "已签回");
        QCOMPARE(later(sums, ready, list).notes, 150);

        Backup::restoreFrom(db, backup);
        const RegisterQuery::Totals totals = later(sums, ready, list);
        QCOMPARE(totals.notes, 1);
        QCOMPARE(totals.delivered, 7.0);
    }
};

QTEST_GUILESS_MAIN(TestRegisterSums)
#include "tst_registersums.moc"
