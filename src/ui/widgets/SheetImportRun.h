#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QProgressBar;
class QTimer;
class SheetFileReader;
class SheetImport;
class SheetTable;

// One spreadsheet import as a screen runs it: the file is read (the sheet named like the file) in
// the sandboxed helper process, then imported in slices between which the window stays responsive,
// with the progress bar showing how far it got.
class SheetImportRun : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<SheetImport>(SheetTable &&table)>;

    SheetImportRun(QProgressBar *progress, QObject *parent = nullptr);
    ~SheetImportRun() override;

    bool isRunning() const;
    // Ignored while an import runs.
    void start(const QString &path, Factory factory);

signals:
    // detail goes to the log; shownDetail (when not empty) is for the user, below the usual failure text.
    void finished(bool ok, const QString &detail, const QString &shownDetail);

private:
    void importSlice();
    void finish(bool ok, const QString &detail = {}, const QString &shownDetail = {});

    QProgressBar *m_progress;
    QPointer<SheetFileReader> m_reader;
    std::unique_ptr<SheetImport> m_import;
    QTimer *m_timer;
    Factory m_factory;
};
