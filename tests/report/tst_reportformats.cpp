/*
 * Exercises the stored report formats in the bbmc table through a temporary database.
 * ReportFormats adds, lists, edits, copies and removes rows, and ReportDocument::fromBbmc looks a
 * format up by name and parses its template. Each test builds its own TempDatabase, so rows from
 * one test never reach another. Templates come from the deliveryNote fixture with a distinct title
 * in the first item of the first band, so titleOf can tell which row a lookup returned.
 */
#include "ReportFixtures.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace ReportFixtures;

class TestReportFormats : public QObject
{
    Q_OBJECT

private:
    // Serialises the delivery-note fixture with its first band's first item retitled, giving each
    // stored row a template that titleOf can recognise.
    static QByteArray noteTitled(const QString &title)
    {
        ReportTemplate t = deliveryNote();
        t.bands[0].items[0].text = title;
        return TemplateXml::write(t);
    }

    static QString titleOf(const ReportDocument &doc)
    {
        // Reads back the text noteTitled sets; the indexing needs the template to keep at least
        // one band holding at least one item.
        return doc.reportTemplate().bands[0].items[0].text;
    }

private slots:
    void lookupTakesTheFirstRowInListOrder()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Clears the rows a fresh database already holds, so the counts below see only the three
        // rows added here.
        Sql::exec(db, QStringLiteral("DELETE FROM bbmc"));
        ReportFormats::add(db, QStringLiteral("甲"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("旧")));
        // Same name and kind as the row before it, but added later; the lookup must return this
        // one.
        ReportFormats::add(db, QStringLiteral("甲"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("新")));
        ReportFormats::add(db, QStringLiteral("乙"), QStringLiteral("其它"), noteTitled(QStringLiteral("乙")));

        // The list is newest first and a lookup finds the first row of the list.
        const QList<ReportFormats::Row> all = ReportFormats::list(db);
        QCOMPARE(all.size(), 3);
        // 乙 was added last, so newest-first ordering puts it ahead of both 甲 rows.
        QCOMPARE(all.first().name, QStringLiteral("乙"));
        // Filtering by kind leaves only the two 甲 rows, because the 乙 row has kind 其它.
        QCOMPARE(ReportFormats::list(db, ReportFormats::deliveryNoteKind).size(), 2);
        const std::optional<ReportDocument> doc = ReportDocument::fromBbmc(db, QStringLiteral("甲"));
        QVERIFY(doc.has_value());
        QCOMPARE(titleOf(*doc), QStringLiteral("新"));
        // A name with no row gives an empty optional rather than an error.
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("丙")).has_value());
    }

    void emptyTemplateGivesNothingEvenWithAnOlderFilledRow()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("格式A"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("有")));
        // The newer row stores an empty template; its id is kept so the test can set its column to
        // NULL and later remove it.
        const qint64 newer = ReportFormats::add(db, QStringLiteral("格式A"), ReportFormats::deliveryNoteKind, QByteArray());
        // The newest row wins even though it is empty, and an empty template yields no document
        // instead of falling back to the older filled row.
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("格式A")).has_value());
        // A NULL bc column must behave like an empty one.
        Sql::exec(db, QStringLiteral("UPDATE bbmc SET bc = NULL WHERE 编号 = :id"), {{":id", newer}});
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("格式A")).has_value());
        ReportFormats::remove(db, newer);
        // With the empty row gone the older row is first again, so its title comes back.
        QCOMPARE(titleOf(*ReportDocument::fromBbmc(db, QStringLiteral("格式A"))), QStringLiteral("有"));
    }

    void caseInsensitiveLookupForOrders()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("Order-A"), QString(), noteTitled(QStringLiteral("A")));
        // By default the name must match exactly, case included.
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("order-a")).has_value());
        QVERIFY(ReportDocument::fromBbmc(db, QStringLiteral("order-a"), Qt::CaseInsensitive).has_value());
    }

    void unreadableStoredTemplateIsAClearError()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("坏格式"), ReportFormats::deliveryNoteKind, QByteArray("object frxReport1"));
        // Bytes that are not in the report XML format throw CoreError rather than giving an empty
        // optional.
        QVERIFY_THROWS_EXCEPTION(CoreError, ReportDocument::fromBbmc(db, QStringLiteral("坏格式")));
    }

    void editedTemplateIsFoundAgain()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const qint64 id = ReportFormats::add(db, QStringLiteral("改"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("一")));
        // Replaces the stored template of the existing row, and the name lookup must see the new
        // content.
        ReportFormats::setTemplate(db, id, noteTitled(QStringLiteral("二")));
        QCOMPARE(titleOf(*ReportDocument::fromBbmc(db, QStringLiteral("改"))), QStringLiteral("二"));
    }

    // "复制为新格式" keeps the kind, so a copy of a statement format is no delivery-note format.
    void copyKeepsKindAndTemplate()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const qint64 statement = ReportFormats::add(db, QStringLiteral("对账"), QStringLiteral("客户对账单"),
                                                    noteTitled(QStringLiteral("对账单")));
        const qint64 copied = ReportFormats::copy(db, statement, QStringLiteral("对账二"));
        // The copy is a new row with its own id.
        QVERIFY(copied != statement);
        const std::optional<ReportFormats::Row> row = ReportFormats::find(db, QStringLiteral("对账二"));
        QVERIFY(row.has_value());
        QCOMPARE(row->id, copied);
        QCOMPARE(row->kind, QStringLiteral("客户对账单"));
        // The stored template bytes are copied unchanged.
        QCOMPARE(ReportFormats::templateOf(db, copied), ReportFormats::templateOf(db, statement));

        // A format deleted meanwhile is not copied as an empty one.
        ReportFormats::remove(db, statement);
        const int before = ReportFormats::list(db).size();
        // Copying an id that no longer exists throws, and the count check shows that no row was
        // added.
        QVERIFY_THROWS_EXCEPTION(CoreError, ReportFormats::copy(db, statement, QStringLiteral("对账三")));
        QCOMPARE(ReportFormats::list(db).size(), before);
    }
};

QTEST_MAIN(TestReportFormats)
#include "tst_reportformats.moc"
