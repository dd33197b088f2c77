#include "report/grid/GridPageRenderer.h"

#include <QProcess>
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

QStringList pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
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
};

void TestGridPrint::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed");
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
    const QStringList pages = pdfPages(pdf);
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

    const QString info = pdfInfo(pdf);
    QVERIFY2(info.contains(landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")), qPrintable(info));
}

void TestGridPrint::macros()
{
    QCOMPARE(GridPageRenderer::expandMacros(QStringLiteral("第&[Page]页 共&[Pages]页"), 3, 12), QStringLiteral("第3页 共12页"));
}

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
