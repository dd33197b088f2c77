/*
 * Runs the print, preview and batch-print steps for any delivery note described by a Note of
 * callbacks. run checks ready, then opens SprnForm modally. The window's print and preview signals
 * call print and preview, which call the note's callbacks, turn a CoreError into a message, tell
 * the clerk through tell, and open NotePreviewDialog when a document came back. storedNote builds
 * the Note for a stored note, and batchPrinter serves batch screens. Direct output is
 * ReportPrinter::printDirect unless setPrinterOutput replaced it.
 */
#include "ui/delivery/NotePrintFlow.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "print/ReportPrinter.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/report/SprnForm.h"
#include "ui/widgets/MessageBoxes.h"

NotePrintFlow::Step NotePrintFlow::Step::of(NoteReport::Loaded loaded)
{
    // The refusal becomes a warning; failed and closesWindow stay false.
    Step step;
    step.document = std::move(loaded.document);
    step.message = loaded.refusal;
    return step;
}

NotePrintFlow::NotePrintFlow(AppContext *context, QWidget *screen)
    : QObject(screen), m_context(context), m_screen(screen)
{
}

NoteReport::Output NotePrintFlow::printerOutput() const
{
    if (m_printerOutput)
        return m_printerOutput;
    return ReportPrinter::printDirect;
}

bool NotePrintFlow::run(const Note &note)
{
    // ready is optional: an unset check lets the window open.
    if (note.ready && !note.ready())
        return false;
    SprnForm window(m_context, m_screen);
    window.setPrintMode(note.windowMode, note.formatName);
    bool printed = false;
    // Captures window and printed by reference; this holds only because exec below blocks until
    // the window closes.
    connect(&window, &SprnForm::printRequested, this, [&] {
        // The 直接打印 flag is read from the settings at each click, so a change takes effect without
        // reopening the window.
        const bool direct = SettingsRow::load(m_context->db()).flag(QStringLiteral("直接打印"));
        if (print(note, window.formatName(), direct)) {
            printed = true;
            window.accept();
        }
    });
    connect(&window, &SprnForm::previewRequested, this, [&] { preview(note, window.formatName()); });
    window.exec();
    return printed;
}

bool NotePrintFlow::print(const Note &note, const QString &formatName, bool direct)
{
    m_context->log(QStringLiteral("打印送货单-打印"));
    Step step;
    try {
        // Without direct printing, an empty Output is passed, so nothing is printed and the
        // document goes to the preview below.
        step = note.print(formatName, direct ? printerOutput() : NoteReport::Output());
    } catch (const CoreError &error) {
        step.message = error.userMessage();
    }
    tell(step);
    if (!step.document)
        return step.closesWindow;
    if (!direct)
        showPreview(*step.document);
    return true;
}

void NotePrintFlow::preview(const Note &note, const QString &formatName)
{
    m_context->log(QStringLiteral("打印送货单-预览"));
    Step step;
    try {
        step = note.preview(formatName);
    } catch (const CoreError &error) {
        step.message = error.userMessage();
    }
    tell(step);
    if (step.document)
        showPreview(*step.document);
}

NotePrintFlow::Note NotePrintFlow::storedNote(AppContext *context, qint64 psid, const QString &formatName)
{
    Note note;
    note.windowMode = QStringLiteral("s");
    note.formatName = formatName;
    // Printed straight to the printer, the note is posted exactly when its print goes out.
    note.print = [context, psid](const QString &format, const NoteReport::Output &output) {
        return Step::of(NoteReport::reprint(context->db(), psid, format, context->loginName(), output));
    };
    note.preview = [context, psid](const QString &format) {
        return Step::of(NoteReport::stored(context->db(), psid, format, context->loginName()));
    };
    return note;
}

NoteReport::BatchPrinter NotePrintFlow::batchPrinter() const
{
    try {
        // The default format is checked once, before any note is posted or printed.
        return NoteReport::batchPrinter(m_context->db(), m_context->loginName(), printerOutput());
    } catch (const CoreError &error) {
        NoteReport::BatchPrinter refused;
        refused.refusal = error.userMessage();
        return refused;
    }
}

void NotePrintFlow::tell(const Step &step) const
{
    // An empty message means nothing to say, so no box is shown.
    if (step.message.isEmpty())
        return;
    if (step.failed)
        MessageBoxes::critical(m_screen, step.message);
    else
        MessageBoxes::warning(m_screen, step.message);
}

void NotePrintFlow::showPreview(const ReportDocument &document) const
{
    NotePreviewDialog dialog(document, m_screen);
    dialog.exec();
}
