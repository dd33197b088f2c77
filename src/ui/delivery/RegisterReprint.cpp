/*
 * Runs the register's format window over one stored note and carries out its two buttons. run
 * connects 打印 and 预览 to print and preview for the note's psid, re-reading the 直接打印 setting at each
 * 打印 click, and closes the window only after a successful print. print asks NoteReport::reprint
 * for the document, printing through ReportPrinter when direct and otherwise showing it in a modal
 * preview; preview fills the stored note with NoteReport::stored. Refusals and CoreErrors become
 * warnings and report failure.
 */
#include "ui/delivery/RegisterReprint.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "print/ReportPrinter.h"
#include "report/NoteReport.h"
#include "report/ReportDocument.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/report/SprnForm.h"
#include "ui/widgets/MessageBoxes.h"

#include <QWidget>

RegisterReprint::RegisterReprint(AppContext *context, QWidget *page)
    : QObject(page), m_context(context), m_page(page)
{
}

void RegisterReprint::run(qint64 psid, const QString &formatName)
{
    SprnForm dialog(m_context, m_page);
    dialog.setPrintMode(QStringLiteral("s"), formatName);
    // The lambdas capture the stack dialog by reference; they only run while exec() is running,
    // before the dialog is destroyed.
    connect(&dialog, &SprnForm::printRequested, this, [this, psid, &dialog] {
        const bool direct = SettingsRow::load(m_context->db()).flag(QStringLiteral("直接打印"));
        if (print(psid, dialog.formatName(), direct))
            dialog.accept();
    });
    connect(&dialog, &SprnForm::previewRequested, this,
            [this, psid, &dialog] { preview(psid, dialog.formatName(), &dialog); });
    dialog.exec();
}

bool RegisterReprint::print(qint64 psid, const QString &formatName, bool direct)
{
    m_context->log(QStringLiteral("打印送货单-打印"));
    try {
        // Printed straight to the printer, a note is posted exactly when its print goes out.
        NoteReport::Output output;
        // Without direct, output stays default-constructed and the returned document is shown in
        // the preview below.
        if (direct)
            output = ReportPrinter::toDefaultPrinter;
        const NoteReport::Loaded printed =
            NoteReport::reprint(m_context->db(), psid, formatName, m_context->loginName(), output);
        if (!printed.document) {
            // Nothing was posted; the format window stays open for another choice.
            MessageBoxes::warning(m_page, printed.refusal);
            return false;
        }
        if (!direct) {
            NotePreviewDialog preview(*printed.document, m_page);
            preview.exec();
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(m_page, error.userMessage());
        return false;
    }
    return true;
}

void RegisterReprint::preview(qint64 psid, const QString &formatName, QWidget *formatWindow)
{
    m_context->log(QStringLiteral("打印送货单-预览"));
    try {
        const NoteReport::Loaded filled = NoteReport::stored(m_context->db(), psid, formatName, m_context->loginName());
        if (!filled.document) {
            // A refusal is shown over the format window, a CoreError over the page.
            MessageBoxes::warning(formatWindow, filled.refusal);
            return;
        }
        NotePreviewDialog preview(*filled.document, m_page);
        preview.exec();
    } catch (const CoreError &error) {
        MessageBoxes::warning(m_page, error.userMessage());
    }
}
