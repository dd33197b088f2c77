/*
 * Tests TemplateXml, which turns a ReportTemplate into XML bytes and back, and
 * NumberFormat::apply. A template with every property customised must survive writing and reading
 * field for field, and writing the result again must give identical bytes. A long table of bad
 * inputs must each be refused with a CoreError whose user message starts with 报表格式无法读取. The bad
 * inputs range from non-XML and truncated text to out-of-range sizes, unknown elements, runaway
 * nesting or counts, and entity declarations. The number format table fixes grouping, rounding and
 * fallback rules.
 */
#include "ReportFixtures.h"

#include "core/common/CoreError.h"
#include "report/template/NumberFormat.h"
#include "report/template/TemplateXml.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace ReportFixtures;

class TestTemplate : public QObject
{
    Q_OBJECT

private:
    // A template using every kind of item and every property away from its default.
    static ReportTemplate everything()
    {
        ReportTemplate t = deliveryNote();
        // The title mixes XML special characters and quotes, so writing must escape them and
        // reading must restore them.
        t.title = QStringLiteral("送货单 <A4> & \"引号\"");
        t.page.landscape = true;
        t.page.marginLeft = 12.7;
        t.print.printer = QStringLiteral("针式打印机 LQ");
        t.print.offsetX = 3;
        // Negative and fractional offsets must round-trip exactly.
        t.print.offsetY = -2.5;
        t.print.copies = 3;
        // Three copy names go with the three copies.
        t.print.copyNames = {QStringLiteral("存根"), QStringLiteral("客户"), QStringLiteral("回单")};
        t.print.copyLabel = QStringLiteral("联次");
        ReportItem &styled = t.bands[0].items[0];
        styled.bold = styled.italic = styled.underline = styled.wordWrap = true;
        styled.fontFamily = QStringLiteral("Noto Serif");
        styled.fontSize = 15.5;
        styled.hAlign = ReportItem::HAlign::Right;
        styled.vAlign = ReportItem::VAlign::Bottom;
        styled.color = QStringLiteral("#336699");
        styled.fillColor = QStringLiteral("#eeeeee");
        styled.frameSides = ReportItem::FrameLeft | ReportItem::FrameBottom;
        styled.lineWidth = 0.35;
        // A hidden item must still keep all its styling through the round trip.
        styled.visible = false;
        // Leading and trailing spaces, a bare newline, a CRLF and markup characters must come back
        // exactly, so the writer may not trim or normalise whitespace.
        styled.text = QStringLiteral("  两行\n第二行 \r\n <&> ");

        // A tiny red PNG stored as raw bytes in imageData; the same bytes must come back.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ReportItem picture;
        picture.kind = ReportItem::Kind::Picture;
        picture.name = QStringLiteral("gsbz");
        picture.imageData = png;
        picture.keepAspect = false;
        ReportItem barcode;
        barcode.kind = ReportItem::Kind::Barcode;
        barcode.name = QStringLiteral("shdbc");
        barcode.symbology = ReportItem::Symbology::QrCode;
        barcode.showBarcodeText = false;
        // The barcode content is an expression that refers to a data set field with a quoted name.
        barcode.text = QStringLiteral("[xhbdbst.\"送货单号\"]");
        ReportItem line;
        line.kind = ReportItem::Kind::Line;
        line.name = QStringLiteral("Line1");
        // Zero height and a negative x check that values are stored as given rather than clamped.
        line.height = 0;
        line.x = -1.25;
        ReportItem rect;
        rect.kind = ReportItem::Kind::Rect;
        rect.name = QStringLiteral("Rect1");
        // A zero line width must not be replaced by a default.
        rect.lineWidth = 0;
        t.bands[0].items << picture << barcode << line << rect;
        return t;
    }

private slots:
    void roundTripsUnchanged()
    {
        const ReportTemplate original = everything();
        const QByteArray xml = TemplateXml::write(original);
        const ReportTemplate back = TemplateXml::read(xml);
        QCOMPARE(back.bands.size(), original.bands.size());
        for (int b = 0; b < original.bands.size(); ++b) {
            // Items are compared one by one first, so a failure names the item that differs before
            // the whole template is compared.
            for (int i = 0; i < original.bands[b].items.size(); ++i)
                QVERIFY2(back.bands[b].items[i] == original.bands[b].items[i],
                         qPrintable(original.bands[b].items[i].name));
        }
        QVERIFY(back == original);
        // Writing is deterministic: serialising the read template again gives the same bytes.
        QCOMPARE(TemplateXml::write(back), xml);
    }

    // Printer settings need version 2; a template without them stays readable by older programs.
    void versionFollowsThePrinterSettings()
    {
        ReportTemplate plain = deliveryNote();
        // Without print settings the writer emits version 1 and no print element.
        QVERIFY(TemplateXml::write(plain).contains("version=\"1\""));
        QVERIFY(!TemplateXml::write(plain).contains("<print"));
        plain.print.offsetX = 1.5;
        const QByteArray xml = TemplateXml::write(plain);
        QVERIFY(xml.contains("version=\"2\""));
        // Only offsetX was set, so copies reads back as 1.
        QCOMPARE(TemplateXml::read(xml).print.offsetX, 1.5);
        QCOMPARE(TemplateXml::read(xml).print.copies, 1);
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("格式.xml"));
        TemplateXml::writeFile(everything(), path);
        QVERIFY(TemplateXml::readFile(path) == everything());
        // A missing file throws rather than giving an empty template.
        QVERIFY_THROWS_EXCEPTION(CoreError, TemplateXml::readFile(dir.filePath(QStringLiteral("无.xml"))));
    }

    void malformedTemplatesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray good = TemplateXml::write(deliveryNote());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("object frxReport1: TfrxReport\n  Version = '4.0'\nend");
        // The explicit length of 12 keeps the leading NUL byte from ending the array.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 12);
        QTest::newRow("other xml") << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4\"/>");
        // Half of a valid template, and one that is missing only its last three bytes, are both
        // incomplete documents.
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("truncated at end") << good.left(good.size() - 3);
        QTest::newRow("no version") << QByteArray("<qinghe-report><page/></qinghe-report>");
        // A version higher than the reader knows is refused rather than read in part.
        QTest::newRow("newer version") << QByteArray("<qinghe-report version=\"99\"><page/></qinghe-report>");
        QTest::newRow("no page") << QByteArray("<qinghe-report version=\"1\"/>");
        // Page sizes must be finite numbers within bounds.
        QTest::newRow("huge page") << QByteArray("<qinghe-report version=\"1\"><page width=\"1e9\"/></qinghe-report>");
        QTest::newRow("nan size") << QByteArray("<qinghe-report version=\"1\"><page width=\"nan\"/></qinghe-report>");
        // Left and right margins of 60 each exceed a page width of 100.
        QTest::newRow("margins eat the page")
            << QByteArray("<qinghe-report version=\"1\"><page width=\"100\" left=\"60\" right=\"60\"/></qinghe-report>");
        QTest::newRow("huge font") << QByteArray("<qinghe-report version=\"1\"><page/><band type=\"summary\" height=\"5\">"
                                                 "<text name=\"a\" x=\"0\" y=\"0\" width=\"5\" height=\"5\" size=\"100000\"/>"
                                                 "</band></qinghe-report>");
        QTest::newRow("unknown band type") << QByteArray("<qinghe-report version=\"1\"><page/><band type=\"script\"/></qinghe-report>");
        QTest::newRow("unknown item") << QByteArray("<qinghe-report version=\"1\"><page/><band><script/></band></qinghe-report>");
        QTest::newRow("nested items")
            << QByteArray("<qinghe-report version=\"1\"><page/><band><text><text><text/></text></text></band></qinghe-report>");
        QTest::newRow("bad expression")
            << QByteArray("<qinghe-report version=\"1\"><page/><band><text name=\"a\">[SUM(</text></band></qinghe-report>");
        QTest::newRow("unknown function")
            << QByteArray("<qinghe-report version=\"1\"><page/><band><text name=\"a\">[EXEC('rm')]</text></band></qinghe-report>");
        QTest::newRow("bad number format")
            << QByteArray("<qinghe-report version=\"1\"><page/><band><text name=\"a\" format=\"%s%s%n\"/></band></qinghe-report>");
        QTest::newRow("bad colour")
            << QByteArray("<qinghe-report version=\"1\"><page/><band><rect name=\"a\" fill=\"url(x)\"/></band></qinghe-report>");

        // 5000 nested parentheses in one expression must be refused as too deep.
        QByteArray deep = "<qinghe-report version=\"1\"><page/><band><text name=\"a\">[";
        deep += QByteArray(5000, '(') + "1" + QByteArray(5000, ')') + "]</text></band></qinghe-report>";
        QTest::newRow("deeply nested expression") << deep;

        QByteArray deepXml = "<qinghe-report version=\"1\"><page/>";
        // 20000 unclosed band elements make the document both too deep and unterminated.
        for (int i = 0; i < 20000; ++i)
            deepXml += "<band>";
        QTest::newRow("deeply nested elements") << deepXml;

        QByteArray manyBands = "<qinghe-report version=\"1\"><page/>";
        // 1000 empty bands exceed the band limit.
        for (int i = 0; i < 1000; ++i)
            manyBands += "<band/>";
        manyBands += "</qinghe-report>";
        QTest::newRow("too many bands") << manyBands;

        QByteArray manyItems = "<qinghe-report version=\"1\"><page/><band>";
        // 6000 items in one band exceed the item limit.
        for (int i = 0; i < 6000; ++i)
            manyItems += "<line name=\"l\"/>";
        manyItems += "</band></qinghe-report>";
        QTest::newRow("too many items") << manyItems;

        // Copy counts of 0 and 500 are both out of range.
        QTest::newRow("no copies")
            << QByteArray("<qinghe-report version=\"2\"><page/><print copies=\"0\"/></qinghe-report>");
        QTest::newRow("too many copies")
            << QByteArray("<qinghe-report version=\"2\"><page/><print copies=\"500\"/></qinghe-report>");
        // A horizontal offset of 800 would move the print off the paper.
        QTest::newRow("offset off the paper")
            << QByteArray("<qinghe-report version=\"2\"><page/><print dx=\"800\"/></qinghe-report>");
        // The print element must have no children.
        QTest::newRow("print with children")
            << QByteArray("<qinghe-report version=\"2\"><page/><print><band/></print></qinghe-report>");
        // A DOCTYPE with entity definitions must be refused; &b alone stands for six copies of &a.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                          "<qinghe-report version=\"1\"><page/><band><text name=\"x\">&b;</text></band></qinghe-report>");
    }

    void malformedTemplatesAreRefused()
    {
        QFETCH(QByteArray, xml);
        // A CoreError counts only if its message has the standard prefix; any other exception type
        // escapes the try and fails the test.
        try {
            TemplateXml::read(xml);
            QFAIL("accepted");
        } catch (const CoreError &error) {
            QVERIFY(error.userMessage().startsWith(QStringLiteral("报表格式无法读取")));
        }
    }

    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // %2.Nn groups thousands with commas and rounds to N decimals.
        QTest::newRow("1 decimal") << 1234.56 << "%2.1n" << "1,234.6";
        QTest::newRow("2 decimals") << 1234567.891 << "%2.2n" << "1,234,567.89";
        QTest::newRow("3 decimals") << 0.5 << "%2.3n" << "0.500";
        QTest::newRow("4 decimals") << 12.34565 << "%2.4n" << "12.3456";
        // Rounding can carry into a new group, so 999.999999 becomes 1,000.00000.
        QTest::newRow("5 decimals") << 999.999999 << "%2.5n" << "1,000.00000";
        QTest::newRow("6 decimals") << -1234.5 << "%2.6n" << "-1,234.500000";
        QTest::newRow("7 decimals") << 3.0 << "%2.7n" << "3.0000000";
        QTest::newRow("8 decimals") << 0.123456789 << "%2.8n" << "0.12345679";
        // %2.2f keeps the decimals but drops the grouping.
        QTest::newRow("no separators") << 1234.5 << "%2.2f" << "1234.50";
        QTest::newRow("no decimals") << 1234.5 << "%2.0n" << "1,234";
        // A negative value that rounds to zero loses its sign.
        QTest::newRow("small negative to zero") << -0.001 << "%2.2n" << "0.00";
        // 2.675 must round up to 2.68.
        QTest::newRow("tie") << 2.675 << "%2.2n" << "2.68";
        // An empty format gives the short plain form: 12.5, and 1200 with no decimal point.
        QTest::newRow("plain") << 12.5 << "" << "12.5";
        QTest::newRow("plain integer") << 1200.0 << "" << "1200";
        // A format that is not of the %2.N kind falls back to the plain form.
        QTest::newRow("unknown format is plain") << 1.25 << "0.00" << "1.25";
    }

    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(NumberFormat::apply(value, format), expected);
    }
};

QTEST_MAIN(TestTemplate)
#include "tst_template.moc"
