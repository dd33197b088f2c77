#include "core/app/SingleInstance.h"

#include <QProcess>
#include <QtTest>

// One running copy per computer, tried with the real program in two processes.
class TestSingleCopy : public QObject
{
    Q_OBJECT

private:
    QString program() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/qinghe"); }

    QStringList arguments(const QString &dataFolder) const
    {
        return {QStringLiteral("--dir"), dataFolder, QStringLiteral("--instance-lock-dir"), m_lockDir.path(),
                QStringLiteral("--unattended")};
    }

    static void stop(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }

private slots:
    void secondStartEndsFirstUntouched()
    {
        QVERIFY(QFileInfo::exists(program()));
        QTemporaryDir firstData, secondData;
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        first.start(program(), arguments(firstData.path()));
        QVERIFY(first.waitForStarted());
        // The first copy is up once its database exists (it then waits at the log-in window).
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(firstData.filePath(QStringLiteral("trfp.mdb"))), 20000);

        QProcess second;
        second.start(program(), arguments(secondData.path()));
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(second.readAllStandardError()).contains(SingleInstance::alreadyRunningMessage()));
        QVERIFY(!QFileInfo::exists(secondData.filePath(QStringLiteral("trfp.mdb")))); // ended before opening anything
        QCOMPARE(first.state(), QProcess::Running);

        // A copy that died leaves no hold: the next start takes the lock over.
        stop(first);
        QProcess third;
        third.start(program(), arguments(secondData.path()));
        QVERIFY(third.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(secondData.filePath(QStringLiteral("trfp.mdb"))), 20000);
        QCOMPARE(third.state(), QProcess::Running);
        stop(third);
    }

    void lockIsExclusiveWhileHeld()
    {
        SingleInstance one(m_lockDir.path());
        QVERIFY(one.acquire());
        SingleInstance two(m_lockDir.path());
        QVERIFY(!two.acquire());
    }

private:
    QTemporaryDir m_lockDir;
};

QTEST_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
