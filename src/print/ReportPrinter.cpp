/*
 * Sends rendered report pages to a printer in two ways. Without a dialog, printPages checks the
 * named or default CUPS queue, writes the pages to a PDF in a temporary folder with the format's
 * offset, and submits that file with its paper size as custom media. printDirect and
 * printCalibration feed printPages, and writeJob writes the same PDF to a path instead. With a
 * dialog, toPrinter and print narrow the pages to the dialog's page range and paint them onto the
 * QPrinter it set up, and choosePrinter points that QPrinter at the format's queue beforehand.
 * printerNames and defaultPrinterName ask CUPS directly.
 */
#include "print/ReportPrinter.h"

#include "core/common/CoreError.h"
#include "report/CalibrationPage.h"
#include "report/ReportDocument.h"
#include "report/output/ReportOutput.h"

#include <QRegularExpression>
#include <QPrinter>
#include <QTemporaryDir>

#include <cups/cups.h>

namespace ReportPrinter {

namespace {

// The format's X and Y offsets in millimetres, in the form the output writers take.
QPointF offsetOf(const PrintSettings &settings)
{
    return QPointF(settings.offsetX, settings.offsetY);
}

// The queue's own state, asked of CUPS: missing, stopped and refusing queues are named.
QString checkedQueue(const QString &name)
{
    // An empty name passes null, which makes CUPS return the default destination; the name used
    // from here on is the one CUPS reports.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.toUtf8().constData(), nullptr);
    if (!dest) {
        throw CoreError(name.isEmpty() ? QStringLiteral("没有默认打印机，请先安装或设置打印机。")
                                       : QStringLiteral("找不到打印机“%1”，请检查打印机是否已安装，或在报表格式的打印设置中另选一台。").arg(name));
    }
    const QString queue = QString::fromUtf8(dest->name);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // Both options come back as text, and CUPS reports printer-state 5 for a stopped queue. The
    // results are kept as bools before the destination is freed, because the option strings belong
    // to it.
    const bool stopped = state && QByteArray(state) == "5";
    const bool refusing = accepting && QByteArray(accepting) == "false";
    cupsFreeDests(1, dest);
    if (stopped)
        throw CoreError(QStringLiteral("打印机“%1”已停止，请先让它恢复工作。").arg(queue));
    if (refusing)
        throw CoreError(QStringLiteral("打印机“%1”不接受打印任务，请检查打印机。").arg(queue));
    return queue;
}

QString mmText(double value)
{
    // Two decimals, then trailing zeros and a bare point are cut off: 210 gives "210" and 100.5
    // gives "100.5".
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The pages of the print dialog's page range (1-based, both ends included), or all of them.
QList<RenderedPage> chosenPages(const QList<RenderedPage> &pages, const QPrinter &printer)
{
    // Only an explicit range with a start counts, and a missing end runs to the last page. For
    // five pages and a range from 2 with no end, last is 5 and mid(1, 4) gives pages 2 to 5; a
    // start past the end yields no pages.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return pages;
    const int last = printer.toPage() > 0 ? printer.toPage() : int(pages.size());
    return pages.mid(printer.fromPage() - 1, std::max(0, last - printer.fromPage() + 1));
}

void paint(const QList<RenderedPage> &pages, QPrinter &printer, QPointF offsetMm)
{
    // Full-page mode puts the origin at the paper's corner rather than at the printable area, so
    // the offset is measured from the paper edge.
    printer.setFullPage(true);
    ReportOutput::toPagedDevice(pages, printer, QStringLiteral("无法在打印机“%1”上打印。").arg(printer.printerName()),
                                offsetMm);
}

} // namespace

void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer, QPointF offsetMm)
{
    // The range is applied once to the whole list here, unlike print, which applies it to each
    // copy.
    paint(chosenPages(pages, printer), printer, offsetMm);
}

void choosePrinter(QPrinter &printer, const PrintSettings &settings)
{
    if (!settings.printer.isEmpty())
        printer.setPrinterName(checkedQueue(settings.printer));
}

void printPages(const QList<RenderedPage> &pages, const PrintSettings &settings, const QString &title)
{
    // No pages means nothing is sent, and the queue is not checked either.
    if (pages.isEmpty())
        return;
    const QString queue = checkedQueue(settings.printer);
    // The folder and the PDF in it are removed when this function returns, after cupsPrintFile has
    // been called.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw CoreError(QStringLiteral("无法准备打印任务：临时文件夹不能建立。"));
    const QString path = folder.filePath(QStringLiteral("job.pdf"));
    ReportOutput::toPdf(pages, path, offsetOf(settings));

    // The page size as custom media, width first, so that the queue feeds the paper as it is.
    const QSizeF paper = pages.first().paperSize;
    const QByteArray media = QStringLiteral("Custom.%1x%2mm").arg(mmText(paper.width()), mmText(paper.height())).toUtf8();
    // PageSize is given in points: 210 mm × 72 / 25.4 is 595.3, rounded to 595.
    const QByteArray pageSize = QStringLiteral("Custom.%1x%2").arg(qRound(paper.width() * 72 / 25.4)).arg(qRound(paper.height() * 72 / 25.4)).toUtf8();
    cups_option_t *options = nullptr;
    int count = 0;
    count = cupsAddOption("media", media.constData(), count, &options);
    count = cupsAddOption("PageSize", pageSize.constData(), count, &options);
    // Keeps the queue from scaling the page to its printable area, so positions stay as laid out.
    count = cupsAddOption("fit-to-page", "false", count, &options);
    const int job = cupsPrintFile(queue.toUtf8().constData(), path.toLocal8Bit().constData(),
                                  title.isEmpty() ? "qinghe" : title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    // cupsPrintFile returns 0 when no job was created; the CUPS error text then goes into the
    // message.
    if (job <= 0) {
        throw CoreError(QStringLiteral("打印机“%1”没有接受打印任务：%2").arg(queue, QString::fromUtf8(cupsLastErrorString())));
    }
}

void printDirect(const ReportDocument &document)
{
    printPages(document.renderCopies(), document.reportTemplate().print, document.reportTemplate().title);
}

void printCalibration(const ReportTemplate &format, const QString &formatName)
{
    printPages({CalibrationPage::render(format, formatName)}, format.print, QStringLiteral("打印校准页"));
}

void writeJob(const ReportDocument &document, const QString &path)
{
    ReportOutput::toPdf(document.renderCopies(), path, offsetOf(document.reportTemplate().print));
}

void print(const ReportDocument &document, QPrinter &printer)
{
    QList<RenderedPage> pages;
    // Each copy is rendered and cut to the dialog's range on its own, so a range of 1 to 2 with
    // three copies sends six pages.
    for (int copy = 0; copy < document.copyCount(); ++copy)
        pages += chosenPages(document.renderCopy(copy), printer);
    paint(pages, printer, offsetOf(document.reportTemplate().print));
}

QStringList printerNames()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Named instances of a queue are skipped, so each queue is listed once by its plain name.
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    }
    cupsFreeDests(count, dests);
    names.removeDuplicates();
    return names;
}

QString defaultPrinterName()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return QString();
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

} // namespace ReportPrinter
