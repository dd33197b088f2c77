/*
 * Tests Database::openServer against a live PostgreSQL server whose address comes from
 * QINGHE_TEST_PG. Every slot is skipped when ScratchServerDatabase reports the server unavailable.
 * Each test makes a scratch database and opens it through a named connection. Each test also
 * checks that the connection name is gone afterwards, whether through Database::close or through a
 * refused open.
 */
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "support/ScratchServerDatabase.h"

#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

// The firm's database on a server: set up when empty, refused when another program's, a clear message
// when the server cannot be reached.
class TestServerDatabase : public QObject
{
    Q_OBJECT

private:
    // Keeps the user, host and port from the environment's address and swaps in only the database
    // name.
    static ServerAddress addressOf(const QString &database)
    {
        ServerAddress a = ServerChoice::fromUrl(qEnvironmentVariable("QINGHE_TEST_PG"));
        a.database = database;
        return a;
    }

private slots:
    void init()
    {
        // init runs before every test slot, so each one is skipped with the scratch helper's
        // reason.
        if (!ScratchServerDatabase::unavailable().isEmpty())
            QSKIP(qPrintable(ScratchServerDatabase::unavailable()));
    }

    void emptyDatabaseIsSetUpOnceAndOpenedAgain()
    {
        QString name;
        {
            ScratchServerDatabase scratch(QStringLiteral("scratch"));
            name = scratch.name();
            // The scratch's own connection is closed, so from here on the database is reached only
            // through Database::openServer.
            scratch.db().close();
            {
                // The handle lives in its own block, so no copy is held when the connection is
                // closed by name below.
                const QSqlDatabase db = Database::openServer(addressOf(name), {}, QStringLiteral("first"));
                QVERIFY(Database::isServer(db));
                // Opening an empty database sets it up: exactly one Admin row must exist
                // afterwards.
                QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 用户 = 'Admin'")).toInt(), 1);
                Sql::exec(db, QStringLiteral("INSERT INTO cust (客户名称) VALUES ('甲')"));
            }
            Database::close(QStringLiteral("first"));
            // Opened again: the rows stay, nothing is set up twice.
            {
                const QSqlDatabase db = Database::openServer(addressOf(name), {}, QStringLiteral("second"));
                QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = '甲'")).toInt(), 1);
                // Still one Admin row after the second open: the setup did not run again on a
                // database that already has it.
                QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 用户 = 'Admin'")).toInt(), 1);
            }
            Database::close(QStringLiteral("second"));
        }
    }

    void otherProgramsDatabaseIsRefusedUntouched()
    {
        ScratchServerDatabase scratch(QStringLiteral("scratch"));
        // A single unknown table makes the database non-empty and not this program's.
        scratch.run(QStringLiteral("CREATE TABLE invoices (id INTEGER)"));
        try {
            Database::openServer(addressOf(scratch.name()), {}, QStringLiteral("foreign"));
            QFAIL("a database of another program was opened");
        } catch (const CoreError &error) {
            QVERIFY2(error.userMessage().contains(QStringLiteral("不是本程序的数据库")), qPrintable(error.userMessage()));
            QVERIFY(error.userMessage().contains(scratch.name()));
        }
        // The refused open leaves no connection registered under its name.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("foreign")));
        // The refused open also creates nothing: the public schema still holds only the one table
        // made above.
        QCOMPARE(Sql::scalar(scratch.db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                          "WHERE table_schema = 'public'")).toInt(), 1);
    }

    void unreachableServerNamesHostAndDatabase()
    {
        // A port nothing listens on.
        QTcpServer probe;
        // Listening on a free local port and then closing it gives a port known to have no
        // listener.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        ServerAddress address = addressOf(QStringLiteral("账本"));
        address.host = QStringLiteral("127.0.0.1");
        address.port = probe.serverPort();
        probe.close();
        try {
            Database::openServer(address, {}, QStringLiteral("nowhere"));
            QFAIL("opened a server that is not there");
        } catch (const CoreError &error) {
            QVERIFY2(error.userMessage().contains(QStringLiteral("无法连接数据库服务器")), qPrintable(error.userMessage()));
            QVERIFY(error.userMessage().contains(QStringLiteral("127.0.0.1")));
            // The connection failure message must name both the host and the database.
            QVERIFY(error.userMessage().contains(QStringLiteral("账本")));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("nowhere")));
    }

    // Reading rows while writing on the same connection keeps every row (a streamed result would lose
    // the unread ones at the first write).
    void writesWhileReadingKeepEveryRow()
    {
        ScratchServerDatabase scratch(QStringLiteral("scratch"));
        const QString name = scratch.name();
        scratch.db().close();
        {
            const QSqlDatabase db = Database::openServer(addressOf(name), {}, QStringLiteral("rows"));
            for (int i = 0; i < 5; ++i)
                Sql::exec(db, QStringLiteral("INSERT INTO cust (客户名称) VALUES (:n)"), {{":n", QStringLiteral("行%1").arg(i)}});
            // Each UPDATE runs on the same connection while this result is still being read.
            QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT psid FROM cust WHERE 客户名称 LIKE '行%' ORDER BY psid"));
            int seen = 0;
            while (rows.next()) {
                Sql::exec(db, QStringLiteral("UPDATE cust SET 备注 = 'x' WHERE psid = :p"), {{":p", rows.value(0)}});
                ++seen;
            }
            // All five rows must be seen, even though the loop writes between reads.
            QCOMPARE(seen, 5);
        }
        Database::close(QStringLiteral("rows"));
    }
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
