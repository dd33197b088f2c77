/*
 * Sends shipped report formats, a label sheet, grid prints and the calibration page to a real
 * print queue and checks each job through the PDF that the queue writes. Each test sends one job,
 * then nextJob waits for the next unclaimed, finished PDF and records it in m_seen, so jobs are
 * matched to tests by order. checkPaper reads paper size, rotation and page count through
 * PdfText::info, and pageImage rasterises pages with pdftoppm at dpi. checkSamePlace compares the
 * box holding the dark pixels with a reference the program renders itself. filled builds every
 * document from a shipped format held in the shared TempDatabase.
 */
#include "core/common/CoreError.h"
#include "core/db/ShippedFormats.h"
#include "print/ReportPrinter.h"
#include "report/CalibrationPage.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "report/data/SampleData.h"
#include "report/grid/GridPageRenderer.h"
#include "report/output/ReportOutput.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Prints through a real CUPS scheduler: tests/print/test_cups.sh starts one with a cups-pdf queue as
// its default printer and names the queue and the folder the PDFs land in (QINGHE_CUPS_QUEUE,
// QINGHE_CUPS_OUT). Each job is read back from the queue's PDF: paper size in points, width as
// width, and the page drawn upright where the program put it.
class TestCupsPrinting : public QObject
{
    Q_OBJECT

    static constexpr double dpi = 100;

private slots:
    // Fails early unless the script has set the queue and output folder. The tests that send jobs
    // without naming a printer rely on the program's default printer being this queue.
    void initTestCase()
    {
        m_queue = qEnvironmentVariable("QINGHE_CUPS_QUEUE");
        m_out = qEnvironmentVariable("QINGHE_CUPS_OUT");
        QVERIFY2(!m_queue.isEmpty() && QDir(m_out).exists(), "run by tests/print/test_cups.sh, which starts the scheduler");
        // checkPaper cannot read a PDF without PdfText, so this is required before any job is
        // sent.
        QVERIFY(PdfText::available());
        QCOMPARE(ReportPrinter::defaultPrinterName(), m_queue);
        QVERIFY(ReportPrinter::printerNames().contains(m_queue));
        // One database serves every test; filled and the label template read their formats from
        // it.
        m_db.reset(new TempDatabase);
        m_keep = qEnvironmentVariable("QINGHE_CUPS_KEEP");
    }

    // Every shipped format arrives as a page of exactly its own paper, upright, nothing moved.
    void shippedFormatsPrintOnTheirOwnPaper_data()
    {
        // Paper is in millimetres, width first, so the landscape statement expects 297 by 210
        // rather than a rotated portrait page.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSizeF>("paper");
        QTest::newRow("二等分") << "送货单(二等分)" << QSizeF(241, 140);
        QTest::newRow("三等分") << "送货单(三等分)" << QSizeF(241, 93);
        QTest::newRow("A4") << "送货单(A4)" << QSizeF(210, 297);
        QTest::newRow("不打单价") << "送货单(不打单价)" << QSizeF(241, 140);
        QTest::newRow("销售单") << "销售单" << QSizeF(241, 140);
        QTest::newRow("入库单") << "入库单" << QSizeF(241, 140);
        QTest::newRow("对账单") << "客户对账单" << QSizeF(210, 297);
        QTest::newRow("对账单2 (A4 landscape)") << "客户对账单2" << QSizeF(297, 210);
    }
    void shippedFormatsPrintOnTheirOwnPaper()
    {
        QFETCH(QString, format);
        QFETCH(QSizeF, paper);
        // The rendered first page must already report the expected paper before printing; the
        // queue's PDF must then match it in size and in page count.
        const ReportDocument doc = filled(format);
        const QList<RenderedPage> pages = doc.render();
        QCOMPARE(pages.first().paperSize, paper);

        ReportPrinter::printDirect(doc);
        const QString pdf = nextJob();
        checkPaper(pdf, paper, int(pages.size()));
        const QImage printed = pageImage(pdf);
        // The reference comes from the program's own rasteriser at the same dpi, and only the
        // first page is compared by image.
        const QImage expected = ReportOutput::toImage(pages.first(), dpi);
        checkSamePlace(printed, expected, QPointF());
        checkTitleOnTop(printed, pages.first());
        keep(printed, format);
    }

    // The label page follows the same rule.
    void labelSheetPrintsOnItsOwnPaper()
    {
        // Writes sptm.fr3 into the database folder if it is missing; the one-row data set below
        // must print as a single page.
        ShippedFormats::ensureLabelTemplate(m_db->folder());
        ReportDocument labels = ReportDocument::fromFile(QDir(m_db->folder()).filePath(QStringLiteral("sptm.fr3")));
        labels.setDataSet(QStringLiteral("tmbdst"), QList<QVariantMap>{{{QStringLiteral("名称"), QStringLiteral("六角螺栓 M8")},
                                                                       {QStringLiteral("条码"), QStringLiteral("6901234567892")},
                                                                       {QStringLiteral("售价"), 12.5}}});
        const QList<RenderedPage> pages = labels.render();
        ReportPrinter::printDirect(labels);
        const QString pdf = nextJob();
        checkPaper(pdf, pages.first().paperSize, 1);
        const QImage printed = pageImage(pdf);
        checkSamePlace(printed, ReportOutput::toImage(pages.first(), dpi), QPointF());
        keep(printed, QStringLiteral("labels"));
    }

    // A grid print goes through the printer the print preview hands it, landscape as a wide page.
    void gridPrintIsUpright_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void gridPrintIsUpright()
    {
        // Thirty rows must fit on one page, so render has to report exactly one page.
        QFETCH(bool, landscape);
        GridPrintData data;
        data.columns = {{QStringLiteral("客户名称"), 160}, {QStringLiteral("数量"), 80}, {QStringLiteral("金额"), 90}};
        for (int i = 1; i <= 30; ++i)
            data.rows.append({QStringLiteral("客户%1").arg(i), QString::number(i), QString::number(i * 12.5, 'f', 2)});
        data.headerCentre = QStringLiteral("青禾五金贸易有限公司\r对 账 单");
        data.headerRight = QStringLiteral("\r\r第&[Page]页 共&[Pages]页");
        data.landscape = landscape;
        const QSizeF paper = landscape ? QSizeF(297, 210) : QSizeF(210, 297);

        // Built on the default printer, which initTestCase checked is the test queue, and at the
        // same resolution as the PDF printer below.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        GridPageRenderer renderer(data);
        renderer.preparePage(&printer);
        QCOMPARE(renderer.render(&printer), 1);
        const QString pdf = nextJob();
        checkPaper(pdf, paper, 1);

        // The same pages as a PDF file from a printer of the same resolution: what the preview saves.
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("own.pdf"));
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(own);
        GridPageRenderer ownRenderer(data);
        ownRenderer.preparePage(&file);
        ownRenderer.render(&file);
        // Both PDFs are rasterised at dpi, so any difference in placement between the print path
        // and the saved file shows up as a moved ink box.
        checkSamePlace(pageImage(pdf), pageImage(own), QPointF());
        keep(pageImage(pdf), landscape ? QStringLiteral("grid-landscape") : QStringLiteral("grid"));
    }

    // The format's offset moves the print by exactly that much; 保存为PDF stays where it was.
    void offsetMovesThePrintOnly()
    {
        // Plain and moved differ only in the print offset: (3, -2) mm, which means right and up.
        ReportDocument plain = filled(QStringLiteral("送货单(二等分)"));
        ReportDocument moved = plain;
        moved.reportTemplate().print.offsetX = 3;
        moved.reportTemplate().print.offsetY = -2;

        ReportPrinter::printDirect(plain);
        const QImage plainPrint = pageImage(nextJob());
        ReportPrinter::printDirect(moved);
        const QString movedPdf = nextJob();
        checkPaper(movedPdf, QSizeF(241, 140), 1);
        const QImage movedPrint = pageImage(movedPdf);
        // The moved print is compared against the plain print, not a rendering, so only the offset
        // itself is measured.
        checkSamePlace(movedPrint, plainPrint, QPointF(3, -2));
        keep(movedPrint, QStringLiteral("offset"));

        QTemporaryDir dir;
        plain.renderToPdf(dir.filePath(QStringLiteral("plain.pdf")));
        moved.renderToPdf(dir.filePath(QStringLiteral("moved.pdf")));
        // QImage comparison is exact pixel equality: a PDF saved with an offset must look
        // identical to one saved without it.
        QCOMPARE(pageImage(dir.filePath(QStringLiteral("moved.pdf"))), pageImage(dir.filePath(QStringLiteral("plain.pdf"))));
    }

    // Three copies in one job, each named in its copy label, in order.
    void copiesCarryTheirNames()
    {
        // The copy label lian is added at the page's top-left corner, 40 by 8 mm, and the three
        // copies must come out as three pages of one job.
        ReportDocument doc = filled(QStringLiteral("送货单(A4)"));
        addCopyLabel(doc);
        doc.reportTemplate().print.copies = 3;
        doc.reportTemplate().print.copyNames = {QStringLiteral("存根"), QStringLiteral("客户"), QStringLiteral("回单")};
        ReportPrinter::printDirect(doc);
        const QString pdf = nextJob();
        checkPaper(pdf, QSizeF(210, 297), 3);
        // The queue's PDF holds the glyphs as drawings, so each page's label is told by its look: it
        // matches the copy it should be and neither of the others.
        const QList<RenderedPage> copies = doc.renderCopies();
        QCOMPARE(copies.size(), 3);
        const auto label = std::find_if(copies.first().elements.cbegin(), copies.first().elements.cend(),
                                        [](const ReportItem &item) { return item.name == QLatin1String("lian"); });
        QVERIFY(label != copies.first().elements.cend());
        // At 100 dpi this is about 3.937 px per mm, so the 40 by 8 mm label covers about 157.5 by
        // 31.5 px, rounded outward by toAlignedRect.
        const double pxPerMm = dpi / 25.4;
        const QRect area = QRectF(label->x * pxPerMm, label->y * pxPerMm, label->width * pxPerMm, label->height * pxPerMm)
                               .toAlignedRect();
        // Each copy as the program itself writes it to PDF, read by the same renderer.
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("own.pdf"));
        ReportOutput::toPdf(copies, own);
        // Page i's label must differ from its own copy at least four times less than from each
        // other copy; differences of 10, 80 and 90 pass for the first page, since 40 is below both
        // 80 and 90.
        for (int i = 0; i < 3; ++i) {
            const QImage printed = pageImage(pdf, i + 1);
            keep(printed, QStringLiteral("copy%1").arg(i + 1));
            QList<int> differences;
            for (int j = 0; j < 3; ++j)
                differences << difference(printed.copy(area), pageImage(own, j + 1).copy(area));
            for (int j = 0; j < 3; ++j) {
                if (j != i)
                    QVERIFY2(differences.at(i) * 4 < differences.at(j), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(
                        QStringLiteral("%1 %2 %3").arg(differences.at(0)).arg(differences.at(1)).arg(differences.at(2)))));
            }
        }
    }

    // A statement printed from its preview: the print dialog starts on the queue its format names,
    // and the job holds the format's copies, the first page moved by its offset.
    void statementFromThePreviewFollowsItsFormat()
    {
        ReportDocument doc = filled(QStringLiteral("客户对账单"));
        addCopyLabel(doc);
        PrintSettings &print = doc.reportTemplate().print;
        print.printer = m_queue;
        print.copies = 2;
        print.copyNames = {QStringLiteral("存根"), QStringLiteral("回单")};
        print.offsetX = 3;
        print.offsetY = -2;
        QPrinter printer(QPrinter::HighResolution);
        ReportPrinter::choosePrinter(printer, print);
        QCOMPARE(printer.printerName(), m_queue);
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
        ReportPrinter::print(doc, printer);
        const QString pdf = nextJob();
        const QList<RenderedPage> copies = doc.renderCopies();
        // renderCopies must repeat the whole document for each copy, giving twice the page count
        // for two copies.
        QCOMPARE(copies.size(), 2 * doc.render().size());
        checkPaper(pdf, QSizeF(210, 297), int(copies.size()));
        const QImage printed = pageImage(pdf);
        checkSamePlace(printed, ReportOutput::toImage(copies.first(), dpi), QPointF(3, -2));
        keep(printed, QStringLiteral("statement-preview"));
    }

    // The ruler page on the format's paper.
    void calibrationPageOnTheFormatsPaper()
    {
        const ReportDocument doc = filled(QStringLiteral("送货单(三等分)"));
        ReportPrinter::printCalibration(doc.reportTemplate(), QStringLiteral("送货单(三等分)"));
        const QString pdf = nextJob();
        checkPaper(pdf, QSizeF(241, 93), 1);
        const RenderedPage page = CalibrationPage::render(doc.reportTemplate(), QStringLiteral("送货单(三等分)"));
        QTemporaryDir dir;
        ReportOutput::toPdf({page}, dir.filePath(QStringLiteral("own.pdf")));
        const QImage printed = pageImage(pdf);
        checkSamePlace(printed, pageImage(dir.filePath(QStringLiteral("own.pdf"))), QPointF());
        keep(printed, QStringLiteral("calibration"));
    }

    // A queue that cannot print is named before anything goes out.
    void unusableQueuesAreNamed_data()
    {
        // command makes the queue unusable and undo restores it; message holds %1 for the queue
        // name.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("message");
        QTest::newRow("stopped") << "cupsdisable" << "cupsenable" << QStringLiteral("打印机“%1”已停止");
        QTest::newRow("refusing jobs") << "cupsreject" << "cupsaccept" << QStringLiteral("打印机“%1”不接受打印任务");
    }
    void unusableQueuesAreNamed()
    {
        QFETCH(QString, command);
        QFETCH(QString, undo);
        QFETCH(QString, message);
        // execute returns the tool's exit code, so 0 means the queue state was actually changed.
        QCOMPARE(QProcess::execute(command, {m_queue}), 0);
        const ReportDocument doc = filled(QStringLiteral("送货单(二等分)"));
        QString error;
        try {
            ReportPrinter::printDirect(doc);
        } catch (const CoreError &e) {
            error = e.userMessage();
        }
        // Undo runs before the checks on the error, so a failed check does not leave the queue
        // stopped for the tests that follow. If printDirect threw nothing, error stays empty and
        // startsWith fails.
        QCOMPARE(QProcess::execute(undo, {m_queue}), 0);
        QVERIFY2(error.startsWith(message.arg(m_queue)), qPrintable(error));
        // Every PDF in the folder has been claimed, so an equal count means no new file appeared.
        QCOMPARE(jobFiles().size(), m_seen.size()); // nothing printed
    }

    void missingPrinterIsNamed()
    {
        // A printer name that is not a queue must raise a CoreError naming it; QFAIL runs only if
        // printDirect returns normally.
        ReportDocument doc = filled(QStringLiteral("送货单(二等分)"));
        doc.reportTemplate().print.printer = QStringLiteral("针式打印机");
        try {
            ReportPrinter::printDirect(doc);
            QFAIL("printed on a printer that does not exist");
        } catch (const CoreError &e) {
            QVERIFY2(e.userMessage().startsWith(QStringLiteral("找不到打印机“针式打印机”")), qPrintable(e.userMessage()));
        }
        // Named explicitly, the test queue prints.
        doc.reportTemplate().print.printer = m_queue;
        ReportPrinter::printDirect(doc);
        checkPaper(nextJob(), QSizeF(241, 140), 1);
    }

private:
    // A format missing from the database stops the whole run. The document is filled from every
    // data set that SampleData::forTemplate returns for its template, plus fixed texts: gsmc,
    // which checkTitleOnTop looks for, and shdno.
    ReportDocument filled(const QString &format)
    {
        std::optional<ReportDocument> doc = ReportDocument::fromBbmc(m_db->db(), format);
        if (!doc)
            qFatal("no shipped format %s", qPrintable(format));
        const auto sets = SampleData::forTemplate(doc->reportTemplate(), 5);
        for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
            doc->setDataSet(it.key(), it.value());
        doc->setText(QStringLiteral("gsmc"), QStringLiteral("青禾五金贸易有限公司"));
        doc->setText(QStringLiteral("shdno"), QStringLiteral("2026120003"));
        return *doc;
    }

    // Puts the item that copiesCarryTheirNames looks up by name on the first band of the template.
    static void addCopyLabel(ReportDocument &doc)
    {
        ReportItem label;
        label.name = QStringLiteral("lian");
        label.x = 0;
        label.y = 0;
        label.width = 40;
        label.height = 8;
        label.fontSize = 14;
        doc.reportTemplate().bands.first().items.append(label);
    }

    QStringList jobFiles() const
    {
        // Returns bare file names, which are also the keys stored in m_seen.
        return QDir(m_out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // The PDF of the job just sent, once the queue has finished writing it.
    QString nextJob()
    {
        // Polls for up to 120 s, pausing 200 ms between scans, and qWait processes events while it
        // waits. A timeout stops the whole run through qFatal.
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            for (const QString &name : jobFiles()) {
                if (m_seen.contains(name))
                    continue;
                const QString path = QDir(m_out).filePath(name);
                // cups-pdf writes through Ghostscript; the file is done when pdfinfo can read it.
                QProcess info;
                info.start(QStringLiteral("pdfinfo"), {path});
                info.waitForFinished();
                // A zero exit from pdfinfo is taken to mean the file is complete. Only then is the
                // name claimed, so a half-written file is looked at again on the next scan.
                if (info.exitCode() == 0) {
                    m_seen.insert(name);
                    return path;
                }
            }
            QTest::qWait(200);
        }
        qFatal("no PDF came out of the queue %s", qPrintable(m_queue));
    }

    // Size in points with width as width, and the page count.
    static void checkPaper(const QString &pdf, const QSizeF &paperMm, int pages)
    {
        const QString info = PdfText::info(pdf);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        const double width = size.captured(1).toDouble();
        const double height = size.captured(2).toDouble();
        const double wantWidth = paperMm.width() * 72 / 25.4;
        const double wantHeight = paperMm.height() * 72 / 25.4;
        QVERIFY2(std::abs(width - wantWidth) < 1.5 && std::abs(height - wantHeight) < 1.5,
                 qPrintable(QStringLiteral("%1 x %2 pts, wanted %3 x %4").arg(width).arg(height).arg(wantWidth).arg(wantHeight)));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page rot:\\s+0\\b"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))), qPrintable(info));
    }

    // Rasterises one page, first page by default, to base.png inside a temporary folder that is
    // removed on return after the image is loaded. If pdftoppm fails the result is a null image.
    // RGB32 lets ink read scan lines as QRgb.
    static QImage pageImage(const QString &pdf, int page = 1)
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("page"));
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                        QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                                        QStringLiteral("-l"), QString::number(page), pdf, base});
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    // Dark pixels of one image with no dark pixel near them in the other, both ways: two renderers
    // never put a glyph's edge on the same pixel.
    static int difference(const QImage &a, const QImage &b)
    {
        // Dark means a grey level below 128; positions outside the image count as not dark, so
        // edges need no special case.
        const auto dark = [](const QImage &image, int x, int y) {
            return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
        };
        const auto unmatched = [&dark](const QImage &from, const QImage &to) {
            int count = 0;
            for (int y = 0; y < from.height(); ++y) {
                for (int x = 0; x < from.width(); ++x) {
                    if (!dark(from, x, y))
                        continue;
                    // Searching the 3 by 3 neighbourhood lets a pixel match a dark pixel up to one
                    // pixel away in any direction.
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy) {
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = dark(to, x + dx, y + dy);
                    }
                    count += !near;
                }
            }
            return count;
        };
        return unmatched(a, b) + unmatched(b, a);
    }

    // The rectangle holding every dark pixel.
    static QRect ink(const QImage &image)
    {
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(line[x]) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // The print holds what the reference holds, at the same place moved by shiftMm, same size.
    static void checkSamePlace(const QImage &printed, const QImage &reference, QPointF shiftMm)
    {
        // Sizes may differ by the rounding of the last pixel.
        QVERIFY2(std::abs(printed.width() - reference.width()) <= 1 && std::abs(printed.height() - reference.height()) <= 1,
                 qPrintable(QStringLiteral("%1x%2 px, expected %3x%4").arg(printed.width()).arg(printed.height())
                                .arg(reference.width()).arg(reference.height())));
        const QRect got = ink(printed);
        const QRect want = ink(reference);
        // A reference with no ink would make the edge comparison meaningless.
        QVERIFY(!want.isEmpty());
        const double mmPerPixel = 25.4 / dpi;
        const auto near = [&](int gotPx, int wantPx, double shift) {
            return std::abs((gotPx - wantPx) * mmPerPixel - shift) <= 0.6;
        };
        QVERIFY2(near(got.left(), want.left(), shiftMm.x()) && near(got.right(), want.right(), shiftMm.x())
                     && near(got.top(), want.top(), shiftMm.y()) && near(got.bottom(), want.bottom(), shiftMm.y()),
                 qPrintable(QStringLiteral("ink at (%1,%2)-(%3,%4) px, expected (%5,%6)-(%7,%8) moved by %9, %10 mm")
                                .arg(got.left()).arg(got.top()).arg(got.right()).arg(got.bottom())
                                .arg(want.left()).arg(want.top()).arg(want.right()).arg(want.bottom())
                                .arg(shiftMm.x()).arg(shiftMm.y())));
    }

    // The company name, the note's title line, is inked where the page puts it: in the top part.
    static void checkTitleOnTop(const QImage &printed, const RenderedPage &page)
    {
        for (const ReportItem &item : page.elements) {
            if (item.name != QLatin1String("gsmc"))
                continue;
            const double pxPerMm = dpi / 25.4;
            const QRect area = QRectF(item.x * pxPerMm, item.y * pxPerMm, item.width * pxPerMm, item.height * pxPerMm)
                                   .toAlignedRect()
                                   .intersected(printed.rect());
            QVERIFY(item.y + item.height < page.paperSize.height() / 3);
            QVERIFY2(!ink(printed.copy(area)).isEmpty(), "no title where the page puts it");
            return;
        }
        QFAIL("the page has no title gsmc");
    }

    // Saves only when QINGHE_CUPS_KEEP names a folder; otherwise it does nothing.
    void keep(const QImage &image, const QString &name) const
    {
        if (!m_keep.isEmpty())
            image.save(QDir(m_keep).filePath(name + QStringLiteral(".png")));
    }

    QString m_queue;
    QString m_out;
    QString m_keep; // a folder to keep the pages as PNG, to look at them
    std::unique_ptr<TempDatabase> m_db;
    // Names of the output PDFs already handed out, kept across all tests, so nextJob returns only
    // a job sent after them.
    QSet<QString> m_seen;
};

QTEST_MAIN(TestCupsPrinting)
#include "cups_printcheck.moc"
