#pragma once

#include "report/render/RenderedPage.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QString>

class QPagedPaintDevice;

// Finished pages out to a PDF file, any paged device or an image. Failures throw CoreError.
// Printers are reached through ReportPrinter (src/print), the one library that links Qt PrintSupport.
namespace ReportOutput {

// offsetMm moves everything on the paper; only a print job for a printer that feeds off gives one.
void toPdf(const QList<RenderedPage> &pages, const QString &path, QPointF offsetMm = QPointF());

// The paper exactly as it is, width as width, never flagged landscape: the page size a printer gets.
QPageLayout exactLayout(const QSizeF &paperMm, const QMarginsF &marginsMm);
QPageLayout layoutFor(const RenderedPage &page);

// Paints every page on the device, each page's paper size set before it; failure is the message
// thrown when the device cannot be painted on.
void toPagedDevice(const QList<RenderedPage> &pages, QPagedPaintDevice &device, const QString &failure,
                   QPointF offsetMm = QPointF());

// The page as a white image at dpi dots per inch (preview, tests).
QImage toImage(const RenderedPage &page, double dpi);

} // namespace ReportOutput
