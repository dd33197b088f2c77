#pragma once

#include "core/io/SheetError.h"
#include "core/io/SheetFrames.h"
#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <memory>

// Reads a spreadsheet for an import in the helper process qinghe-sheetreader, so a file that
// breaks a parser ends in an error and never in a crash of the program. Runs asynchronously.
class SheetFileReader : public QObject
{
    Q_OBJECT

public:
    explicit SheetFileReader(QObject *parent = nullptr);
    ~SheetFileReader() override;

    void setLimits(const SheetLimits &limits) { m_limits = limits; }
    // Anchor the table at cell A1 instead of trimming it to the used range (reading an export back).
    void setKeepOrigin(bool keep) { m_keepOrigin = keep; }
    // wantedSheet empty = the first sheet; emits finished() once, also for every failure.
    void start(const QString &path, const QString &wantedSheet);
    void cancel();
    bool isRunning() const { return m_process != nullptr; }

    bool succeeded() const { return m_succeeded; }
    SheetTable takeTable() { return std::move(m_table); }
    SheetError error() const { return SheetError(m_errorKind, m_errorDetail); }

    // Runs the helper and waits (with a local event loop); throws SheetError on any failure.
    static SheetTable readBlocking(const QString &path, const QString &wantedSheet, const SheetLimits &limits = {},
                                   bool keepOrigin = false);
    // The sheet an import reads: the file's name without folder and extension (产品.xls → 产品).
    static QString sheetNameForFile(const QString &path);
    // Beside the running program, or named by QINGHE_SHEETREADER.
    static QString helperPath();

signals:
    void rowsRead(int rows, int total);
    void finished(bool ok);

private:
    void readOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void finish(bool ok, SheetError::Kind kind = SheetError::Kind::Unreadable, const QString &detail = {});

    SheetLimits m_limits;
    bool m_keepOrigin = false;
    QProcess *m_process = nullptr;
    std::unique_ptr<SheetFrames::Decoder> m_decoder;
    QTimer m_timeout;
    bool m_succeeded = false;
    SheetTable m_table;
    SheetError::Kind m_errorKind = SheetError::Kind::Unreadable;
    QString m_errorDetail;
};
