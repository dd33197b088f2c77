#pragma once

#include "report/render/RenderedPage.h"
#include "report/template/PrintSettings.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPrinter;
class ReportDocument;
struct ReportTemplate;

// Finished pages and filled reports out to a printer. Failures throw CoreError.
//
// Printing without a dialog goes straight to the CUPS queue as one job: every page exactly its own
// paper size (custom media, never an orientation flag), the format's offset applied, its copies
// with their names. The queue is checked first (missing, stopped, not accepting) and the job's
// acceptance is checked after, so a print that did not go out is never taken for one that did.
namespace ReportPrinter {

// Prints on a printer already set up by the print dialog (its page range included); paper size
// follows each page.
void toPrinter(const QList<RenderedPage> &pages, QPrinter &printer, QPointF offsetMm = QPointF());

// The printer the print dialog starts on for a format: the one its settings name, checked as
// printDirect checks it (a missing, stopped or refusing queue throws), else the default printer.
void choosePrinter(QPrinter &printer, const PrintSettings &settings);

// The report as its format asks: its printer (the default printer when it names none), its
// offset and its copies. The shape of a NoteReport::Output.
void printDirect(const ReportDocument &document);

// Pages as one job on the printer those settings name; only their printer and offset are used.
void printPages(const QList<RenderedPage> &pages, const PrintSettings &settings, const QString &title);

// "打印校准页": the ruler page on the format's paper, printer and current offset.
void printCalibration(const ReportTemplate &format, const QString &formatName);

// The print job as the printer gets it, written to a PDF file (what printDirect sends).
void writeJob(const ReportDocument &document, const QString &path);

// The report through the print dialog's printer, with the format's offset and copies; a page range
// chosen in the dialog is taken from each copy.
void print(const ReportDocument &document, QPrinter &printer);

// The printers CUPS knows, and the default one (empty when there is none).
QStringList printerNames();
QString defaultPrinterName();

} // namespace ReportPrinter
