/*
 * Tests ScreenSettings, which reads the setlm row into a map from column to value and writes such
 * a map back, and checks that ScreenCaptions then sees what was saved. load yields every column,
 * with null values when there is no row. save targets the row with the lowest id and creates it if
 * it is missing. It refuses names that are not columns before writing anything, and it makes and
 * writes the row in one transaction.
 */
#include "core/common/CoreError.h"
#include "core/common/ScreenCaptions.h"
#include "core/common/ScreenSettings.h"
#include "core/db/Sql.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The setlm row as 界面设置 reads and writes it.
class TestScreenSettings : public QObject
{
    Q_OBJECT

private:
    // Row count of setlm, used to show that a refused or failed save left no row behind.
    static int rows(const QSqlDatabase &db) { return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM setlm")).toInt(); }

private slots:
    void loadGivesEveryColumn()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("UPDATE setlm SET 送货车牌 = '司机', 散数 = 1"));
        QVariantMap row = ScreenSettings::load(db);
        QCOMPARE(row.value(QStringLiteral("送货车牌")).toString(), QStringLiteral("司机"));
        QCOMPARE(row.value(QStringLiteral("散数")).toInt(), 1);
        // Each line-column flag comes with a companion column of the same name plus s, and load
        // must return both.
        for (const QString &flag : ScreenCaptions::lineColumnFlags()) {
            QVERIFY2(row.contains(flag), qPrintable(flag));
            QVERIFY2(row.contains(flag + u's'), qPrintable(flag));
        }

        // Without a row every column is still there, empty.
        Sql::exec(db, QStringLiteral("DELETE FROM setlm"));
        row = ScreenSettings::load(db);
        QVERIFY(row.contains(QStringLiteral("送货车牌")));
        QVERIFY(row.value(QStringLiteral("送货车牌")).isNull());
        QVERIFY(row.value(QStringLiteral("散数")).isNull());
    }

    // The first row by id is the one every reader takes, so it is the one written.
    void saveWritesTheFirstRow()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QVariant first = Sql::scalar(db, QStringLiteral("SELECT MIN(id) FROM setlm"));
        Sql::exec(db, QStringLiteral("INSERT INTO setlm (送货车牌) VALUES ('旧')"));
        // The inserted '旧' row has a higher id than the first row, so it must stay untouched while
        // the first row takes both values.
        ScreenSettings::save(db, {{QStringLiteral("送货车牌"), QStringLiteral("司机")}, {QStringLiteral("颜色"), 1}});
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 送货车牌 FROM setlm WHERE id = :id"), {{":id", first}}).toString(),
                 QStringLiteral("司机"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM setlm WHERE 送货车牌 = '旧'")).toInt(), 1);
        QCOMPARE(ScreenCaptions::load(db).headerName(QStringLiteral("送货车牌")), QStringLiteral("司机"));
        // 颜色 saved as 1 shows up as that line column being shown, which ties save to what
        // ScreenCaptions reads.
        QVERIFY(ScreenCaptions::load(db).lineColumn(QStringLiteral("颜色"))->shown);
    }

    void saveMakesTheRowWhenThereIsNone()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM setlm"));
        ScreenSettings::save(db, {{QStringLiteral("名称s"), QStringLiteral("品名")}});
        // The second save finds the row the first one made, so it updates that row instead of
        // inserting again.
        ScreenSettings::save(db, {{QStringLiteral("名称s"), QStringLiteral("货品")}});
        QCOMPARE(rows(db), 1);
        QCOMPARE(ScreenSettings::load(db).value(QStringLiteral("名称s")).toString(), QStringLiteral("货品"));
    }

    void unknownNameRefusedBeforeAnyWrite()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM setlm"));
        // The second key carries SQL inside a column name. The whole save is refused even though
        // the first key is valid, and because setlm was emptied, a count of zero shows nothing was
        // inserted.
        QVERIFY_THROWS_EXCEPTION(CoreError, ScreenSettings::save(db, {{QStringLiteral("名称s"), QStringLiteral("品名")},
                                                                      {QStringLiteral("名称s = '品名', 颜色"), 1}}));
        QCOMPARE(rows(db), 0);
    }

    // The row is made and written in one transaction: a failing write leaves no half-made row.
    void failedWriteLeavesNoRow()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM setlm"));
        // Updates of setlm are made to fail, so save can only throw after it has already inserted
        // the missing row.
        RefusedWrite::add(db, QStringLiteral("disk_full"), QStringLiteral("setlm"), QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(CoreError, ScreenSettings::save(db, {{QStringLiteral("名称s"), QStringLiteral("品名")}}));
        QCOMPARE(rows(db), 0);
    }
};

QTEST_GUILESS_MAIN(TestScreenSettings)
#include "tst_screensettings.moc"
