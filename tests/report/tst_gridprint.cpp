#include "report/grid/GridPageRenderer.h"

#include "support/PdfText.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

GridPrintData sampleData(int rows, bool landscape)
{
    GridPrintData data;
    data.columns = {{QStringLiteral("产品编号"), 90, Qt::AlignLeft | Qt::AlignVCenter},
                    {QStringLiteral("产品名称"), 160, Qt::AlignLeft | Qt::AlignVCenter},
                    {QStringLiteral("库存"), 70, Qt::AlignRight | Qt::AlignVCenter}};
    for (int r = 0; r < rows; ++r)
        data.rows.append({QStringLiteral("P%1").arg(r + 1, 4, 10, QLatin1Char('0')), QStringLiteral("红苹果汁%1").arg(r + 1),
                          QString::number(r + 1)});
    data.footer = {QStringLiteral("合计"), QString(), QStringLiteral("7260.00")};
    data.headerCentre = QStringLiteral("产品资料");
    data.headerRight = QStringLiteral("\r\r第&[Page]页 共&[Pages]页");
    data.textAfter = QStringLiteral("\r制表人: 张三                 审核人:             ");
    data.landscape = landscape;
    return data;
}

// A product list with the codes that get cut when a narrow column keeps the full font.
GridPrintData productList(int extraColumns, int codeWidth)
{
    GridPrintData data;
    data.columns = {{QStringLiteral("产品编号"), codeWidth, Qt::AlignLeft | Qt::AlignVCenter},
                    {QStringLiteral("规格型号"), codeWidth, Qt::AlignLeft | Qt::AlignVCenter},
                    {QStringLiteral("产品名称"), 160, Qt::AlignLeft | Qt::AlignVCenter}};
    for (int c = 0; c < extraColumns; ++c)
        data.columns.append({QStringLiteral("栏%1").arg(c + 1), 90, Qt::AlignRight | Qt::AlignVCenter});
    for (int r = 0; r < 12; ++r) {
        QStringList row = {QStringLiteral("SP%1").arg(r + 10, 6, 10, QLatin1Char('0')),
                           QStringLiteral("M23×%1").arg(145 + r), QStringLiteral("六角螺栓%1").arg(r + 1)};
        for (int c = 0; c < extraColumns; ++c)
            row.append(QStringLiteral("%1.%2").arg(1000 + r * 7 + c).arg(c % 10, 2, 10, QLatin1Char('0')));
        data.rows.append(row);
    }
    data.headerCentre = QStringLiteral("产品资料");
    data.headerRight = QStringLiteral("第&[Page]页 共&[Pages]页");
    return data;
}

QString unescape(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Every word pdftotext finds, with its box in points.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

QList<QList<Word>> pdfWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            pages.append(QList<Word>());
        if (!pages.isEmpty() && !m.captured(0).startsWith(QStringLiteral("<page")))
            pages.last().append(Word{unescape(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                    m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headersTotalsAndTextAfter_data();
    void headersTotalsAndTextAfter();
    void macros();
    void longCodesAreNeverCut_data();
    void longCodesAreNeverCut();
    void twoLevelTitles();
    void printerLeftOnOtherPaperGetsThePrintsOwn();
};

void TestGridPrint::initTestCase()
{
    if (!PdfText::available())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
}

void TestGridPrint::headersTotalsAndTextAfter_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("one page") << 5 << false;
    QTest::newRow("many pages portrait") << 120 << false;
    QTest::newRow("many pages landscape") << 120 << true;
}

void TestGridPrint::headersTotalsAndTextAfter()
{
    QFETCH(int, rows);
    QFETCH(bool, landscape);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    const int pageCount = GridPageRenderer::writePdf(sampleData(rows, landscape), pdf);
    const QStringList pages = PdfText::pages(pdf);
    QCOMPARE(pages.size(), pageCount);
    if (rows > 100)
        QVERIFY(pageCount >= 2);

    for (int p = 0; p < pages.size(); ++p) {
        const QString &text = pages.at(p);
        QVERIFY2(text.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pageCount)), qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("产品资料")));
        QVERIFY(text.contains(QStringLiteral("产品编号"))); // titles on every page
        QCOMPARE(text.contains(QStringLiteral("制表人: 张三")), p == pages.size() - 1);
        QCOMPARE(text.contains(QStringLiteral("7260.00")), p == pages.size() - 1);
    }
    // Every row is printed exactly once.
    const QString all = pages.join(QString());
    QCOMPARE(all.count(QStringLiteral("红苹果汁")), rows);
    QVERIFY(all.contains(QStringLiteral("P%1").arg(rows, 4, 10, QLatin1Char('0'))));

    const QString info = PdfText::info(pdf);
    QVERIFY2(info.contains(landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")), qPrintable(info));
}

void TestGridPrint::macros()
{
    QCOMPARE(GridPageRenderer::expandMacros(QStringLiteral("第&[Page]页 共&[Pages]页"), 3, 12), QStringLiteral("第3页 共12页"));
}

void TestGridPrint::longCodesAreNeverCut_data()
{
    QTest::addColumn<int>("extraColumns");
    QTest::addColumn<int>("codeWidth");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pageWidths");
    // Columns shrunk to about 80 % of the screen: the font shrinks with them.
    QTest::newRow("shrunk columns") << 8 << 60 << false << 1;
    // Code columns narrower on the screen than their codes.
    QTest::newRow("narrow code column") << 2 << 34 << false << 1;
    // Set far narrower on the screen than a code: the column widens on paper rather than cut it.
    QTest::newRow("code column too narrow") << 2 << 8 << false << 1;
    // Too many columns for a readable font on one page: they go on to a second page width.
    QTest::newRow("spill portrait") << 14 << 70 << false << 2;
    QTest::newRow("spill landscape") << 20 << 70 << true << 2;
}

void TestGridPrint::longCodesAreNeverCut()
{
    QFETCH(int, extraColumns);
    QFETCH(int, codeWidth);
    QFETCH(bool, landscape);
    QFETCH(int, pageWidths);
    GridPrintData data = productList(extraColumns, codeWidth);
    data.landscape = landscape;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("products.pdf"));
    const int pageCount = GridPageRenderer::writePdf(data, pdf);
    QCOMPARE(pageCount, pageWidths);

    const QList<QList<Word>> pages = pdfWords(pdf);
    QCOMPARE(pages.size(), pageCount);
    const double pageWidth = landscape ? 842 : 595;
    QMultiHash<QString, int> seen; // word → page
    for (int p = 0; p < pages.size(); ++p) {
        QList<Word> words = pages.at(p);
        for (const Word &word : words) {
            seen.insert(word.text, p);
            QVERIFY2(word.xMin >= 0 && word.xMax <= pageWidth, qPrintable(word.text));
        }
        // Words of one line never run into each other: a text wider than its cell, which the
        // cell's clip would cut on paper, still reads whole here but overlaps its neighbour.
        std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
        for (int i = 0; i < words.size(); ++i) {
            for (int j = i + 1; j < words.size() && words.at(j).xMin < words.at(i).xMax - 0.5; ++j) {
                const Word &a = words.at(i);
                const Word &b = words.at(j);
                const double shared = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                QVERIFY2(shared < 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin),
                         qPrintable(QStringLiteral("“%1” runs into “%2” on page %3").arg(a.text, b.text).arg(p + 1)));
            }
        }
    }
    // Each value read back whole: not broken across lines, not lost between page widths. The
    // code column comes again on each further page width, so its rows can be told apart there.
    for (const QStringList &row : data.rows) {
        for (int c = 0; c < row.size(); ++c) {
            const QList<int> on = seen.values(row.at(c));
            QVERIFY2(on.size() == (c == 0 ? pageWidths : 1),
                     qPrintable(row.at(c) + QStringLiteral(" found %1 times").arg(on.size())));
        }
    }
}

// Month titles print as they show on screen: the month once over its 数量 and 金额.
void TestGridPrint::twoLevelTitles()
{
    GridPrintData data;
    data.columns = {{QStringLiteral("客户名称"), 120, Qt::AlignLeft | Qt::AlignVCenter}};
    for (const QString &month : {QStringLiteral("2025/01"), QStringLiteral("2025/02"), QStringLiteral("合计")}) {
        data.columns.append({month + QStringLiteral("|数量"), 60, Qt::AlignCenter});
        data.columns.append({month + QStringLiteral("|金额"), 84, Qt::AlignCenter});
    }
    data.rows = {{QStringLiteral("甲公司"), QStringLiteral("3"), QStringLiteral("30.00"), QString(), QString(), QStringLiteral("3"),
                  QStringLiteral("30.00")}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("months.pdf"));
    QCOMPARE(GridPageRenderer::writePdf(data, pdf), 1);
    const QList<QList<Word>> pages = pdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    QMultiHash<QString, Word> words;
    for (const Word &word : pages.first()) {
        QVERIFY2(!word.text.contains(u'|'), qPrintable(word.text));
        words.insert(word.text, word);
    }
    QCOMPARE(words.count(QStringLiteral("数量")), 3);
    QCOMPARE(words.count(QStringLiteral("金额")), 3);
    for (const QString &month : {QStringLiteral("2025/01"), QStringLiteral("2025/02"), QStringLiteral("合计")}) {
        QCOMPARE(words.count(month), 1);
        const Word upper = words.value(month);
        // Above a 数量 and a 金额, and centred over the pair rather than over one of them.
        int under = 0;
        for (const QString &lower : {QStringLiteral("数量"), QStringLiteral("金额")}) {
            for (const Word &word : words.values(lower)) {
                if (word.yMin >= upper.yMax - 0.5 && std::abs((word.xMin + word.xMax) / 2 - (upper.xMin + upper.xMax) / 2) < 40)
                    ++under;
            }
        }
        QVERIFY2(under == 2, qPrintable(month));
    }
    // The single-level title spans both levels, level with neither.
    QCOMPARE(words.count(QStringLiteral("客户名称")), 1);
}

// A print dialog leaves its own paper on the printer (Letter portrait, say); a landscape grid print still
// comes out on its landscape-sized A4.
void TestGridPrint::printerLeftOnOtherPaperGetsThePrintsOwn()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dialog.pdf"));
    {
        QPdfWriter printer(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        GridPageRenderer renderer(sampleData(5, true));
        QCOMPARE(renderer.render(&printer), 1);
    }
    const QString info = PdfText::info(pdf);
    QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
}

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
