/*
 * Runs against scratch PostgreSQL databases and skips the whole class when ScratchServerDatabase
 * reports a reason it is unavailable. One test takes a dump, lists it with pg_restore and restores
 * it into a second database to see the notes come back, then repeats the backup through
 * AutomaticBackup. Another checks that restoreFrom throws the fixed refusal and changes neither
 * the tables nor the archive. The last makes pg_dump fail in two ways. It then checks the message,
 * the earlier file left as it was, and the notice AutomaticBackup keeps.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/maintenance/AutomaticBackup.h"
#include "core/maintenance/Backup.h"
#include "support/ScratchServerDatabase.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Backup and restore when the firm's database is on a PostgreSQL server (QINGHE_TEST_PG): the backup
// is pg_dump's archive, counted only once pg_restore reads it; a failed dump leaves the earlier
// backup as it was; a restore is refused without touching anything.
class TestServerBackup : public QObject
{
    Q_OBJECT

private:
    // The note numbers put into each scratch database's shd, in the sorted order that notesIn
    // returns them.
    const QStringList m_notes{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003")};

    // Collects the first column of every row as text, in the order the query returns them.
    static QStringList column(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery query = Sql::exec(db, sql);
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    static QStringList notesIn(const QSqlDatabase &db)
    {
        return column(db, QStringLiteral("SELECT 送货单号 FROM shd ORDER BY 送货单号"));
    }

    // Runs a client program of the test server; its standard output, or a test failure.
    static QString client(const QString &name, const QStringList &arguments)
    {
        // waitForFinished(-1) waits with no time limit. A failure is only logged; on a non-zero
        // exit code the output is dropped and an empty string returned, so the caller's own checks
        // fail.
        QProcess process;
        process.start(ScratchServerDatabase::clientProgram(name), arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            qWarning().noquote() << name << "failed:" << process.errorString() << process.readAllStandardError();
        return process.exitCode() == 0 ? QString::fromLocal8Bit(process.readAllStandardOutput()) : QString();
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives empty bytes, which never match the expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Runs once before the tests; a non-empty reason skips every test of the class.
    void initTestCase()
    {
        const QString why = ScratchServerDatabase::unavailable();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void backupIsADumpTheServerRestores()
    {
        // A name that libpq would read as settings, and a "/" that no file name holds.
        ScratchServerDatabase source(QStringLiteral("source"), QStringLiteral("送货 o'k=1 \\/"));
        source.makeNoteTables(m_notes);
        // The connection's options as the program sets them.
        QSqlDatabase db = source.db();
        db.close();
        // Reopening with these options checks that the dump still works with the connection
        // options set.
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=qinghe"));
        QVERIFY(db.open());
        QTemporaryDir target;
        // An earlier backup of the same database is replaced.
        const QString fileName = QString(source.name()).replace(u'/', u'_').replace(u'\\', u'_') + QStringLiteral(".dump");
        const QString expected = QDir(target.path()).filePath(fileName);
        {
            QFile earlier(expected);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier backup");
        }
        Backup::Options options;
        options.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        QList<QPair<qint64, qint64>> steps;
        options.progress = [&](qint64 done, qint64 total) { steps.append({done, total}); };

        const QString file = Backup::backupTo(source.db(), target.path(), options);
        QCOMPARE(file, expected);
        // The dump reports progress only at its start and end: 0 of 1, then 1 of 1.
        QCOMPARE(steps, (QList<QPair<qint64, qint64>>{{0, 1}, {1, 1}}));
        // Nothing of the temporary file is left beside it.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(expected).fileName()});
        // pg_restore --list reads the archive's contents list; the pattern requires a TABLE DATA
        // entry for shd.
        const QString list = client(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
        QVERIFY2(list.contains(QRegularExpression(QStringLiteral("TABLE DATA \\S+ shd "))), qPrintable(list));
        // Recorded in the one row of bktime, as on a file.
        const Backup::LastBackup last = Backup::last(source.db());
        QCOMPARE(last.time, QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(last.folder, QDir::toNativeSeparators(QDir::cleanPath(target.path())));
        // A single backup leaves bktime with exactly one row.
        QCOMPARE(Sql::scalar(source.db(), QStringLiteral("SELECT COUNT(*) FROM bktime")).toInt(), 1);

        // The archive gives the notes back on another database.
        ScratchServerDatabase copy(QStringLiteral("copy"));
        // --exit-on-error stops at the first failure, and --no-owner leaves ownership out, so the
        // restore into the copy does not depend on the source's roles.
        client(QStringLiteral("pg_restore"), ScratchServerDatabase::clientArguments()
                                                 << QStringLiteral("--exit-on-error") << QStringLiteral("--no-owner")
                                                 << QStringLiteral("--dbname=") + copy.name() << file);
        QCOMPARE(notesIn(copy.db()), m_notes);

        // The backup taken when the program closes goes the same way.
        QTemporaryDir program;
        const QString day = Backup::ensureDayFolder(program.path(), QDate(2026, 3, 4));
        // The automatic run is timed one minute after the manual backup, and its record must
        // replace the manual one's folder.
        QVERIFY(AutomaticBackup::run(source.db(), program.path(), day, options.now.addSecs(60)));
        QVERIFY(QFile::exists(QDir(day).filePath(fileName)));
        QCOMPARE(AutomaticBackup::failureNotice(program.path()), QString());
        QCOMPARE(Backup::last(source.db()).folder, QDir::toNativeSeparators(day));
    }

    void restoreIsRefusedAndChangesNothing()
    {
        ScratchServerDatabase live(QStringLiteral("live"));
        live.makeNoteTables(m_notes);
        QTemporaryDir target;
        const QString file = Backup::backupTo(live.db(), target.path());
        // A row added after the backup makes any restore visible, since that row would vanish.
        Sql::exec(live.db(), QStringLiteral("INSERT INTO shd (送货单号) VALUES ('LATE')"));
        const QStringList notesBefore = notesIn(live.db());
        const QStringList bktimeBefore = column(live.db(), QStringLiteral("SELECT bk_time || '|' || bk_path FROM bktime"));
        const QByteArray archive = contents(file);

        // restoreAllowed already answers false for this server connection before any restore is
        // tried.
        QVERIFY(!Backup::restoreAllowed(live.db()));
        QSqlDatabase db = live.db();
        QString refusal;
        try {
            Backup::restoreFrom(db, file);
        } catch (const CoreError &error) {
            refusal = error.userMessage();
        }
        // The refusal must be exactly the fixed message. An empty string here would mean that
        // nothing was thrown.
        QCOMPARE(refusal, Backup::serverRestoreRefusal);
        QVERIFY(db.isOpen());
        QCOMPARE(notesIn(live.db()), notesBefore);
        QCOMPARE(column(live.db(), QStringLiteral("SELECT bk_time || '|' || bk_path FROM bktime")), bktimeBefore);
        QCOMPARE(contents(file), archive);
        // Only the archive is left in the folder, and nothing temporary beside it.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
    }

    // pg_dump fails either on a database name the server does not have or on a table the login
    // role may not read.
    void failedDumpKeepsTheEarlierBackup_data()
    {
        QTest::addColumn<bool>("databaseMissing");
        QTest::newRow("no such database on the server") << true;
        QTest::newRow("a table the user may not read") << false;
    }

    void failedDumpKeepsTheEarlierBackup()
    {
        QFETCH(bool, databaseMissing);
        ScratchServerDatabase live(QStringLiteral("live"));
        live.makeNoteTables(m_notes);
        // A random suffix keeps the role name unique on a shared server.
        const QString clerk = QStringLiteral("clerk_") + QUuid::createUuid().toString(QUuid::Id128);
        QString database = live.name();
        QString user;
        QString named; // what the reason must name
        if (databaseMissing) {
            database = QStringLiteral("missing_") + QUuid::createUuid().toString(QUuid::Id128);
            // The reason must name the missing database.
            named = database;
        } else {
            live.run(QStringLiteral("CREATE TABLE secret (x INTEGER)"));
            ScratchServerDatabase::onServer(QStringLiteral("CREATE ROLE %1 LOGIN").arg(clerk));
            // The role can read shd and bktime but not secret, so dumping the whole database fails
            // on secret.
            live.run(QStringLiteral("GRANT SELECT, UPDATE ON shd, bktime TO %1").arg(clerk));
            user = clerk;
            named = QStringLiteral("secret");
        }
        const QStringList bktimeBefore = column(live.db(), QStringLiteral("SELECT bk_time || '|' || bk_path FROM bktime"));
        {
            // With a missing database the connection is left unopened, and backupTo must still
            // fail with pg_dump's reason.
            QSqlDatabase db = ScratchServerDatabase::connection(database, QStringLiteral("dumped"), user);
            if (!databaseMissing)
                QVERIFY(db.open());
            QTemporaryDir target;
            const QString earlier = QDir(target.path()).filePath(database + QStringLiteral(".dump"));
            {
                QFile file(earlier);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("earlier backup");
            }
            QString message;
            try {
                Backup::backupTo(db, target.path());
            } catch (const CoreError &error) {
                message = error.userMessage();
            }
            // The message starts with the fixed prefix and pg_dump, names the cause, and says that
            // the earlier file was not changed.
            QVERIFY2(message.startsWith(QStringLiteral("备份没有完成：pg_dump")), qPrintable(message));
            QVERIFY2(message.contains(named), qPrintable(message));
            QVERIFY(message.contains(QStringLiteral("原有的备份文件没有改动")));
            QCOMPARE(contents(earlier), QByteArray("earlier backup"));
            QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(earlier).fileName()});

            // The backup when the program closes keeps the reason for the next start.
            QTemporaryDir program;
            // The automatic run fails the same way and keeps pg_dump's reason where failureNotice
            // reads it.
            QVERIFY(!AutomaticBackup::run(db, program.path(), target.path()));
            QVERIFY2(AutomaticBackup::failureNotice(program.path()).contains(named),
                     qPrintable(AutomaticBackup::failureNotice(program.path())));
            QCOMPARE(contents(earlier), QByteArray("earlier backup"));
        }
        // The connection is removed only after its handle has left scope, which avoids Qt's
        // still-in-use warning.
        QSqlDatabase::removeDatabase(QStringLiteral("dumped"));
        // bktime is as it was, so a failed dump records no backup.
        QCOMPARE(column(live.db(), QStringLiteral("SELECT bk_time || '|' || bk_path FROM bktime")), bktimeBefore);
        // The table, grants and role are dropped so that nothing of this row stays on the server;
        // the role cannot be dropped while it still holds grants.
        if (!databaseMissing) {
            live.run(QStringLiteral("DROP TABLE secret"));
            live.run(QStringLiteral("REVOKE ALL ON shd, bktime FROM %1").arg(clerk));
            ScratchServerDatabase::onServer(QStringLiteral("DROP ROLE %1").arg(clerk));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
