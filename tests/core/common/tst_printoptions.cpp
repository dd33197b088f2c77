#include "core/common/PrintOptions.h"
#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The report-format window's two options land on the settings row every reader reads, and only there.
class TestPrintOptions : public QObject
{
    Q_OBJECT

private slots:
    void writtenToTheRowThatIsRead()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // A second row whose 中文简称 sorts first is the settings row; the old one stays as it was.
        Sql::exec(db, QStringLiteral("INSERT INTO 销货单位 (中文简称, 直接打印, 默认格式) VALUES ('A号', 0, '旧格式')"));
        const QVariant settingsId = SettingsRow::load(db).id();
        QCOMPARE(SettingsRow::load(db).text(QStringLiteral("中文简称")), QStringLiteral("A号"));

        PrintOptions::setDirectPrint(db, true);
        PrintOptions::setDefaultFormat(db, QStringLiteral("送货单(A4)"));
        const SettingsRow settings = SettingsRow::load(db);
        QCOMPARE(settings.id(), settingsId);
        QVERIFY(settings.flag(QStringLiteral("直接打印")));
        QCOMPARE(settings.text(QStringLiteral("默认格式")), QStringLiteral("送货单(A4)"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM 销货单位 WHERE id <> :id AND "
                                                "(直接打印 <> 0 OR 默认格式 = '送货单(A4)')"),
                             {{":id", settingsId}}).toInt(),
                 0);

        PrintOptions::setDirectPrint(db, false);
        QVERIFY(!SettingsRow::load(db).flag(QStringLiteral("直接打印")));
    }
};

QTEST_GUILESS_MAIN(TestPrintOptions)
#include "tst_printoptions.moc"
