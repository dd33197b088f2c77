/*
 * Tests the barcode label sheet from the shipped label layout. LabelSheet::read checks the typed
 * count against the first cell and fills a Request. LabelSheet::prepare turns a layout path, a
 * product field map and that Request into a document whose render gives the pages.
 * barcodeProblems, ReportOutput::toPdf and BarcodeScan then check what the printed barcodes
 * actually are. The helpers build the product map, recover cell numbers from barcode element
 * names, map every cell to an area on the paper, and rewrite the shipped layout with one
 * symbology. Each test works in its own QTemporaryDir, so no rewritten layout carries over to the
 * next row.
 */
#include "core/common/CoreError.h"
#include "core/db/ShippedFormats.h"
#include "report/LabelSheet.h"
#include "report/output/ReportOutput.h"
#include "report/template/TemplateXml.h"
#include "support/BarcodeScan.h"

#include <QTemporaryDir>
#include <QtTest>

// A page of barcode labels from the shipped label layout: which cells print, what the count box
// accepts, and that the printed barcodes scan.
class TestLabelSheet : public QObject
{
    Q_OBJECT

private:
    static QVariantMap product(const QString &barcode)
    {
        // The keys are the field names the label layout reads; the price 12.5 is why
        // cellsThatPrint counts the text "12.50".
        return {{QStringLiteral("商品编号"), QStringLiteral("P-01")},
                {QStringLiteral("名称"), QStringLiteral("六角螺栓")},
                {QStringLiteral("条码"), barcode},
                {QStringLiteral("售价"), 12.5}};
    }

    // The numbers of the cells whose barcode is on the page.
    static QList<int> printedCells(const QList<RenderedPage> &pages)
    {
        QList<int> cells;
        // Only the first page is read, and cellsThatPrint checks that there is only one. Barcode
        // elements are named "barcode" plus their cell number, so "barcode12" becomes 12 once the
        // prefix length is cut off.
        for (const ReportItem &element : pages.value(0).elements) {
            if (element.kind == ReportItem::Kind::Barcode)
                cells << element.name.mid(int(qstrlen("barcode"))).toInt();
        }
        // The list is sorted so the comparison with the ascending expected range does not depend
        // on the order in which elements were rendered.
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // Where each of the 60 barcodes sits on the paper, with a little room around it.
    static QList<QRectF> barcodeAreas(const QString &layout)
    {
        // A full sheet (60 labels from cell 1) is rendered so every cell has a barcode element and
        // so an area. Cell n goes to index n-1. adjusted(-3, -1, 3, 1) widens a rect by 3 on each
        // side and heightens it by 1 on each side, so a 40×10 barcode at (10, 20) becomes 46×12 at
        // (7, 19).
        const QList<RenderedPage> pages = LabelSheet::prepare(layout, product(QStringLiteral("SP-1")), {60, 1}).render();
        QList<QRectF> areas(LabelSheet::cellCount);
        for (const ReportItem &element : pages.value(0).elements) {
            if (element.kind == ReportItem::Kind::Barcode)
                areas[element.name.mid(int(qstrlen("barcode"))).toInt() - 1] =
                    QRectF(element.x, element.y, element.width, element.height).adjusted(-3, -1, 3, 1);
        }
        return areas;
    }

    // The shipped layout with every barcode in the symbology, as the designer would save it.
    static QString layoutWith(const QString &folder, ReportItem::Symbology symbology)
    {
        // The path is formed before the file exists. If ensureLabelTemplate fails, the empty
        // return makes printedLabelsScan stop at its QVERIFY.
        const QString path = QDir(folder).filePath(LabelSheet::fileName);
        if (!ShippedFormats::ensureLabelTemplate(folder))
            return {};
        ReportTemplate layout = TemplateXml::readFile(path);
        for (ReportBand &band : layout.bands) {
            for (ReportItem &item : band.items) {
                if (item.kind == ReportItem::Kind::Barcode)
                    item.symbology = symbology;
            }
        }
        // The layout is written back over the same file, so a later prepare on this path reads the
        // changed symbology.
        TemplateXml::writeFile(layout, path);
        return path;
    }

private slots:
    void countBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("count"); // -1: refused
        QTest::addColumn<QString>("message");
        // Refusals are matched with contains, so a row only needs a distinctive part of the
        // message, as the last row does with "开始位置".
        QTest::newRow("empty") << "" << 1 << -1 << "请先输入打印条码数量!";
        QTest::newRow("blanks only") << "  " << 1 << -1 << "请先输入打印条码数量!";
        QTest::newRow("letters") << "abc" << 1 << -1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("fraction") << "1.5" << 1 << -1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("negative") << "-1" << 1 << -1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("beyond the sheet") << "61" << 1 << -1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("huge") << "99999999999" << 1 << -1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("zero") << "0" << 1 << 0 << "";
        QTest::newRow("one") << "1" << 1 << 1 << "";
        QTest::newRow("blanks around") << " 7 " << 1 << 7 << "";
        QTest::newRow("full sheet") << "60" << 1 << 60 << "";
        QTest::newRow("rest of a used sheet") << "6" << 55 << 6 << "";
        // Starting at cell 55 leaves cells 55 to 60, which is six cells, so 7 is refused and the
        // message names both numbers.
        QTest::newRow("more than the rest") << "7" << 55 << -1 << "从第 55 个开始，这一页最多还能打印 6 个条码。";
        QTest::newRow("last cell") << "1" << 60 << 1 << "";
        QTest::newRow("first cell out of range") << "1" << 61 << -1 << "开始位置";
    }

    void countBox()
    {
        QFETCH(QString, text);
        QFETCH(int, firstCell);
        QFETCH(int, count);
        QFETCH(QString, message);
        // Both fields are seeded with -5 so a refusal can be shown to leave the request untouched,
        // while an accepted read must overwrite them.
        LabelSheet::Request request{-5, -5};
        // An empty string means the text was accepted.
        const QString refusal = LabelSheet::read(text, firstCell, &request);
        if (count < 0) {
            QVERIFY2(refusal.contains(message), qPrintable(refusal));
            QCOMPARE(request.count, -5);
        } else {
            QCOMPARE(refusal, QString());
            QCOMPARE(request.count, count);
            QCOMPARE(request.firstCell, firstCell);
        }
    }

    void cellsThatPrint_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstCell");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("seven") << 7 << 1;
        QTest::newRow("full sheet") << 60 << 1;
        QTest::newRow("seven from the fifth") << 7 << 5;
        QTest::newRow("the last cell") << 1 << 60;
    }

    void cellsThatPrint()
    {
        QFETCH(int, count);
        QFETCH(int, firstCell);
        QTemporaryDir dir;
        QVERIFY(ShippedFormats::ensureLabelTemplate(dir.path()));
        // ensureLabelTemplate has just written the shipped layout into dir, and prepare reads it
        // from there.
        const ReportDocument document = LabelSheet::prepare(dir.filePath(LabelSheet::fileName), product(QStringLiteral("SP-0042")),
                                                            {count, firstCell});
        const QList<RenderedPage> pages = document.render();
        QCOMPARE(pages.size(), 1);
        QList<int> expected;
        // The expected cells run from firstCell to firstCell + count - 1; 7 from the fifth gives 5
        // to 11.
        for (int cell = firstCell; cell < firstCell + count; ++cell)
            expected << cell;
        QCOMPARE(printedCells(pages), expected);
        // Each printed cell shows its name, price text, price and currency; the others nothing.
        QCOMPARE(pages.first().elements.size(), 5 * count);
        // texts().count counts repeated strings, so the price and the name each appear once per
        // printed cell and never in an empty one.
        QCOMPARE(pages.first().texts().count(QStringLiteral("12.50")), count);
        QCOMPARE(pages.first().texts().count(QStringLiteral("六角螺栓")), count);
    }

    void printedLabelsScan_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<QString>("expected");
        // Symbologies travel through the data table as int and are cast back in the test. Each
        // expected string pairs the symbology name with the value, in the form BarcodeScan reports
        // them.
        const int code128 = int(ReportItem::Symbology::Code128);
        const int ean13 = int(ReportItem::Symbology::Ean13);
        QTest::newRow("Code 128, one label") << code128 << "SP-0042" << 1 << 1 << "CODE-128:SP-0042";
        QTest::newRow("Code 128, seven labels") << code128 << "SP-0042" << 7 << 1 << "CODE-128:SP-0042";
        QTest::newRow("Code 128, full sheet") << code128 << "SP-0042" << 60 << 1 << "CODE-128:SP-0042";
        // 10 labels from cell 51 fill cells 51 to 60, the end of a partly used sheet.
        QTest::newRow("Code 128, rest of a sheet") << code128 << "6901234567892" << 10 << 51 << "CODE-128:6901234567892";
        QTest::newRow("EAN-13, one label") << ean13 << "6901234567892" << 1 << 1 << "EAN-13:6901234567892";
        QTest::newRow("EAN-13, seven labels") << ean13 << "6901234567892" << 7 << 3 << "EAN-13:6901234567892";
        QTest::newRow("EAN-13, full sheet") << ean13 << "6901234567892" << 60 << 1 << "EAN-13:6901234567892";
    }

    void printedLabelsScan()
    {
        QFETCH(int, symbology);
        QFETCH(QString, barcode);
        QFETCH(int, count);
        QFETCH(int, firstCell);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString layout = layoutWith(dir.path(), ReportItem::Symbology(symbology));
        QVERIFY(!layout.isEmpty());
        const QList<RenderedPage> pages = LabelSheet::prepare(layout, product(barcode), {count, firstCell}).render();
        // These barcodes are valid for their symbology, so no problem may be reported before the
        // PDF is written.
        QCOMPARE(LabelSheet::barcodeProblems(pages), QStringList());
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        ReportOutput::toPdf(pages, pdf);
        // Every printed cell scans on its own; the cells before the first and after the last are blank.
        const QStringList read = BarcodeScan::areas(pdf, barcodeAreas(layout));
        QStringList expectedCells;
        for (int cell = 1; cell <= LabelSheet::cellCount; ++cell)
            expectedCells << (cell >= firstCell && cell < firstCell + count ? expected : QString());
        QCOMPARE(read, expectedCells);
    }

    void barcodesThatCannotPrintAreNamed_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no barcode") << int(ReportItem::Symbology::Code128) << "" << "该产品没有条码";
        // The message quotes the barcode that cannot be printed.
        QTest::newRow("letters as EAN-13") << int(ReportItem::Symbology::Ean13) << "SP-0042" << "条码“SP-0042”不能打印成 EAN-13";
        // Only the last digit differs from the EAN-13 value that scans in printedLabelsScan.
        QTest::newRow("wrong check digit") << int(ReportItem::Symbology::Ean13) << "6901234567891" << "不能打印成 EAN-13";
    }

    void barcodesThatCannotPrintAreNamed()
    {
        QFETCH(int, symbology);
        QFETCH(QString, barcode);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString layout = layoutWith(dir.path(), ReportItem::Symbology(symbology));
        // Seven labels are rendered with the same bad barcode, yet only one problem may come back.
        const QStringList problems = LabelSheet::barcodeProblems(LabelSheet::prepare(layout, product(barcode), {7, 1}).render());
        QCOMPARE(problems.size(), 1); // said once, not once per label
        QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
    }

    void unreadableLayoutIsAClearError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(LabelSheet::fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are not a template, so prepare must throw CoreError with a message for the
        // user; returning normally reaches QFAIL.
        file.write("not a layout");
        file.close();
        try {
            LabelSheet::prepare(path, product(QStringLiteral("SP-1")), {1, 1});
            QFAIL("an unreadable layout was used");
        } catch (const CoreError &error) {
            QVERIFY(!error.userMessage().isEmpty());
        }
    }
};

QTEST_MAIN(TestLabelSheet)
#include "tst_labelsheet.moc"
