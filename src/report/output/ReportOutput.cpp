/*
 * Sends rendered pages to a paged device such as a printer or PDF writer, or draws a single page
 * into an image. Every page layout comes from exactLayout, so the paper is given in millimetres
 * with an exact size match and portrait orientation. PagePainter::paint does the drawing, given
 * the painter and the pixels per millimetre.
 */
#include "report/output/ReportOutput.h"

#include "core/common/CoreError.h"
#include "report/render/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ReportOutput {

namespace {

} // namespace

QPageLayout exactLayout(const QSizeF &paperMm, const QMarginsF &marginsMm)
{
    // Never a landscape flag: a printer would get the transposed media and turn the content, and a
    // continuous-form printer fed 241 mm wide paper would print a 241 × 140 note sideways.
    return QPageLayout(QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, marginsMm, QPageLayout::Millimeter);
}

QPageLayout layoutFor(const RenderedPage &page)
{
    return exactLayout(page.paperSize, QMarginsF(0, 0, 0, 0));
}

void toPagedDevice(const QList<RenderedPage> &pages, QPagedPaintDevice &device, const QString &failure,
                   QPointF offsetMm)
{
    // With no pages the device is left untouched and no painting starts.
    if (pages.isEmpty())
        return;
    // The first page's layout must be set before begin(); each later page sets its own layout
    // before newPage(), so pages of different paper sizes each get their own sheet.
    device.setPageLayout(layoutFor(pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        throw CoreError(failure);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutFor(pages.at(i)));
            device.newPage();
        }
        const double pixelsPerMm = PagePainter::truePixelsPerMm(painter);
        // save() and restore() keep each page's offset translation from adding onto the next
        // page's.
        painter.save();
        painter.translate(offsetMm * pixelsPerMm);
        PagePainter::paint(painter, pages.at(i), pixelsPerMm);
        painter.restore();
    }
    painter.end();
}

void toPdf(const QList<RenderedPage> &pages, const QString &path, QPointF offsetMm)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("qinghe"));
    toPagedDevice(pages, writer, QStringLiteral("无法写入 PDF 文件 %1。").arg(path), offsetMm);
}

QImage toImage(const RenderedPage &page, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    // Sizes are rounded and kept at least 1 pixel; a 210 mm width at 300 dpi gives 210 * 11.811,
    // about 2480 pixels.
    QImage image(std::max(1, qRound(page.paperSize.width() * pixelsPerMm)),
                 std::max(1, qRound(page.paperSize.height() * pixelsPerMm)), QImage::Format_RGB32);
    // Dots per metre is dpi / 0.0254, so 300 dpi is stored as 11811.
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
