/*
 * Checks the formats a new TempDatabase is seeded with, and the label template file written by
 * ShippedFormats. For each shipped format it finds the row by name, loads it with
 * ReportDocument::fromBbmc, and checks its named items and its master data set. It then fills the
 * format with SampleData and renders it to confirm that it runs over pages and that the totals add
 * up. Further tests cover the default delivery-note setting and show that ensureLabelTemplate
 * writes sptm.fr3 when it is missing and leaves an existing file alone.
 */
#include "core/common/SettingsRow.h"
#include "core/db/ShippedFormats.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "report/data/SampleData.h"
#include "report/template/NumberFormat.h"
#include "support/TempDatabase.h"

#include <QtTest>

class TestShippedFormats : public QObject
{
    Q_OBJECT

private:
    // Collects the data set names of master data bands in band order; the test expects exactly one
    // per format.
    static QStringList masterDataSets(const ReportTemplate &t)
    {
        QStringList sets;
        for (const ReportBand &band : t.bands) {
            if (band.type == ReportBand::Type::MasterData)
                sets << band.dataSet;
        }
        return sets;
    }

private slots:
    void newDatabaseHoldsTheFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("items");
        // Items every delivery-note variant must contain.
        const QStringList must = {"gsbz", "gsmc", "ywmc", "gsdz", "dhcz", "wz", "yx", "sj", "lxr", "qq", "shrq", "shdno", "dxje"};
        const QStringList optional = {"kdr", "shr", "shdbz", "yy", "mm", "dd", "cz", "shdbc"};
        // Price items; they are left out of the expected list for the 不打单价 variant.
        const QStringList prices = {"memo22", "memo23", "memo29", "xje", "sqje", "bcje", "bcsk", "ljqk"};
        QTest::newRow("二等分") << "送货单(二等分)" << "送货单" << "sdbst" << must + optional + prices;
        QTest::newRow("三等分") << "送货单(三等分)" << "送货单" << "sdbst" << must + optional + prices;
        QTest::newRow("A4") << "送货单(A4)" << "送货单" << "sdbst" << must + optional + prices;
        // The same items without prices; that memo22 is really absent is checked in
        // noPriceFormatHidesTheAmountInWords.
        QTest::newRow("不打单价") << "送货单(不打单价)" << "送货单" << "sdbst" << must + optional;
        // The 销售单 and 入库单 formats are checked for only three items each, with their own line data
        // sets.
        QTest::newRow("销售单") << "销售单" << "销售单" << "xdddbt" << QStringList{"gystel", "gysfax", "gsmc"};
        QTest::newRow("入库单") << "入库单" << "入库单" << "cinddbt" << QStringList{"gystel", "gysfax", "gsmc"};
        const QStringList statement = {"gsmc", "dzdh", "yf", "kfmc", "dh", "cz", "lxr"};
        QTest::newRow("客户对账单") << "客户对账单" << "对账单" << "dzdbdst" << statement;
        QTest::newRow("客户对账单2") << "客户对账单2" << "对账单" << "dzdbdst" << statement;
    }

    void newDatabaseHoldsTheFormats()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, lines);
        QFETCH(QStringList, items);
        TempDatabase temp;
        // A fresh TempDatabase already holds every shipped format, without any setup in the test.
        const std::optional<ReportFormats::Row> row = ReportFormats::find(temp.db(), name);
        QVERIFY(row.has_value());
        QCOMPARE(row->kind, kind);
        std::optional<ReportDocument> doc = ReportDocument::fromBbmc(temp.db(), name);
        QVERIFY(doc.has_value());
        for (const QString &item : items)
            QVERIFY2(doc->hasItem(item), qPrintable(item));
        // The format must have exactly one master data band, and it must read the expected line
        // set.
        QCOMPARE(masterDataSets(doc->reportTemplate()), QStringList{lines});

        // With sample data every format runs over pages and its totals add up the lines.
        const auto sets = SampleData::forTemplate(doc->reportTemplate(), 60);
        for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
            doc->setDataSet(it.key(), it.value());
        const QList<RenderedPage> pages = doc->render();
        // Sixty lines must not fit on one page in any shipped format.
        QVERIFY(pages.size() >= 2);
        const QStringList lastPage = pages.last().texts();
        const DataSet &lineSet = doc->dataSets().value(lines);
        QCOMPARE(lineSet.rowCount(), 60);
        // The quantity total appears as plain number text on the last page, so the summary must
        // sum all 60 lines across the pages.
        QVERIFY(lastPage.contains(NumberFormat::plain(lineSet.sum(QStringLiteral("数量")))));
        // The no-price format prints no amount total, so only the other formats are checked with
        // the %2.2n money format.
        if (name != QStringLiteral("送货单(不打单价)"))
            QVERIFY(lastPage.contains(NumberFormat::apply(lineSet.sum(QStringLiteral("金额")), QStringLiteral("%2.2n"))));
    }

    void noPriceFormatHidesTheAmountInWords()
    {
        TempDatabase temp;
        std::optional<ReportDocument> doc = ReportDocument::fromBbmc(temp.db(), QStringLiteral("送货单(不打单价)"));
        // dxje is kept in the template but set invisible, while memo22 is left out of the template
        // altogether.
        QVERIFY(!doc->item(QStringLiteral("dxje"))->visible);
        QVERIFY(!doc->hasItem(QStringLiteral("memo22")));
    }

    void deliveryNotesAreListedWithTheUsualFormatFirstAndIsTheDefault()
    {
        TempDatabase temp;
        const QList<ReportFormats::Row> notes = ReportFormats::list(temp.db(), ReportFormats::deliveryNoteKind);
        // Exactly four formats carry the delivery-note kind, matching the four delivery-note rows
        // in the data table above.
        QCOMPARE(notes.size(), 4);
        QCOMPARE(notes.first().name, QStringLiteral("送货单(二等分)"));
        // The 默认格式 setting names the same format that lists first.
        QCOMPARE(SettingsRow::load(temp.db()).text(QStringLiteral("默认格式")), QStringLiteral("送货单(二等分)"));
    }

    void labelPageIsWrittenWhenMissingAndKeptWhenPresent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sptm.fr3"));
        // The directory has no sptm.fr3 yet, so this call writes it.
        QVERIFY(ShippedFormats::ensureLabelTemplate(dir.path()));
        ReportDocument labels = ReportDocument::fromFile(path);
        // Sixty label cells, each with five items named by a prefix and the cell number, from
        // barcode1 to mc60.
        for (int n = 1; n <= 60; ++n) {
            for (const char *prefix : {"barcode", "sj", "je", "y", "mc"})
                QVERIFY(labels.hasItem(QString::fromLatin1(prefix) + QString::number(n)));
        }
        // There is no 61st cell.
        QVERIFY(!labels.hasItem(QStringLiteral("mc61")));
        QCOMPARE(labels.item(QStringLiteral("barcode7"))->kind, ReportItem::Kind::Barcode);

        // One label: cell 1 prints, cells 2 to 60 are hidden.
        labels.setDataSet(QStringLiteral("tmbdst"), QList<QVariantMap>{{{QStringLiteral("名称"), QStringLiteral("螺栓")},
                                                                        {QStringLiteral("条码"), QStringLiteral("6901234567892")},
                                                                        {QStringLiteral("售价"), 12.5}}});
        // Hiding every cell but the first leaves only one label's items to print.
        for (int n = 2; n <= 60; ++n) {
            for (const char *prefix : {"barcode", "sj", "je", "y", "mc"})
                labels.setVisible(QString::fromLatin1(prefix) + QString::number(n), false);
        }
        const QList<RenderedPage> pages = labels.render();
        QCOMPARE(pages.size(), 1);
        // Five rendered elements are cell 1's five items; hidden items leave nothing on the page.
        QCOMPARE(pages.first().elements.size(), 5);
        // The 售价 value 12.5 prints with two decimals.
        QVERIFY(pages.first().texts().contains(QStringLiteral("12.50")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Overwrites the file with other content; the second call must still return true and leave
        // that content untouched.
        file.write("mine");
        file.close();
        QVERIFY(ShippedFormats::ensureLabelTemplate(dir.path()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }
};

QTEST_MAIN(TestShippedFormats)
#include "tst_shippedformats.moc"
