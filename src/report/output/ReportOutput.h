#pragma once

#include "report/render/RenderedPage.h"

#include <QImage>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// Finished pages out to a PDF file, any paged device or an image. Failures throw CoreError.
// Printers are reached through ReportPrinter (src/print), the one library that links Qt PrintSupport.
namespace ReportOutput {

void toPdf(const QList<RenderedPage> &pages, const QString &path);

// Paints every page on the device, each page's paper size set before it; failure is the message
// thrown when the device cannot be painted on.
void toPagedDevice(const QList<RenderedPage> &pages, QPagedPaintDevice &device, const QString &failure);

// The page as a white image at dpi dots per inch (preview, tests).
QImage toImage(const RenderedPage &page, double dpi);

} // namespace ReportOutput
