/*
 * Exercises Backup on SQLite files: copying while a second connection writes, failed backups, a
 * stale log beside the target, refused restores, and a restore undone by restoring the file it
 * kept. Every test but the day-folder one skips itself on a server. Files are read back through
 * notesIn under their own connection name, apart from the live connection. The tests expect the
 * copy to be named trfp.mdb and expect nothing ending in .part to be left beside it.
 */
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/maintenance/Backup.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Backup and restore on real database files: what counts as a backup, and that a refused restore
// leaves the live data as it was.
class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Counts the rows of shd through the given connection.
    static int notes(const QSqlDatabase &db) { return NoteFixture::count(db, QStringLiteral("SELECT COUNT(*) FROM shd")); }

    // One transaction around all inserts lets hundreds of notes commit together; each note is
    // numbered prefix plus its index and carries one {P1, 2.0} line.
    static void fillNotes(const QSqlDatabase &db, int count, const QString &prefix)
    {
        Sql::exec(db, QStringLiteral("BEGIN"));
        for (int i = 0; i < count; ++i)
            NoteFixture::note(db, prefix + QString::number(i), QStringLiteral("客户甲"), QStringLiteral("已打印"),
                              {{QStringLiteral("P1"), 2.0}});
        Sql::exec(db, QStringLiteral("COMMIT"));
    }

    // Returns -1 when the file cannot be opened. The inner block destroys the QSqlDatabase handle
    // before removeDatabase, which Qt needs to drop the connection without a still-in-use warning.
    static int notesIn(const QString &file)
    {
        const QString name = QStringLiteral("peek");
        int result = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (db.open())
                result = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt();
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

    static QString check(const QString &file) { return Backup::checkRestorable(file); }

private slots:
    void backupWhileAnotherConnectionWrites()
    {
        if (TempDatabase::onServer())
            QSKIP("copying and restoring the database file is the file's own; a server is backed up by pg_dump");
        TempDatabase temp;
        fillNotes(temp.db(), 300, QStringLiteral("A"));
        // A second connection keeps posting between the copy's steps.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(temp.db().databaseName());
        QVERIFY(writer.open());
        int written = 0;
        Backup::Options options;
        // Two pages per step makes the copy take many steps. The progress callback writes a note
        // on each call, so writes land between the copy's steps.
        options.pagesPerStep = 2;
        qint64 lastDone = -1, lastTotal = 0;
        options.progress = [&](qint64 done, qint64 total) {
            NoteFixture::note(writer, QStringLiteral("W%1").arg(written++), QStringLiteral("客户乙"), QStringLiteral("未打印"));
            // Progress may never go backwards, even though the source grows between steps.
            QVERIFY(done >= lastDone);
            lastDone = done;
            lastTotal = total;
        };
        QTemporaryDir target;
        const QString file = Backup::backupTo(temp.db(), target.path(), options);
        // More than three callbacks show that writes really happened mid-copy, and the last call
        // must report done equal to total.
        QVERIFY(written > 3);
        QCOMPARE(lastDone, lastTotal);
        QCOMPARE(check(file), QString());
        // The copy holds the notes of one moment: all 300 from before, and only whole later notes.
        const int copied = notesIn(file);
        // The upper bound allows every note written during the copy. A count outside 300 to 300
        // plus written would mean the copy mixed moments.
        QVERIFY2(copied >= 300 && copied <= 300 + written, qPrintable(QString::number(copied)));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
        // Nothing of the temporary copy is left beside the backup.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("trfp.mdb")});
        const Backup::LastBackup last = Backup::last(temp.db());
        // Backup::last keeps the folder in native separators after cleanPath, so the expected
        // value is built the same way.
        QCOMPARE(last.folder, QDir::toNativeSeparators(QDir::cleanPath(target.path())));
        QVERIFY(!Backup::lastBackupText(last).isEmpty());
        writer.close();
        // The handle is released before removeDatabase for the same reason as in notesIn.
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }


    void failedBackupReportsAndChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("copy cannot be written") << "blocked";
    }

    void failedBackupReportsAndChangesNothing()
    {
        if (TempDatabase::onServer())
            QSKIP("copying and restoring the database file is the file's own; a server is backed up by pg_dump");
        QFETCH(QString, kind);
        TempDatabase temp;
        fillNotes(temp.db(), 5, QStringLiteral("A"));
        QTemporaryDir target;
        Backup::Options first;
        // A fixed time lets the test check afterwards that the failed attempt did not replace the
        // recorded last backup.
        first.now = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
        const QString earlier = Backup::backupTo(temp.db(), target.path(), first);
        // The earlier backup's bytes, compared at the end to show that the failed run did not
        // overwrite them.
        const QByteArray earlierBytes = [&] { QFile f(earlier); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // Five more notes make the live data differ from the earlier copy, so any partial
        // overwrite would change those bytes.
        fillNotes(temp.db(), 5, QStringLiteral("B"));

        QString folder = target.path();
        // Each branch makes the target unusable in a different way: a folder that does not exist,
        // a folder without write permission, or a directory sitting at the temporary copy's path.
        if (kind == QLatin1String("missing")) {
            folder = target.filePath(QStringLiteral("没有这个文件夹"));
        } else if (kind == QLatin1String("readonly")) {
            // Root writes through permission bits; /proc refuses new files even to root.
            if (geteuid() == 0)
                folder = QStringLiteral("/proc");
            else
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            // A folder where the temporary copy must go: the copy cannot be created, as on a full or locked disk.
            QVERIFY(QDir().mkpath(earlier + QStringLiteral(".part")));
        }
        // In the blocked row the target is the same folder as before, so the new copy's temporary
        // path collides with the directory made there.
        try {
            Backup::backupTo(temp.db(), folder);
            QFAIL("a failed backup was reported as done");
        } catch (const CoreError &error) {
            QVERIFY2(error.userMessage().contains(QStringLiteral("备份没有完成")), qPrintable(error.userMessage()));
            // The message must name the folder in native separators, /proc included when running
            // as root.
            QVERIFY(error.userMessage().contains(QDir::toNativeSeparators(folder)));
        }
        // Write permission is given back so QTemporaryDir can delete the folder afterwards. The
        // blocking directory is removed too; in the other rows there is none.
        QFile::setPermissions(target.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(earlier + QStringLiteral(".part")).removeRecursively();
        QFile after(earlier);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), earlierBytes);
        // The recorded time is still the first backup's, so a failed attempt records no backup.
        QCOMPARE(Backup::last(temp.db()).time, QStringLiteral("2026-01-05 09:00:00"));
    }

    // A write-ahead log left beside an earlier backup (a program that had it open crashed) belongs
    // to that file; read with the new backup it would lay old pages over new ones.
    void staleLogBesideTheEarlierBackupIsNotApplied()
    {
        if (TempDatabase::onServer())
            QSKIP("copying and restoring the database file is the file's own; a server is backed up by pg_dump");
        TempDatabase temp;
        fillNotes(temp.db(), 50, QStringLiteral("A"));
        QTemporaryDir target;
        const QString earlier = Backup::backupTo(temp.db(), target.path());
        const QByteArray staleLog = [&] {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(earlier);
            QByteArray log;
            if (other.open()) {
                // With automatic checkpoints off, the delete stays in the -wal file. The log is
                // read before close, because closing the last connection checkpoints it into the
                // main file.
                Sql::exec(other, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
                Sql::exec(other, QStringLiteral("DELETE FROM shd"));
                QFile wal(earlier + QStringLiteral("-wal"));
                if (wal.open(QIODevice::ReadOnly))
                    log = wal.readAll();
            }
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
            return log;
        }();
        // More than 4096 bytes means page content was captured, not only the log's header.
        QVERIFY(staleLog.size() > 4096);
        QFile wal(earlier + QStringLiteral("-wal"));
        // The captured log is written back at the earlier copy's -wal path, which the next
        // backupTo writes beside again.
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write(staleLog);
        wal.close();

        fillNotes(temp.db(), 50, QStringLiteral("B"));
        const QString file = Backup::backupTo(temp.db(), target.path());
        QCOMPARE(check(file), QString());
        // 50 old notes plus 50 new ones give 100. Had the stale delete been applied, shd would
        // have lost rows.
        QCOMPARE(notesIn(file), 100);
    }

    // The rows are plain text, a SQLite file with an unrelated shd table, a cut backup, a backup
    // with one page overwritten, and a path where nothing was written.
    void refusedRestoreLeavesTheLiveDataAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("another program's SQLite file") << "foreign";
        QTest::newRow("truncated backup") << "truncated";
        QTest::newRow("damaged page") << "damaged";
        QTest::newRow("missing file") << "missing";
    }

    void refusedRestoreLeavesTheLiveDataAlone()
    {
        if (TempDatabase::onServer())
            QSKIP("copying and restoring the database file is the file's own; a server is backed up by pg_dump");
        QFETCH(QString, kind);
        TempDatabase temp;
        fillNotes(temp.db(), 200, QStringLiteral("A"));
        QTemporaryDir elsewhere;
        const QString backup = Backup::backupTo(temp.db(), elsewhere.path());
        const QString bad = elsewhere.filePath(QStringLiteral("bad.mdb"));
        if (kind == QLatin1String("text")) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("客户,金额\n甲,100\n");
        } else if (kind == QLatin1String("foreign")) {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(bad);
            QVERIFY(other.open());
            Sql::exec(other, QStringLiteral("CREATE TABLE shd (x INTEGER)"));
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("damaged")) {
            QFile in(backup);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            if (kind == QLatin1String("truncated"))
                bytes.truncate(bytes.size() / 2 / 4096 * 4096);
            else
                for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i)
                    bytes[i] = char(0x5a);
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // The live file's folder is searched at the end for leftover trfp.mdb.* files.
        const QString live = temp.db().databaseName();
        QSqlDatabase db = temp.db();
        try {
            Backup::restoreFrom(db, bad);
            QFAIL("a bad file was restored");
        } catch (const CoreError &error) {
            // The message must tell the user that nothing was restored.
            QVERIFY2(error.userMessage().contains(QStringLiteral("没有恢复")), qPrintable(error.userMessage()));
        }
        QVERIFY(db.isOpen());
        QCOMPARE(notes(db), 200);
        // A refusal must leave no kept copy or temporary file beside the live file.
        QCOMPARE(QDir(QFileInfo(live).path()).entryList({QStringLiteral("trfp.mdb.*")}), QStringList());
    }

    void restoreThenUndo()
    {
        if (TempDatabase::onServer())
            QSKIP("copying and restoring the database file is the file's own; a server is backed up by pg_dump");
        TempDatabase temp;
        QSqlDatabase db = temp.db();
        fillNotes(db, 10, QStringLiteral("A"));
        QTemporaryDir elsewhere;
        const QString backup = Backup::backupTo(db, elsewhere.path());
        NoteFixture::note(db, QStringLiteral("LATE"), QStringLiteral("客户甲"), QStringLiteral("未打印"));
        QCOMPARE(notes(db), 11);

        qint64 lastDone = 0, lastTotal = -1;
        Backup::Options options;
        options.progress = [&](qint64 done, qint64 total) { lastDone = done; lastTotal = total; };
        // The kept file's name carries this time as yyyyMMdd-hhmmss, as the check of its name
        // below shows.
        options.now = QDateTime(QDate(2026, 3, 1), QTime(8, 30, 5));
        // restoreFrom returns the path where the live data as it was before the restore has been
        // kept.
        const QString kept = Backup::restoreFrom(db, backup, options);
        QCOMPARE(lastDone, lastTotal);
        QCOMPARE(QFileInfo(kept).fileName(), QStringLiteral("trfp.mdb.恢复前-20260301-083005"));
        QVERIFY(db.isOpen());
        QCOMPARE(notes(db), 10); // the same connection works on the restored data
        // After the restore, the same connection must report WAL journal mode.
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

        // A wrong restore is undone by restoring the kept file.
        Backup::restoreFrom(db, kept);
        // Restoring the kept file brings back the LATE note, 11 notes in all, so the kept copy is
        // itself a full restorable database.
        QCOMPARE(notes(db), 11);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 送货单号 = 'LATE'")).toInt(), 1);
    }

    void dayFolderAndLastBackupLine()
    {
        QTemporaryDir program;
        const QString folder = Backup::ensureDayFolder(program.path(), QDate(2026, 12, 13));
        QVERIFY(QFileInfo(folder).isDir());
        // The day folder is 数据备份 followed by the date as yyyyMMdd, under the program folder.
        QCOMPARE(folder, program.path() + QStringLiteral("/数据备份/20261213"));
        // An empty LastBackup gives no text; a filled one starts with its time followed by a
        // space.
        QCOMPARE(Backup::lastBackupText({}), QString());
        QVERIFY(Backup::lastBackupText({QStringLiteral("2026-12-13 10:00:00"), QStringLiteral("x")})
                    .startsWith(QStringLiteral("2026-12-13 10:00:00 ")));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
