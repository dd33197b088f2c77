#include "report/output/ReportOutput.h"

#include "core/common/CoreError.h"
#include "report/render/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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

} // namespace

void toPagedDevice(const QList<RenderedPage> &pages, QPagedPaintDevice &device, const QString &failure)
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

void toPdf(const QList<RenderedPage> &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("qinghe"));
    toPagedDevice(pages, writer, QStringLiteral("无法写入 PDF 文件 %1。").arg(path));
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
