#include "core/app/AppContext.h"
#include "core/app/Desk.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "support/TempDatabase.h"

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
