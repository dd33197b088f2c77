/*
 * Tests the report renderer on the delivery-note fixture. renderNote fills the header data set
 * xhbdbst and the line data set sdbst with the given number of lines. The tests then read the
 * rendered elements back by the name of the item that made them. They cover page breaks with the
 * header on each page, the summary's page, hiding items, setting text by name, the expression
 * language, landscape paper, and a band that cannot fit.
 */
#include "ReportFixtures.h"

#include "core/common/CoreError.h"
#include "report/ReportDocument.h"
#include "report/render/Renderer.h"

#include <QtTest>

using namespace ReportFixtures;

class TestRenderer : public QObject
{
    Q_OBJECT

private:
    static QList<RenderedPage> renderNote(int lineCount)
    {
        ReportDocument doc(deliveryNote());
        doc.setDataSet(QStringLiteral("xhbdbst"), header());
        doc.setDataSet(QStringLiteral("sdbst"), lines(lineCount));
        return doc.render();
    }

    // The texts of the elements made from the item of that name, page by page.
    static QStringList textsOf(const RenderedPage &page, const QString &name)
    {
        QStringList out;
        for (const ReportItem &e : page.elements) {
            if (e.name == name)
                out << e.text;
        }
        return out;
    }

private slots:
    void hundredLinesSplitOverPagesWithHeaderOnEach()
    {
        // 100 lines at 15 per page give 6 full pages (90 lines) and 10 lines plus the summary on
        // page 7.
        const QList<RenderedPage> pages = renderNote(100);
        // 15 lines fit a page: 6 full pages and 10 lines with the summary on the seventh.
        QCOMPARE(pages.size(), 7);
        QStringList names;
        QStringList numbers;
        for (int p = 0; p < pages.size(); ++p) {
            const RenderedPage &page = pages.at(p);
            QCOMPARE(page.paperSize, QSizeF(241, 140));
            QCOMPARE(textsOf(page, QStringLiteral("kh")), QStringList{QStringLiteral("客户：东方五金")});
            // Every page shows the same total of 7, so the total is known before any page number
            // is printed.
            QCOMPARE(textsOf(page, QStringLiteral("ym")),
                     QStringList{QStringLiteral("第%1页 共7页").arg(p + 1)});
            const QStringList pageNames = textsOf(page, QStringLiteral("mc"));
            QCOMPARE(pageNames.size(), p < 6 ? 15 : 10);
            names << pageNames;
            numbers << textsOf(page, QStringLiteral("xh"));
            // Lines stay inside the body: below the header, above the footer.
            for (const ReportItem &e : page.elements) {
                if (e.name == QLatin1String("mc")) {
                    // A 1e-9 tolerance absorbs floating-point rounding at the body's edges.
                    QVERIFY(e.y >= 5 + 30 - 1e-9);
                    QVERIFY(e.y + e.height <= 140 - 5 - 8 + 1e-9);
                }
            }
        }
        for (int i = 1; i <= 100; ++i) {
            QCOMPARE(names.at(i - 1), QStringLiteral("品名%1").arg(i));
            QCOMPARE(numbers.at(i - 1), QString::number(i));
        }
        QCOMPARE(textsOf(pages.last(), QStringLiteral("memo29")), QStringList{QStringLiteral("合计：7,575.00")});
        QCOMPARE(textsOf(pages.last(), QStringLiteral("dxje")), QStringList{QStringLiteral("大写：柒仟伍佰柒拾伍圆整")});
        // The summary is on the last page only.
        for (int p = 0; p < 6; ++p)
            QVERIFY(textsOf(pages.at(p), QStringLiteral("memo29")).isEmpty());
        QCOMPARE(textsOf(pages.at(2), QStringLiteral("memo23")).first(), QStringLiteral("46.50"));
    }

    void summaryMovesToNextPageWhenLinesFillThePage_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("summaryPage");
        // 13 lines leave room for the summary on page 1. At 14 the lines still fit but the summary
        // moves to page 2, and 15 and 16 also need a second page.
        QTest::newRow("no lines") << 0 << 1 << 1;
        QTest::newRow("one line") << 1 << 1 << 1;
        QTest::newRow("summary just fits") << 13 << 1 << 1;
        QTest::newRow("summary does not fit") << 14 << 2 << 2;
        QTest::newRow("page full of lines") << 15 << 2 << 2;
        QTest::newRow("one line over") << 16 << 2 << 2;
    }

    void summaryMovesToNextPageWhenLinesFillThePage()
    {
        QFETCH(int, lineCount);
        QFETCH(int, pageCount);
        QFETCH(int, summaryPage);
        const QList<RenderedPage> pages = renderNote(lineCount);
        QCOMPARE(pages.size(), pageCount);
        for (int p = 0; p < pages.size(); ++p)
            QCOMPARE(textsOf(pages.at(p), QStringLiteral("memo29")).size(), p + 1 == summaryPage ? 1 : 0);
    }

    void hiddenItemsLeaveNoTrace()
    {
        ReportTemplate t = deliveryNote();
        // The price cell gets a frame on all sides. Hiding memo22 and memo29 must remove their
        // elements entirely while the line names in mc still render.
        t.bands[1].items[2].frameSides = ReportItem::FrameAll; // a framed price cell
        ReportDocument doc(t);
        doc.setDataSet(QStringLiteral("sdbst"), lines(20));
        QVERIFY(doc.setVisible(QStringLiteral("memo22"), false));
        QVERIFY(doc.setVisible(QStringLiteral("memo29"), false));
        // setVisible reports false for a name that matches no item.
        QVERIFY(!doc.setVisible(QStringLiteral("nosuchitem"), false));
        for (const RenderedPage &page : doc.render()) {
            for (const ReportItem &e : page.elements) {
                QVERIFY(e.name != QLatin1String("memo22"));
                QVERIFY(e.name != QLatin1String("memo29"));
            }
            QVERIFY(!textsOf(page, QStringLiteral("mc")).isEmpty());
        }
    }

    void textSetByNameIsShownLiterally()
    {
        ReportDocument doc(deliveryNote());
        // The brackets would otherwise be read as an expression. Text set by name is shown as
        // given, and setting an empty text still leaves one element with empty text.
        QVERIFY(doc.setText(QStringLiteral("shdno"), QStringLiteral("[备注] SH2024-0001")));
        QVERIFY(doc.setText(QStringLiteral("kh"), QString()));
        const QList<RenderedPage> pages = doc.render();
        QCOMPARE(textsOf(pages.first(), QStringLiteral("shdno")), QStringList{QStringLiteral("[备注] SH2024-0001")});
        QCOMPARE(textsOf(pages.first(), QStringLiteral("kh")), QStringList{QString()});
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field of header") << "[xhbdbst.\"客户名称\"]" << "" << "东方五金";
        QTest::newRow("field without quotes") << "[xhbdbst.客户名称]" << "" << "东方五金";
        // Angle brackets around the expression show that a missing field or data set yields an
        // empty string rather than an error.
        QTest::newRow("missing field is empty") << "<[xhbdbst.\"无此字段\"]>" << "" << "<>";
        QTest::newRow("missing data set is empty") << "<[nods.\"x\"]>" << "" << "<>";
        QTest::newRow("sum") << "[SUM(sdbst.\"金额\")]" << "" << "15";
        // The %2.3n format gives three decimals, so a sum of 15 prints as 15.000.
        QTest::newRow("sum formatted") << "[SUM(sdbst.\"金额\")]" << "%2.3n" << "15.000";
        QTest::newRow("count") << "[COUNT(sdbst)]" << "" << "4";
        // 15 × 2 - 1 = 29.
        QTest::newRow("arithmetic") << "[SUM(sdbst.\"金额\") * 2 - 1]" << "" << "29";
        QTest::newRow("ltu") << "[LTU(1234.56)]" << "" << "壹仟贰佰叁拾肆圆伍角陆分";
        QTest::newRow("ltu of a negative amount") << "[LTU(0-10)]" << "" << "负壹拾圆整";
        // Amounts beyond what capitals can express fall back to digits with two decimals.
        QTest::newRow("ltu beyond capitals") << "[LTU(99999999999999999999)]" << "" << "100000000000000000000.00";
        // A doubled single quote inside a literal gives one quote.
        QTest::newRow("string literal") << "['a''b']" << "" << "a'b";
        QTest::newRow("pages") << "[Page#]/[TotalPages#]" << "" << "1/1";
    }

    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        ReportTemplate t;
        t.page = PageSetup{210, 297, false, 10, 10, 10, 10};
        // One report-title band with a single text item named t holds the expression under test.
        t.bands = {band(ReportBand::Type::ReportTitle, 10, {ReportFixtures::text(QStringLiteral("t"), 0, 0, 100, 10, text, format)})};
        ReportDocument doc(t);
        doc.setDataSet(QStringLiteral("xhbdbst"), header());
        doc.setDataSet(QStringLiteral("sdbst"), lines(4));
        QCOMPARE(textsOf(doc.render().first(), QStringLiteral("t")), QStringList{expected});
    }

    void landscapeSwapsThePaper()
    {
        ReportTemplate t = deliveryNote();
        t.page = PageSetup{210, 297, true, 10, 10, 10, 10};
        // Renderer::render is called directly with no data sets; a landscape flag swaps width and
        // height.
        const QList<RenderedPage> pages = Renderer::render(t, {});
        QCOMPARE(pages.first().paperSize, QSizeF(297, 210));
    }

    void bandTallerThanThePageStillEnds()
    {
        // Every band is placed at least once per page, so a layout that can never fit still finishes.
        ReportTemplate t = deliveryNote();
        // The band is taller than the 140-high page. With three lines the render must still
        // return, here with 4 pages.
        t.bands[1].height = 500;
        ReportDocument doc(t);
        doc.setDataSet(QStringLiteral("sdbst"), lines(3));
        QCOMPARE(doc.render().size(), 4);
    }
};

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
