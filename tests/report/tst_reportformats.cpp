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
    static QByteArray noteTitled(const QString &title)
    {
        ReportTemplate t = deliveryNote();
        t.bands[0].items[0].text = title;
        return TemplateXml::write(t);
    }

    static QString titleOf(const ReportDocument &doc)
    {
        return doc.reportTemplate().bands[0].items[0].text;
    }

private slots:
    void lookupTakesTheFirstRowInListOrder()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("DELETE FROM bbmc"));
        ReportFormats::add(db, QStringLiteral("甲"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("旧")));
        ReportFormats::add(db, QStringLiteral("甲"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("新")));
        ReportFormats::add(db, QStringLiteral("乙"), QStringLiteral("其它"), noteTitled(QStringLiteral("乙")));

        // The list is newest first and a lookup finds the first row of the list.
        const QList<ReportFormats::Row> all = ReportFormats::list(db);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.first().name, QStringLiteral("乙"));
        QCOMPARE(ReportFormats::list(db, ReportFormats::deliveryNoteKind).size(), 2);
        const std::optional<ReportDocument> doc = ReportDocument::fromBbmc(db, QStringLiteral("甲"));
        QVERIFY(doc.has_value());
        QCOMPARE(titleOf(*doc), QStringLiteral("新"));
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("丙")).has_value());
    }

    void emptyTemplateGivesNothingEvenWithAnOlderFilledRow()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("格式A"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("有")));
        const qint64 newer = ReportFormats::add(db, QStringLiteral("格式A"), ReportFormats::deliveryNoteKind, QByteArray());
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("格式A")).has_value());
        Sql::exec(db, QStringLiteral("UPDATE bbmc SET bc = NULL WHERE 编号 = :id"), {{":id", newer}});
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("格式A")).has_value());
        ReportFormats::remove(db, newer);
        QCOMPARE(titleOf(*ReportDocument::fromBbmc(db, QStringLiteral("格式A"))), QStringLiteral("有"));
    }

    void caseInsensitiveLookupForOrders()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("Order-A"), QString(), noteTitled(QStringLiteral("A")));
        QVERIFY(!ReportDocument::fromBbmc(db, QStringLiteral("order-a")).has_value());
        QVERIFY(ReportDocument::fromBbmc(db, QStringLiteral("order-a"), Qt::CaseInsensitive).has_value());
    }

    void unreadableStoredTemplateIsAClearError()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        ReportFormats::add(db, QStringLiteral("坏格式"), ReportFormats::deliveryNoteKind, QByteArray("object frxReport1"));
        QVERIFY_THROWS_EXCEPTION(CoreError, ReportDocument::fromBbmc(db, QStringLiteral("坏格式")));
    }

    void editedTemplateIsFoundAgain()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const qint64 id = ReportFormats::add(db, QStringLiteral("改"), ReportFormats::deliveryNoteKind, noteTitled(QStringLiteral("一")));
        ReportFormats::setTemplate(db, id, noteTitled(QStringLiteral("二")));
        QCOMPARE(titleOf(*ReportDocument::fromBbmc(db, QStringLiteral("改"))), QStringLiteral("二"));
    }
};

QTEST_MAIN(TestReportFormats)
#include "tst_reportformats.moc"
