/*
 * Checks that posting a delivery note is all or nothing, in two ways. faultAtEveryStatement seeds
 * a file database with one customer's typed lines, a hand-typed product and a remembered price,
 * and dumps every row. It then makes statement 1, 2, 3 and so on of a print or save fail in turn,
 * and requires the dump to be unchanged after each failure, until one run completes.
 * killedAtRandomMoments starts the posting_crasher helper 40 times, kills it after a random wait,
 * and asks PostingScenario::contradiction after each kill. Both tests end by requiring that at
 * least one posting really completed.
 */
#include "PostingScenario.h"

#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/SummaryTotals.h"
#include "support/DatabaseDump.h"
#include "support/FaultInjector.h"
#include "support/TempDatabase.h"

#include <QProcess>
#include <functional>
#include <memory>
#include <QtTest>

using namespace DeliveryFixture;

// A posting is all or nothing: a failing statement or a killed program leaves no half-posted note.
class TestPostingCrash : public QObject
{
    Q_OBJECT

private slots:
    // Three runs: print with the 是否删除 option off, print with it on, and save with it off.
    void faultAtEveryStatement_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("deleteLines");
        QTest::newRow("print, lines kept") << true << false;
        QTest::newRow("print, lines deleted") << true << true;
        QTest::newRow("save") << false << false;
    }
    void faultAtEveryStatement()
    {
        QFETCH(bool, print);
        QFETCH(bool, deleteLines);
        if (TempDatabase::onServer())
            QSKIP("the statement faults are injected through the file's own engine hooks");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        PostingScenario::seed(db);
        // The option is 1 only in the "lines deleted" row, so print is faulted with the option
        // both on and off.
        setOption(db, QStringLiteral("是否删除"), deleteLines ? 1 : 0);
        const PostingScenario::Customer customer = PostingScenario::customers(db).first();
        // A fixed seed gives the same typed lines and request on every run, so a failing statement
        // number can be repeated.
        QRandomGenerator rng(7);
        PostingScenario::typeLines(db, customer, rng);
        // A product typed by hand goes to the product list, and a price is already remembered.
        addLine(db, customer.psid, customer.name, QStringLiteral("NEW1"), 2, 3.5);
        Sql::exec(db, QStringLiteral("UPDATE cust SET 备注 = :n WHERE psid = :p"),
                  {{":n", QString::number(WorkingLines::count(db, {customer.name, QVariant(), QString()}))}, {":p", customer.psid}});
        // Remembers a price of 3 for NEW1 while the line typed above carries 3.5, so a completed
        // posting has to overwrite the remembered price (checked below).
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:k, 'NEW1', 3)"), {{":k", customer.name}});
        Posting::Request request = PostingScenario::requestFor(db, customer, rng);
        // Every failed attempt must leave the database exactly as this dump, and the same request
        // is posted again on the next pass.
        const QStringList before = DatabaseDump::rows(db);

        FaultInjector faults(db);
        // The loop counts the failing statement up from 1 and leaves only through the break, on
        // the first run that completes. A posting of n statements therefore gets n faulted runs
        // and then a clean one.
        int statement = 1;
        for (;; ++statement) {
            faults.failAt(statement);
            try {
                const Posting::Result r = print ? Posting::print(db, request) : Posting::save(db, request);
                // A success after the fault fired means a failed statement was swallowed rather
                // than rolled back.
                QVERIFY2(!faults.fired(), qPrintable(QStringLiteral("statement %1 failed, yet the posting reported success").arg(statement)));
                QCOMPARE(r.outcome, Posting::Outcome::Done);
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(DatabaseDump::rows(db), before);
            }
        }
        faults.failAt(0);
        // The last run went through untouched: the note is whole.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 1);
        // 3.5 from the typed line has replaced the 3 stored before the posting.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 客户价格 FROM khdj WHERE 商品编号 = 'NEW1'")).toDouble(), 3.5);
        // NEW1 is in sp exactly once: neither the completed run nor any rolled-back attempt added
        // it twice.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sp WHERE 商品编号 = 'NEW1'")).toInt(), 1);
        QCOMPARE(WorkingLines::count(db, {customer.name, QVariant(), QString()}, true), 0);
        const QString problem = PostingScenario::contradiction(db);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void killedAtRandomMoments()
    {
        const QString crasher = QCoreApplication::applicationDirPath() + QStringLiteral("/posting_crasher");
        QVERIFY2(QFile::exists(crasher), "the posting_crasher helper must be built beside the test");
        // The program folder's file, or a database on the server that the child posts to over its own connection.
        QTemporaryDir dir;
        std::unique_ptr<TempDatabase> server;
        QString where = dir.path();
        if (TempDatabase::onServer()) {
            server = std::make_unique<TempDatabase>(QStringLiteral("crash-check"));
            const QSqlDatabase db = server->db();
            PostingScenario::seed(db);
            where = QStringLiteral("postgresql://%1:%2/%3?user=%4").arg(db.hostName()).arg(db.port()).arg(db.databaseName(), db.userName());
        } else {
            {
                const QSqlDatabase db = Database::open(dir.path(), QStringLiteral("crash-seed"));
                PostingScenario::seed(db);
            }
            Database::close(QStringLiteral("crash-seed"));
        }
        // What a clerk starting the program after the kill finds.
        const auto check = [&](const std::function<QVariant(const QSqlDatabase &)> &read) {
            if (server)
                return read(server->db());
            QVariant result;
            {
                const QSqlDatabase db = Database::open(dir.path(), QStringLiteral("crash-check"));
                result = read(db);
            }
            Database::close(QStringLiteral("crash-check"));
            return result;
        };

        // A fixed seed makes the sequence of waits the same on every run.
        QRandomGenerator rng(20240506);
        int killedWhilePosting = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            // Each child gets the database location and its round number, counted from 1.
            child.start(crasher, {where, QString::number(round + 1)});
            QVERIFY(child.waitForStarted());
            // Let it run a random while, then SIGKILL it wherever it is.
            child.waitForFinished(40 + int(rng.bounded(400)));
            QCOMPARE(child.state(), QProcess::Running);
            child.kill();
            QVERIFY(child.waitForFinished());
            // The child's last line of output shows what it was doing when killed. A line starting
            // with "posting" counts as a kill inside a posting.
            const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split('\n');
            if (said.last().startsWith("posting"))
                ++killedWhilePosting;

            // contradiction returns an empty string when the database is consistent, and otherwise
            // a description that is shown with the round number.
            const QString problem = check([](const QSqlDatabase &db) { return PostingScenario::contradiction(db); }).toString();
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("after round %1: %2").arg(round).arg(problem)));
        }
        const int notes = check([](const QSqlDatabase &db) { return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")); }).toInt();
        qInfo("%d notes posted, %d kills landed inside a posting", notes, killedWhilePosting);
        // Both counts must be positive: some postings committed, and at least one kill landed
        // mid-posting, so the consistency checks were not run only on idle moments.
        QVERIFY(notes > 0);
        QVERIFY(killedWhilePosting > 0);
    }
};

QTEST_GUILESS_MAIN(TestPostingCrash)
#include "tst_postingcrash.moc"
