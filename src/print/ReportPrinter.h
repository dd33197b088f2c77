#pragma once

#include "report/render/RenderedPage.h"

#include <QList>
#include <QString>

class QPrinter;
class ReportDocument;

// Finished pages and filled reports out to a printer. Failures throw CoreError.
namespace ReportPrinter {

// Prints on a printer already set up (by a dialog or by name); paper size follows each page.
void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer);

// Prints without any dialog on the printer of that name, or the default printer when empty.
void toPrinterNamed(const QList<RenderedPage> &pages, const QString &printerName, int copies = 1);

// The report on the printer of that name without a dialog, or on the default printer when empty.
void printDirect(const ReportDocument &document, const QString &printerName = QString(), int copies = 1);

// The report on the default printer, once: the shape of a NoteReport::Output.
void toDefaultPrinter(const ReportDocument &document);

void print(const ReportDocument &document, QPrinter &printer);

} // namespace ReportPrinter
