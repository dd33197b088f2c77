#include "report/ReportFixtures.h"

#include "core/common/CoreError.h"
#include "print/ReportPrinter.h"
#include "report/ReportDocument.h"
#include "report/data/SampleData.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportFixtures;

// Printer output, the part of the report path that needs Qt PrintSupport: the job a printer gets
// (copies, offset), directly or through the print dialog's printer (here one writing a PDF), against
// what "保存为PDF" writes. Real queues are tried by test_cups.sh.
class TestReportPrinter : public QObject
{
    Q_OBJECT

    static constexpr double dpi = 100;

private slots:
    void initTestCase()
    {
        QVERIFY(PdfText::available());
        m_db = std::make_unique<TempDatabase>();
    }

    // A format naming a printer that is not there is refused with a clear message, printed directly
    // or from a preview (before the print dialog opens on it).
    void unknownPrinterIsAClearError()
    {
        ReportDocument doc(deliveryNote());
        doc.reportTemplate().print.printer = QStringLiteral("没有这台打印机");
        QString direct;
        QString dialog;
        try {
            ReportPrinter::printDirect(doc);
        } catch (const CoreError &error) {
            direct = error.userMessage();
        }
        try {
            QPrinter printer(QPrinter::HighResolution);
            ReportPrinter::choosePrinter(printer, doc.reportTemplate().print);
        } catch (const CoreError &error) {
            dialog = error.userMessage();
        }
        QVERIFY2(direct.contains(QStringLiteral("没有这台打印机")), qPrintable(direct));
        QCOMPARE(dialog, direct);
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

    // A statement, order or receipt printed from its preview goes to the printer the print dialog
    // confirmed as its format asks: 2 copies, each named in its copy label, every page moved by the
    // offset. The pages the preview shows and saves stay one copy, as designed.
    void previewPrintFollowsTheFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("statement") << "客户对账单";
        QTest::newRow("statement 2 (landscape)") << "客户对账单2";
        QTest::newRow("sales order") << "销售单";
        QTest::newRow("goods receipt") << "入库单";
    }
    void previewPrintFollowsTheFormat()
    {
        QFETCH(QString, format);
        const ReportDocument designed = shipped(format);
        const QStringList names{QStringLiteral("存根"), QStringLiteral("回单")};
        ReportDocument unmoved = designed;
        unmoved.reportTemplate().print.copies = 2;
        unmoved.reportTemplate().print.copyNames = names;
        ReportDocument doc = unmoved;
        doc.reportTemplate().print.offsetX = 3;
        doc.reportTemplate().print.offsetY = -2;

        QTemporaryDir dir;
        const auto path = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
        printToDialogsPrinter(doc, path("moved.pdf"));
        printToDialogsPrinter(unmoved, path("unmoved.pdf"));

        const int perCopy = int(designed.render().size());
        const QStringList pages = PdfText::pages(path("moved.pdf"));
        QCOMPARE(pages.size(), 2 * perCopy);
        for (int i = 0; i < pages.size(); ++i) {
            const int copy = i / perCopy;
            QVERIFY2(pages.at(i).contains(names.at(copy)) && !pages.at(i).contains(names.at(1 - copy)),
                     qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(pages.at(i))));
            QVERIFY2(!pages.at(i).contains(QStringLiteral("联次")), qPrintable(pages.at(i)));
        }
        for (int copy = 0; copy < 2; ++copy) {
            const int page = copy * perCopy + 1;
            const QRect before = ink(pageImage(path("unmoved.pdf"), page));
            const QRect after = ink(pageImage(path("moved.pdf"), page));
            QVERIFY(!before.isEmpty());
            const double mmPerPixel = 25.4 / dpi;
            QVERIFY2(std::abs((after.left() - before.left()) * mmPerPixel - 3) <= 0.3
                         && std::abs((after.top() - before.top()) * mmPerPixel + 2) <= 0.3,
                     qPrintable(QStringLiteral("page %1 moved by %2, %3 mm").arg(page)
                                    .arg((after.left() - before.left()) * mmPerPixel)
                                    .arg((after.top() - before.top()) * mmPerPixel)));
        }

        doc.renderToPdf(path("saved.pdf"));
        designed.renderToPdf(path("designed.pdf"));
        QCOMPARE(PdfText::pages(path("saved.pdf")).size(), perCopy);
        QCOMPARE(pageImage(path("saved.pdf")), pageImage(path("designed.pdf")));
    }

    // A page range chosen in the print dialog is taken from each copy, not from the whole job.
    void dialogPageRangeIsTakenFromEachCopy()
    {
        ReportDocument doc(deliveryNote());
        doc.setDataSet(QStringLiteral("xhbdbst"), header());
        doc.setDataSet(QStringLiteral("sdbst"), lines(40));
        QCOMPARE(doc.render().size(), 3);
        doc.reportTemplate().print.copies = 2;
        doc.reportTemplate().print.copyLabel = QStringLiteral("gsmc");
        doc.reportTemplate().print.copyNames = {QStringLiteral("存根"), QStringLiteral("回单")};
        QTemporaryDir dir;
        const QString job = dir.filePath(QStringLiteral("job.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        ReportPrinter::print(doc, printer);
        const QStringList pages = PdfText::pages(job);
        const QList<std::pair<QString, int>> expected{{QStringLiteral("存根"), 2}, {QStringLiteral("存根"), 3},
                                                      {QStringLiteral("回单"), 2}, {QStringLiteral("回单"), 3}};
        QCOMPARE(pages.size(), expected.size());
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY2(pages.at(i).contains(expected.at(i).first)
                         && pages.at(i).contains(QStringLiteral("第%1页 共3页").arg(expected.at(i).second)),
                     qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(pages.at(i))));
        }
    }

private:
    // A shipped format with sample data and a copy label "lian" (reading 联次 as designed) at its top.
    ReportDocument shipped(const QString &format) const
    {
        std::optional<ReportDocument> doc = ReportDocument::fromBbmc(m_db->db(), format);
        if (!doc)
            qFatal("no shipped format %s", qPrintable(format));
        const auto sets = SampleData::forTemplate(doc->reportTemplate(), 5);
        for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
            doc->setDataSet(it.key(), it.value());
        doc->reportTemplate().bands.first().items.append(text(QStringLiteral("lian"), 0, 0, 30, 8, QStringLiteral("联次")));
        return *doc;
    }

    // As the preview prints once the print dialog is confirmed: the printer it started on for the
    // format (none named here), writing a PDF file.
    static void printToDialogsPrinter(const ReportDocument &doc, const QString &path)
    {
        QPrinter printer(QPrinter::HighResolution);
        ReportPrinter::choosePrinter(printer, doc.reportTemplate().print);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ReportPrinter::print(doc, printer);
    }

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

    static QImage pageImage(const QString &pdf, int page = 1)
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("page"));
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                        QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                                        QStringLiteral("-l"), QString::number(page), pdf, base});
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

    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
