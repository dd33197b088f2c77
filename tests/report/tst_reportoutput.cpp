/*
 * Renders delivery notes to PDF and checks the result with external tools: pdftotext and pdfinfo
 * for text and page size, and pdftoppm followed by zbarimg for the barcodes drawn on the page. The
 * run helper is the only link to those tools, so a missing or hung program shows up as a failed
 * comparison. BarcodePainter::check is tested directly for data a symbology cannot encode.
 */
#include "ReportFixtures.h"

#include "report/ReportDocument.h"
#include "report/barcode/BarcodePainter.h"

#include <QProcess>
#include <QtTest>

using namespace ReportFixtures;

class TestReportOutput : public QObject
{
    Q_OBJECT

private:
    // Starts the program, waits up to 60 seconds and returns its standard output as UTF-8. On
    // timeout it returns a marker naming the program, so the following checks fail with a readable
    // message. Standard error and the exit code are ignored.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return QStringLiteral("<%1 did not finish>").arg(program);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Adds one barcode item named shdbc to the first band of the delivery-note fixture, at x 150
    // and the top of the band.
    static ReportTemplate noteWithBarcode(ReportItem::Symbology symbology)
    {
        ReportTemplate t = deliveryNote();
        ReportItem barcode;
        barcode.kind = ReportItem::Kind::Barcode;
        barcode.name = QStringLiteral("shdbc");
        barcode.symbology = symbology;
        barcode.x = 150;
        barcode.y = 0;
        // QR codes get a square 20 by 20 box; linear codes get a wide, short 60 by 11 box.
        barcode.width = symbology == ReportItem::Symbology::QrCode ? 20 : 60;
        barcode.height = symbology == ReportItem::Symbology::QrCode ? 20 : 11;
        t.bands[0].items.append(barcode);
        // Puts the band's third item at y 22, below the 20-unit-tall QR box; the index needs the
        // fixture band to hold at least three items.
        t.bands[0].items[2].y = 22;
        return t;
    }

private slots:
    void pdfHoldsTheNoteTextInChinese()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
        ReportDocument doc(deliveryNote());
        doc.setDataSet(QStringLiteral("xhbdbst"), header());
        doc.setDataSet(QStringLiteral("sdbst"), lines(20));
        // Hiding memo22, the price column, must drop its values from the output, as the count of
        // 28.50 below checks.
        QVERIFY(doc.setVisible(QStringLiteral("memo22"), false));
        doc.renderToPdf(pdf);
        // -layout keeps the page's columns in line, and the trailing - sends the text to standard
        // output, which run captures.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("客户：东方五金")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("品名20")));
        // Twenty lines run over two pages, so the footer of the last page must read page 2 of 2.
        QVERIFY(text.contains(QStringLiteral("第2页 共2页")));
        QVERIFY(text.contains(QStringLiteral("合计：315.00")));
        // The hidden price column leaves nothing, while the amount column (same values) prints.
        QCOMPARE(text.count(QStringLiteral("28.50")), 1);
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // 683 by 397 points is about 241 by 140 mm; the width may carry a fractional part.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+683(\\.\\d+)? x 397"))), qPrintable(info));
    }

    void barcodeOnThePageDecodesToTheNoteNumber_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code128") << int(ReportItem::Symbology::Code128) << "SH20240115-0007" << "CODE-128:SH20240115-0007";
        // The data has 12 digits and the scan reports 13, so the painter must append the check
        // digit, here 2.
        QTest::newRow("ean13") << int(ReportItem::Symbology::Ean13) << "690123456789" << "EAN-13:6901234567892";
        QTest::newRow("qr") << int(ReportItem::Symbology::QrCode) << "SH20240115-0007" << "QR-Code:SH20240115-0007";
    }

    void barcodeOnThePageDecodesToTheNoteNumber()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
        // The symbology travels through the data table as an int and is cast back here.
        ReportDocument doc(noteWithBarcode(ReportItem::Symbology(symbology)));
        doc.setDataSet(QStringLiteral("sdbst"), lines(3));
        QVERIFY(doc.setText(QStringLiteral("shdbc"), data));
        doc.renderToPdf(pdf);
        // Rasterises the PDF at 300 dpi into page.png; -singlefile writes only the first page and
        // drops the page-number suffix from the file name.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        // zbarimg -q prints one type:data line per symbol found, and after trimming this must
        // equal the expected text exactly.
        const QString decoded = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(QStringLiteral("page.png"))});
        QCOMPARE(decoded.trimmed(), expected);
    }

    void unsuitableBarcodeDataIsReported()
    {
        // An empty result from check means the data is acceptable, and any text is the complaint.
        QVERIFY(BarcodePainter::check(ReportItem::Symbology::Code128, QStringLiteral("SH-1")).isEmpty());
        QVERIFY(!BarcodePainter::check(ReportItem::Symbology::Ean13, QStringLiteral("ABC")).isEmpty());
        QVERIFY(!BarcodePainter::check(ReportItem::Symbology::Code128, QString()).isEmpty());
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
