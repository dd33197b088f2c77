#include "core/app/AppContext.h"
#include "core/app/Desk.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "support/TempDatabase.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The context tells every screen of a written settings row, and only of one written.
class TestAppContext : public QObject
{
    Q_OBJECT

private slots:
    void savedSettingsAreAnnounced()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        QString seen;
        connect(&context, &AppContext::settingsChanged, &context,
                [&] { seen = SettingsRow::load(temp.db()).text(QStringLiteral("开单人")); });
        QSignalSpy changed(&context, &AppContext::settingsChanged);
        context.saveSettings({{QStringLiteral("开单人"), QStringLiteral("小李")}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(seen, QStringLiteral("小李")); // written before anybody hears of it

        QVERIFY_THROWS_EXCEPTION(CoreError, context.saveSettings({{QStringLiteral("没有这栏"), 1}}));
        QCOMPARE(changed.size(), 1);
    }

    // Notes written go to the file's write-ahead log first; the context copies them into the file in
    // an idle moment, so that no posting has to.
    void writtenNotesReachTheFileWhileIdle()
    {
        if (TempDatabase::onServer())
            QSKIP("a server keeps its own log");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QString file = Database::filePath(temp.folder());
        Database::copyLogIntoFile(db);
        const qint64 before = QFileInfo(file).size();
        {
            TransactionGuard guard(db);
            Sql::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                         "INSERT INTO shd (送货单号, 客户名称, 备注) SELECT 'T' || i, '甲', hex(randomblob(40)) FROM n"));
            // Inside a transaction the copy is refused, quietly.
            Database::copyLogIntoFile(db);
            guard.commit();
        }
        QCOMPARE(QFileInfo(file).size(), before);

        AppContext context(db, temp.folder());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > before, AppContext::logCopyInterval * 3);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 客户名称 = '甲'")).toInt(), 3000);
    }

    // A copy's desk key is made once and read back after a restart; another folder has its own.
    void deskKeyStaysWithItsFolder()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        const QString key = Desk::keyIn(first.path());
        QVERIFY(!key.isEmpty());
        QCOMPARE(Desk::keyIn(first.path()), key);
        QVERIFY(QFile::exists(QDir(first.path()).filePath(Desk::fileName)));
        QVERIFY(Desk::keyIn(second.path()) != key);
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
