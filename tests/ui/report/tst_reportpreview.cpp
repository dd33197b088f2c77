/*
 * Checks ReportPreview: paging and zoom over hand-built RenderedPage lists, the message for an
 * empty report, and how a ReportDocument whose print settings ask for named copies and an offset
 * is shown, saved as PDF and printed. File and print dialogs are answered by whenShown callbacks.
 * The PDFs are read back as text through PdfText and as pixels by rasterising the first page with
 * pdftoppm at dpi, so the saved and printed output can be compared by position.
 */
#include "report/ReportDocument.h"
#include "report/render/RenderedPage.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
#include "ui/report/ReportPageView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rasterising resolution in dots per inch; mm turns millimetres into pixels at it, for example 3
// mm gives 3 × 100 / 25.4 ≈ 11.8, rounded to 12.
constexpr double dpi = 100;

int mm(double value)
{
    return qRound(value * dpi / 25.4);
}

// The first page at dpi.
QImage pageImage(const QString &pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile makes pdftoppm write only the first page, named base with .png added, inside the
    // temporary directory, which is removed when the function returns after the image is loaded.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                    QStringLiteral("-singlefile"), pdf, base});
    // Both compared images are converted to one format, so QCOMPARE compares their pixels rather
    // than their formats.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The rectangle holding every dark pixel.
QRect ink(const QImage &image)
{
    // Starts as a null QRect; uniting it with each pixel whose grey value is under 128 grows it to
    // the bounding box, and a page with no such pixel gives an empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    // Builds count pages of 241 × 140 mm paper, each with one text element reading 第N页 so the
    // pages can be told apart.
    static QList<RenderedPage> pages(int count)
    {
        QList<RenderedPage> list;
        for (int i = 0; i < count; ++i) {
            RenderedPage page;
            page.paperSize = QSizeF(241, 140);
            ReportItem text;
            text.text = QStringLiteral("第%1页").arg(i + 1);
            page.elements.append(text);
            list.append(page);
        }
        return list;
    }

private slots:
    void pagesThroughAndZooms()
    {
        ReportPreview preview(pages(3));
        auto *label = preview.findChild<QLabel *>(QStringLiteral("pageLabel"));
        const auto click = [&preview](const char *name) {
            preview.findChild<QPushButton *>(QString::fromLatin1(name))->click();
        };
        QCOMPARE(label->text(), QStringLiteral("第 1 页 / 共 3 页"));
        // Three clicks from the first of three pages end on the last page: nextPage stops at the
        // end, and currentPage counts from zero.
        click("nextPage");
        click("nextPage");
        click("nextPage");
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("第 3 页 / 共 3 页"));
        click("firstPage");
        QCOMPARE(preview.currentPage(), 0);
        click("lastPage");
        QCOMPARE(preview.currentPage(), 2);

        auto *view = preview.findChild<ReportPageView *>(QStringLiteral("pageView"));
        const int width = view->width();
        // One zoom step must grow the view by more than 20 percent.
        click("zoomIn");
        QVERIFY(view->width() > width * 1.2);
        // The page is drawn to scale: 241 mm at the zoom.
        QVERIFY(std::abs(view->width() - 241 * view->pixelsPerMm()) < 3);
    }

    // A report whose format prints 2 named copies moved by an offset: the preview shows and saves one
    // copy as designed, its label as drawn, nothing moved; its print (through the print dialog, here
    // to a file) holds both copies, each named, moved by the offset.
    void reportPrintsAsItsFormatAsksAndSavesAsDesigned()
    {
        ReportTemplate t;
        t.page.width = 241;
        t.page.height = 140;
        ReportItem number;
        number.name = QStringLiteral("shdno");
        number.x = 10;
        number.y = 10;
        number.width = 80;
        number.height = 8;
        number.text = QStringLiteral("N0.2026120003");
        ReportItem label = number;
        label.name = QStringLiteral("lian");
        label.x = 150;
        label.text = QStringLiteral("联次");
        ReportBand header;
        header.type = ReportBand::Type::PageHeader;
        header.height = 20;
        header.items = {number, label};
        t.bands = {header};
        const ReportDocument designed(t);
        ReportDocument report = designed;
        // Only the copy gets print settings; designed keeps the defaults and is rendered below as
        // the reference.
        report.reportTemplate().print.copies = 2;
        report.reportTemplate().print.copyNames = {QStringLiteral("存根"), QStringLiteral("回单")};
        report.reportTemplate().print.offsetX = 3;
        report.reportTemplate().print.offsetY = -2;

        ReportPreview preview(report);
        // Copies are applied only when printing, so the preview still has a single page.
        QCOMPARE(preview.pages().size(), 1);
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(), QStringLiteral("第 1 页 / 共 1 页"));

        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
        // whenShown returns a timer held by a QPointer; deleting it after the click ends the wait,
        // and if the timer is already gone the pointer reads null and the delete does nothing.
        QPointer<QTimer> waiting = whenShown<QFileDialog>([&saved](QFileDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(saved);
            static_cast<QDialog *>(dialog)->accept();
        });
        preview.findChild<QPushButton *>(QStringLiteral("savePdf"))->click();
        delete waiting.data();
        const QStringList savedPages = PdfText::pages(saved);
        QCOMPARE(savedPages.size(), 1);
        QVERIFY2(savedPages.first().contains(QStringLiteral("联次")), qPrintable(savedPages.first()));
        const QString reference = dir.filePath(QStringLiteral("designed.pdf"));
        designed.renderToPdf(reference);
        // The saved PDF must match a render of the untouched document on the first page, pixel for
        // pixel: no offset, no copy name.
        QCOMPARE(pageImage(saved), pageImage(reference));

        const QString job = dir.filePath(QStringLiteral("job.pdf"));
        waiting = whenShown<QPrintDialog>([&job](QPrintDialog *dialog) {
            // The last printer the dialog offers is "print to file (PDF)".
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->count() - 1);
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(job);
            dialog->accept();
        });
        QSignalSpy printed(&preview, &ReportPreview::printed);
        preview.findChild<QPushButton *>(QStringLiteral("print"))->click();
        delete waiting.data();
        // One print action emits printed once, even though it produces two pages.
        QCOMPARE(printed.count(), 1);
        const QStringList jobPages = PdfText::pages(job);
        QCOMPARE(jobPages.size(), 2);
        // Page i carries only its own copy name, and the designed label text 联次 is replaced on
        // both pages.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(jobPages.at(i).contains(i == 0 ? QStringLiteral("存根") : QStringLiteral("回单"))
                         && !jobPages.at(i).contains(i == 0 ? QStringLiteral("回单") : QStringLiteral("存根"))
                         && !jobPages.at(i).contains(QStringLiteral("联次")),
                     qPrintable(jobPages.at(i)));
        }
        // The number (left of the copy label, whose text differs) moved by the offset.
        const QRect numberArea(0, 0, mm(120), mm(140));
        // The left 120 mm holds the number, drawn from x 10 to 90 mm, but not the copy label at x
        // 150 mm whose text differs between the two files.
        const QRect before = ink(pageImage(saved).copy(numberArea));
        const QRect after = ink(pageImage(job).copy(numberArea));
        QVERIFY(!before.isEmpty());
        // The expected shift is mm(3) = 12 px to the right and, for offsetY -2, mm(2) = 8 px up,
        // so the top difference plus 8 must be near zero; one pixel of rounding is allowed either
        // way.
        QVERIFY2(std::abs(after.left() - before.left() - mm(3)) <= 1 && std::abs(after.top() - before.top() + mm(2)) <= 1,
                 qPrintable(QStringLiteral("moved by %1, %2 px").arg(after.left() - before.left()).arg(after.top() - before.top())));
    }

    void emptyReportSaysSo()
    {
        // With no pages at all, the label shows a message in place of a page count.
        ReportPreview preview(QList<RenderedPage>{});
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(), QStringLiteral("没有可打印的内容"));
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
