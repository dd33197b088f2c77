#include "report/output/ReportOutput.h"

#include "core/common/CoreError.h"
#include "report/render/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ReportOutput {

namespace {

QPageLayout layoutFor(const RenderedPage &page)
{
    // Sizes are given as they print; continuous forms are usually wider than high.
    const QSizeF size = page.paperSize;
    const bool landscape = size.width() > size.height();
    const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

template<typename Device>
void paintAll(const QList<RenderedPage> &pages, Device &device, const QString &failure)
{
    if (pages.isEmpty())
        return;
    device.setPageLayout(layoutFor(pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        throw CoreError(failure);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutFor(pages.at(i)));
            device.newPage();
        }
        PagePainter::paint(painter, pages.at(i), PagePainter::truePixelsPerMm(painter));
    }
    painter.end();
}

} // namespace

void toPdf(const QList<RenderedPage> &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("qinghe"));
    paintAll(pages, writer, QStringLiteral("无法写入 PDF 文件 %1。").arg(path));
}

void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer)
{
    printer.setFullPage(true);
    paintAll(pages, printer, QStringLiteral("无法在打印机“%1”上打印。").arg(printer.printerName()));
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

QImage toImage(const RenderedPage &page, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    QImage image(std::max(1, qRound(page.paperSize.width() * pixelsPerMm)),
                 std::max(1, qRound(page.paperSize.height() * pixelsPerMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter::paint(painter, page, pixelsPerMm);
    return image;
}

} // namespace ReportOutput
