/*
 * Connects NotePrintFlow to Posting for the entry page. note() gives the flow three callbacks
 * bound to this object: ready runs requestPrint, print posts and prints, and preview only fills a
 * document. Each builds a Posting::Request from the header and the balance line after readable()
 * has passed, since the balance getters throw on unreadable text. A NumberTaken outcome makes the
 * header fetch a new number, and posted is emitted once a note is stored.
 */
#include "ui/delivery/EntryNotePosting.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/Posting.h"
#include "ui/delivery/EntryBalanceLine.h"
#include "ui/delivery/EntryHeaderForm.h"
#include "ui/widgets/MessageBoxes.h"

EntryNotePosting::EntryNotePosting(AppContext *context, EntryHeaderForm *header, EntryBalanceLine *balance, QWidget *screen)
    : QObject(screen), m_context(context), m_header(header), m_balance(balance), m_screen(screen)
{
}

NotePrintFlow::Note EntryNotePosting::note()
{
    NotePrintFlow::Note note;
    note.windowMode = QStringLiteral("z");
    note.formatName = m_header->formatName();
    note.ready = [this] { return requestPrint(); };
    note.print = [this](const QString &format, const NoteReport::Output &output) { return print(format, output); };
    note.preview = [this](const QString &format) { return preview(format); };
    return note;
}

Posting::Request EntryNotePosting::request(const QString &formatName) const
{
    Posting::Request r;
    r.customerPsid = m_header->customerPsid();
    r.desk = m_context->desk();
    r.shownNumber = m_header->shownNumber();
    r.date = m_header->noteDate();
    r.broughtForward = m_balance->broughtForward();
    // Set true on every request from this page; the shown stored balance goes along with the box's
    // value.
    r.balanceKnown = true;
    r.balanceShown = m_balance->storedShown();
    r.received = m_balance->received();
    r.formatName = formatName;
    r.loginName = m_context->loginName();
    return r;
}

bool EntryNotePosting::requestPrint()
{
    // With no customer this returns false without a message.
    if (m_header->customerPsid().isNull() || !m_balance->readable())
        return false;
    try {
        const Posting::Result r = Posting::checkPrintRequest(m_context->db(), m_header->customerPsid(), m_context->desk(),
                                                                  m_header->shownNumber());
        // Only Done opens the format window; any other outcome is shown as a warning.
        if (r.outcome == Posting::Outcome::Done)
            return true;
        MessageBoxes::warning(m_screen, r.message);
        if (r.outcome == Posting::Outcome::NumberTaken)
            m_header->refreshNumber();
    } catch (const CoreError &e) {
        MessageBoxes::critical(m_screen, e.userMessage());
    }
    return false;
}

NotePrintFlow::Step EntryNotePosting::print(const QString &formatName, const NoteReport::Output &output)
{
    NotePrintFlow::Step step;
    // An unreadable box returns an empty step; readable() has already told the clerk.
    if (!m_balance->readable())
        return step;
    try {
        // The format is loaded before anything is stored, so a bad format stops the print with
        // nothing written.
        step = NotePrintFlow::Step::of(NoteReport::load(m_context->db(), formatName));
    } catch (const CoreError &e) {
        step.message = e.userMessage();
        step.failed = true;
    }
    if (!step.document)
        return step;

    Posting::Result r;
    try {
        r = Posting::print(m_context->db(), request(formatName));
    } catch (const CoreError &e) {
        step.document.reset();
        // The message states that the note, stock and debt were left unchanged.
        step.message = QStringLiteral("送货单没有保存，库存和欠款都没有改动。\n") + e.userMessage();
        step.failed = true;
        return step;
    }
    if (r.outcome != Posting::Outcome::Done) {
        step.document.reset();
        step.message = r.message;
        if (r.outcome == Posting::Outcome::NumberTaken) {
            // The clerk is told before the next number shows.
            MessageBoxes::warning(m_screen, r.message);
            // The warning was already shown here, so the message is cleared to keep the flow from
            // showing it a second time.
            step.message.clear();
            m_header->refreshNumber();
            step.closesWindow = true;
        }
        return step;
    }
    // The page refreshes through posted before output runs, so a failed print still leaves the
    // stored note shown as stored.
    NoteReport::fill(*step.document, r.print);
    emit posted(r.clearNumber);
    // The note is stored before it goes out: a failed print is said as such, never as a success, and
    // can be repeated from the register.
    if (output) {
        try {
            output(*step.document);
        } catch (const CoreError &e) {
            step.document.reset();
            // The message gives the stored note's number, followed by the error.
            step.message = printFailed.arg(r.number) + e.userMessage();
            step.failed = true;
            step.closesWindow = true;
        }
    }
    return step;
}

NotePrintFlow::Step EntryNotePosting::preview(const QString &formatName)
{
    NotePrintFlow::Step step;
    if (!m_balance->readable())
        return step;
    try {
        step = NotePrintFlow::Step::of(NoteReport::load(m_context->db(), formatName));
        // A missing document skips the fill, and errors from either step become a failed step.
        if (step.document)
            NoteReport::fill(*step.document, Posting::preview(m_context->db(), request(formatName)));
    } catch (const CoreError &e) {
        step.document.reset();
        step.message = e.userMessage();
        step.failed = true;
    }
    return step;
}

void EntryNotePosting::save()
{
    // The same guards as requestPrint: no customer or an unreadable box means nothing is saved.
    if (m_header->customerPsid().isNull() || !m_balance->readable())
        return;
    try {
        const Posting::Result r = Posting::save(m_context->db(), request(m_header->formatName()));
        if (r.outcome == Posting::Outcome::Done)
            emit posted(false);
        else if (r.outcome == Posting::Outcome::NumberTaken)
            m_header->refreshNumber();
        // Every outcome's message is shown, Done included.
        MessageBoxes::warning(m_screen, r.message);
    } catch (const CoreError &e) {
        MessageBoxes::critical(m_screen, QStringLiteral("送货单没有保存。\n") + e.userMessage());
    }
}
