#include "print/ReportPrinter.h"

#include "core/common/CoreError.h"
#include "report/ReportDocument.h"
#include "report/output/ReportOutput.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ReportPrinter {

void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer)
{
    printer.setFullPage(true);
    ReportOutput::toPagedDevice(pages, printer, QStringLiteral("无法在打印机“%1”上打印。").arg(printer.printerName()));
}

void toPrinterNamed(const QList<RenderedPage> &pages, const QString &printerName, int copies)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        throw CoreError(printerName.isEmpty() ? QStringLiteral("没有默认打印机，请先安装或设置打印机。")
                                              : QStringLiteral("找不到打印机“%1”。").arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, copies));
    toPrinter(pages, printer);
}

void printDirect(const ReportDocument &document, const QString &printerName, int copies)
{
    toPrinterNamed(document.render(), printerName, copies);
}

void toDefaultPrinter(const ReportDocument &document)
{
    printDirect(document);
}

void print(const ReportDocument &document, QPrinter &printer)
{
    toPrinter(document.render(), printer);
}

} // namespace ReportPrinter
