#pragma once

#include "report/render/RenderedPage.h"

#include <QImage>
#include <QList>
#include <QString>

class QPrinter;

// Finished pages out to a PDF file, a printer or an image. Failures throw CoreError.
namespace ReportOutput {

void toPdf(const QList<RenderedPage> &pages, const QString &path);

// Prints on a printer already set up (by a dialog or by name); paper size follows each page.
void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer);

// Prints without any dialog on the printer of that name, or the default printer when empty.
void toPrinterNamed(const QList<RenderedPage> &pages, const QString &printerName, int copies = 1);

// The page as a white image at dpi dots per inch (preview, tests).
QImage toImage(const RenderedPage &page, double dpi);

} // namespace ReportOutput
