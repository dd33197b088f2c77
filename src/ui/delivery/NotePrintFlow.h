#pragma once

#include "report/NoteReport.h"

#include <QObject>
#include <functional>
#include <optional>

class AppContext;
class QWidget;

// The one way a screen prints a delivery note. The note's own checks run first; the format window
// "报表格式" opens in print mode on the note's format; "打印 &P" posts the note as it requires and prints
// it (straight to the printer with 直接打印, else into the preview); "预览 &V" shows it without posting.
// A refusal keeps the window open for another choice. The entry page, the register's reprint and batch
// printing differ only in the Note they hand in; the messages, the log lines, the printer and the
// preview window are the same for all of them.
class NotePrintFlow : public QObject
{
    Q_OBJECT

public:
    // What printing or previewing a note gave.
    struct Step
    {
        // The filled note: after 打印 shown in the preview unless it went to the printer already.
        std::optional<ReportDocument> document;
        QString message;           // told to the clerk; empty when nothing is to be said (or was said)
        bool failed = false;       // the message is a failure (error icon), not a refusal (warning)
        bool closesWindow = false; // without a document the window still closes (the number was taken)

        // A loaded (and filled) format, or its refusal.
        static Step of(NoteReport::Loaded loaded);
    };

    // The note a screen prints.
    struct Note
    {
        QString windowMode; // the format window's origin: "z" the entry page, "s" a stored note
        QString formatName; // the format the window starts on
        // The checks before the window opens; false when the clerk was told why not. Optional.
        std::function<bool()> ready;
        // 打印: posts the note as it requires and fills the format. output, given for direct printing,
        // is called by the note at the moment its posting allows.
        std::function<Step(const QString &formatName, const NoteReport::Output &output)> print;
        // 预览: fills the format, nothing is posted.
        std::function<Step(const QString &formatName)> preview;
    };

    // screen: the window the format window, the preview and the messages belong to.
    NotePrintFlow(AppContext *context, QWidget *screen);

    // Where direct printing goes: the format's printer (or the default one) unless replaced (tests).
    void setPrinterOutput(NoteReport::Output output) { m_printerOutput = std::move(output); }
    NoteReport::Output printerOutput() const;

    // The whole flow; true when 打印 closed the window.
    bool run(const Note &note);
    // "打印 &P" in the window: true when the window may close.
    bool print(const Note &note, const QString &formatName, bool direct);
    // "预览 &V" in the window.
    void preview(const Note &note, const QString &formatName);

    // A stored note from the register: 打印 posts it once if it is still unprinted (with a direct
    // print, only when the print went out), 预览 shows it as stored.
    static Note storedNote(AppContext *context, qint64 psid, const QString &formatName);

    // Batch printing, which has no window: the default format is checked once, then each note is
    // posted and filled as storedNote prints it and goes to printerOutput(). The refusal says why
    // nothing can be printed.
    NoteReport::BatchPrinter batchPrinter() const;

private:
    void tell(const Step &step) const;
    void showPreview(const ReportDocument &document) const;

    AppContext *m_context;
    QWidget *m_screen;
    NoteReport::Output m_printerOutput;
};
