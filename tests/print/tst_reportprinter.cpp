#include "report/ReportFixtures.h"

#include "core/common/CoreError.h"
#include "print/ReportPrinter.h"
#include "report/ReportDocument.h"
#include "support/PdfText.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportFixtures;

// Printer output, the part of the report path that needs Qt PrintSupport: the job a printer gets
// (copies, offset) against what "保存为PDF" writes. Real queues are tried by test_cups.sh.
class TestReportPrinter : public QObject
{
    Q_OBJECT

    static constexpr double dpi = 100;

private slots:
    void initTestCase()
    {
        QVERIFY(PdfText::available());
    }

    void unknownPrinterIsAClearError()
    {
        ReportDocument doc(deliveryNote());
        doc.reportTemplate().print.printer = QStringLiteral("没有这台打印机");
        try {
            ReportPrinter::printDirect(doc);
            QFAIL("printed on a printer that does not exist");
        } catch (const CoreError &error) {
            QVERIFY(error.userMessage().contains(QStringLiteral("没有这台打印机")));
        }
    }

    // N copies are N runs of the pages, each with its copy's name in the label; without a name the
    // label stays as designed. 保存为PDF writes one copy.
    void copiesCarryTheirNames_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("one copy, as designed") << 1 << QStringList() << QStringList{"联次"};
        QTest::newRow("three named") << 3 << QStringList{"存根", "客户", "回单"} << QStringList{"存根", "客户", "回单"};
        QTest::newRow("fewer names than copies") << 3 << QStringList{"存根"} << QStringList{"存根", "联次", "联次"};
        QTest::newRow("one copy named") << 1 << QStringList{"客户"} << QStringList{"客户"};
    }
    void copiesCarryTheirNames()
    {
        QFETCH(int, copies);
        QFETCH(QStringList, names);
        QFETCH(QStringList, labels);
        ReportDocument doc = labelled();
        doc.reportTemplate().print.copies = copies;
        doc.reportTemplate().print.copyNames = names;
        QTemporaryDir dir;
        const QString job = dir.filePath(QStringLiteral("job.pdf"));
        ReportPrinter::writeJob(doc, job);
        const QStringList pages = PdfText::pages(job);
        QCOMPARE(pages.size(), labels.size());
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY2(pages.at(i).contains(QStringLiteral("N0.2026120003")), qPrintable(pages.at(i)));
            QCOMPARE(pages.at(i).contains(labels.at(i)), true);
            for (const QString &other : names + QStringList{QStringLiteral("联次")}) {
                if (other != labels.at(i))
                    QVERIFY2(!pages.at(i).contains(other), qPrintable(pages.at(i)));
            }
        }
        const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
        doc.renderToPdf(saved);
        QCOMPARE(PdfText::pages(saved).size(), 1);
    }

    // The offset moves the job's print by that much, measured on the rendered page; the PDF saved
    // from the preview stays as designed.
    void offsetMovesTheJobOnly_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("right and up") << 3.0 << -2.0;
        QTest::newRow("left and down") << -1.5 << 4.0;
    }
    void offsetMovesTheJobOnly()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        ReportDocument plain = labelled();
        ReportDocument moved = plain;
        moved.reportTemplate().print.offsetX = dx;
        moved.reportTemplate().print.offsetY = dy;
        QTemporaryDir dir;
        const auto path = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
        ReportPrinter::writeJob(plain, path("plain-job.pdf"));
        ReportPrinter::writeJob(moved, path("moved-job.pdf"));
        const QRect before = ink(pageImage(path("plain-job.pdf")));
        const QRect after = ink(pageImage(path("moved-job.pdf")));
        QVERIFY(!before.isEmpty());
        const double mmPerPixel = 25.4 / dpi;
        QVERIFY2(std::abs((after.left() - before.left()) * mmPerPixel - dx) <= 0.3
                     && std::abs((after.top() - before.top()) * mmPerPixel - dy) <= 0.3,
                 qPrintable(QStringLiteral("moved by %1, %2 mm")
                                .arg((after.left() - before.left()) * mmPerPixel)
                                .arg((after.top() - before.top()) * mmPerPixel)));

        plain.renderToPdf(path("plain.pdf"));
        moved.renderToPdf(path("moved.pdf"));
        QCOMPARE(pageImage(path("moved.pdf")), pageImage(path("plain.pdf")));
        QCOMPARE(pageImage(path("plain.pdf")), pageImage(path("plain-job.pdf")));
    }

private:
    // A 241 × 140 note with its number and the copy label "lian" reading 联次 as designed.
    static ReportDocument labelled()
    {
        ReportTemplate t;
        t.page.width = 241;
        t.page.height = 140;
        t.page.marginLeft = 6;
        t.page.marginTop = 5;
        t.bands << band(ReportBand::Type::PageHeader, 20,
                        {text(QStringLiteral("shdno"), 40, 2, 80, 8, QStringLiteral("N0.2026120003")),
                         text(QStringLiteral("lian"), 150, 2, 40, 8, QStringLiteral("联次"))});
        return ReportDocument(t);
    }

    static QImage pageImage(const QString &pdf)
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("page"));
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                        QStringLiteral("-singlefile"), pdf, base});
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    static QRect ink(const QImage &image)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }
};

QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
