#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The firm's settings row: the first row of 销货单位 in the order of 中文简称, read and written as one.
class TestSettingsRow : public QObject
{
    Q_OBJECT

private:
    static int rows(const QSqlDatabase &db) { return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM 销货单位")).toInt(); }

private slots:
    // The row written is the row every reader reads, also when there are several.
    void saveWritesTheRowLoadReads()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文简称 = 'B'"));
        Sql::exec(db, QStringLiteral("INSERT INTO 销货单位 (中文简称, 开单人) VALUES ('A', '原来')"));
        const QVariant first = SettingsRow::load(db).id();
        QCOMPARE(SettingsRow::load(db).text(QStringLiteral("开单人")), QStringLiteral("原来"));

        SettingsRow::save(db, {{QStringLiteral("开单人"), QStringLiteral("小李")}, {QStringLiteral("是否生成单号"), 1}});
        const SettingsRow row = SettingsRow::load(db);
        QCOMPARE(row.id(), first);
        QCOMPARE(row.text(QStringLiteral("开单人")), QStringLiteral("小李"));
        QVERIFY(row.flag(QStringLiteral("是否生成单号")));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM 销货单位 WHERE 开单人 = '小李'")).toInt(), 1);
        QCOMPARE(rows(db), 2);
    }

    void saveMakesTheRowWhenThereIsNone()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM 销货单位"));
        QVERIFY(!SettingsRow::load(db).isValid());
        SettingsRow::save(db, {{QStringLiteral("中文名称"), QStringLiteral("青禾商贸")}});
        QCOMPARE(rows(db), 1);
        QCOMPARE(SettingsRow::load(db).text(QStringLiteral("中文名称")), QStringLiteral("青禾商贸"));
    }

    // Names reach the SQL only when they are columns of the table; values are always bound.
    void unknownNamesRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such column") << "公司名字";
        QTest::newRow("SQL in the name") << "开单人 = 'x', 中文名称";
        QTest::newRow("the key") << "id";
    }
    void unknownNamesRefusedBeforeAnyWrite()
    {
        QFETCH(QString, name);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QVariant id = SettingsRow::load(db).id();
        QVERIFY_THROWS_EXCEPTION(CoreError, SettingsRow::save(db, {{QStringLiteral("开单人"), QStringLiteral("小李")}, {name, 99}}));
        QVERIFY(SettingsRow::load(db).text(QStringLiteral("开单人")) != QStringLiteral("小李"));
        QCOMPARE(SettingsRow::load(db).id(), id);
        QCOMPARE(rows(db), 1);
    }

    // A write that fails after the row was made leaves the table as it was: no empty row behind.
    void failedWriteLeavesNothing()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM 销货单位"));
        RefusedWrite::add(db, QStringLiteral("disk_full"), QStringLiteral("销货单位"), QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(CoreError, SettingsRow::save(db, {{QStringLiteral("中文名称"), QStringLiteral("青禾商贸")}}));
        QCOMPARE(rows(db), 0);
    }
};

QTEST_GUILESS_MAIN(TestSettingsRow)
#include "tst_settingsrow.moc"
