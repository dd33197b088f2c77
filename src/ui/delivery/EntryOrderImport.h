#pragma once

#include "core/delivery/WorkingLines.h"

#include <QObject>
#include <functional>

class AppContext;
class QProgressBar;
class QWidget;
class SheetImportRun;

// "导入客户订单" (BitBtn11) of the entry page: a customer's order sheet becomes working lines of the
// customer the note is written for, with the progress bar qdpgb while it runs and the usual messages.
class EntryOrderImport : public QObject
{
    Q_OBJECT

public:
    EntryOrderImport(AppContext *context, QProgressBar *progress, QWidget *messageParent);

    // Chooses the file; tests replace the file dialog with their own answer.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    bool isRunning() const;

    // Asks for the file, then imports it for the customer.
    void chooseAndRun(const WorkingLines::Owner &customer);
    void run(const QString &path, const WorkingLines::Owner &customer);

signals:
    // The working lines may have changed (also after a failure: lines before it stay).
    void finished(bool ok);

private:
    AppContext *m_context;
    QWidget *m_messageParent;
    SheetImportRun *m_run;
    std::function<QString()> m_chooseFile;
};
