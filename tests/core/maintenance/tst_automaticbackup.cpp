/*
 * Drives AutomaticBackup::run through a good backup, a failed one and then a good one again,
 * checking after each what failureNotice reports for the program folder and what Backup::last
 * records. A failed run returns false and leaves the recorded last backup at the earlier time. It
 * also keeps a one-line notice with the failed run's time and, when a folder was given, that
 * folder. The notice reads the same on a later call and is empty again once a backup succeeds.
 */
#include "core/maintenance/AutomaticBackup.h"
#include "core/maintenance/Backup.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QtTest>

// The backup on close never stops the close: its failure is kept for the next start, and a later
// good backup clears it.
class TestAutomaticBackup : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one way the target is unusable: the folder removed, a plain file in its place,
    // or no folder passed at all.
    void failureIsKeptUntilABackupWorks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("day folder gone") << "gone";
        QTest::newRow("day folder is a file") << "file";
        QTest::newRow("no day folder fixed") << "none";
    }

    void failureIsKeptUntilABackupWorks()
    {
        QFETCH(QString, kind);
        TempDatabase temp;
        const QString program = temp.folder();
        const QString day = Backup::ensureDayFolder(program, QDate(2026, 4, 2));
        QVERIFY(AutomaticBackup::run(temp.db(), program, day, QDateTime(QDate(2026, 4, 2), QTime(17, 0))));
        QCOMPARE(AutomaticBackup::failureNotice(program), QString());
        // An empty result from checkRestorable means it found no reason to refuse the copied file.
        if (TempDatabase::onServer()) // the server's dump; checking a copy for restoring is the file's own
            QCOMPARE(QDir(day).entryList({QStringLiteral("*.dump")}, QDir::Files).size(), 1);
        else
            QCOMPARE(Backup::checkRestorable(QDir(day).filePath(QStringLiteral("trfp.mdb"))), QString());
        QCOMPARE(Backup::last(temp.db()).time, QStringLiteral("2026-04-02 17:00:00"));

        QString target = day;
        if (kind == QLatin1String("gone")) {
            QVERIFY(QDir(day).removeRecursively());
        } else if (kind == QLatin1String("file")) {
            QVERIFY(QDir(day).removeRecursively());
            // Opening for writing creates an empty file at the folder's own path, so the backup
            // has nowhere to put its copy.
            QFile blocker(day);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            // An empty target gives the notice no folder to name, so the folder check after the
            // failed run is skipped for this row.
            target.clear();
        }
        QVERIFY(!AutomaticBackup::run(temp.db(), program, target, QDateTime(QDate(2026, 4, 3), QTime(18, 30))));
        const QString notice = AutomaticBackup::failureNotice(program);
        QVERIFY2(notice.contains(QStringLiteral("自动备份没有完成")), qPrintable(notice));
        QVERIFY(notice.contains(QStringLiteral("2026-04-03 18:30:00")));
        QVERIFY2(!notice.contains(u'\n'), qPrintable(notice));
        if (!target.isEmpty())
            QVERIFY2(notice.contains(QDir::toNativeSeparators(target)), qPrintable(notice));
        // The failed run must not move the recorded last backup forward.
        QCOMPARE(Backup::last(temp.db()).time, QStringLiteral("2026-04-02 17:00:00"));
        // Still there at the start after that, until a backup works again.
        QCOMPARE(AutomaticBackup::failureNotice(program), notice);

        const QString good = Backup::ensureDayFolder(program, QDate(2026, 4, 4));
        QVERIFY(AutomaticBackup::run(temp.db(), program, good, QDateTime(QDate(2026, 4, 4), QTime(9, 0))));
        QCOMPARE(AutomaticBackup::failureNotice(program), QString());
    }
};

QTEST_GUILESS_MAIN(TestAutomaticBackup)
#include "tst_automaticbackup.moc"
