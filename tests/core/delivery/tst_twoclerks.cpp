#include "PostingScenario.h"

#include "support/TempDatabase.h"

#include <QProcess>
#include <QtTest>

// Two clerks posting at once against one database, for the same customers and products: every note
// gets a number of its own, and stock, order and receipt quantities and balances tell one story.
class TestTwoClerks : public QObject
{
    Q_OBJECT

private slots:
    void postingAtOnce()
    {
        const QString poster = QCoreApplication::applicationDirPath() + QStringLiteral("/clerk_poster");
        QVERIFY2(QFile::exists(poster), "the clerk_poster helper must be built beside the test");
        TempDatabase temp;
        PostingScenario::seed(temp.db());
        constexpr int notesEach = 200;
        QProcess first;
        QProcess second;
        first.start(poster, {temp.address(), QStringLiteral("1"), QString::number(notesEach)});
        second.start(poster, {temp.address(), QStringLiteral("2"), QString::number(notesEach)});
        for (QProcess *clerk : {&first, &second}) {
            QVERIFY(clerk->waitForFinished(300000));
            QVERIFY2(clerk->exitStatus() == QProcess::NormalExit && clerk->exitCode() == 0,
                     clerk->readAllStandardError().constData());
            qInfo("%s", clerk->readAllStandardOutput().trimmed().constData());
        }
        const QSqlDatabase db = temp.db();
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(DISTINCT 送货单号) FROM shd")).toInt(), 2 * notesEach);
        const QString problem = PostingScenario::contradiction(db);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestTwoClerks)
#include "tst_twoclerks.moc"
