/*
 * Reads a spreadsheet through a separate helper process. start checks the file and helper, then
 * launches the helper with the limits as arguments. Each chunk of standard output goes through
 * readOutput into a SheetFrames::Decoder, which also drives rowsRead progress. processFinished
 * judges the exit together with the decoder state. Every outcome, the timeout and early failures
 * included, passes through finish. finish keeps the table or error, tears the process down with
 * cancel and emits finished.
 */
#include "core/io/SheetFileReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <sys/resource.h>

namespace {

// 2 GiB of address space for the helper.
constexpr rlim_t HelperMemoryBytes = rlim_t(2) * 1024 * 1024 * 1024;

} // namespace

SheetFileReader::SheetFileReader(QObject *parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The timer calls finish, and finish kills the helper through cancel.
        finish(false, SheetError::Kind::TimedOut, QStringLiteral("读取超时"));
    });
}

SheetFileReader::~SheetFileReader()
{
    // No helper outlives its reader.
    cancel();
}

QString SheetFileReader::helperPath()
{
    // A non-empty environment value overrides the helper beside the program.
    const QString fromEnvironment = qEnvironmentVariable("QINGHE_SHEETREADER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qinghe-sheetreader"));
}

void SheetFileReader::start(const QString &path, const QString &wantedSheet)
{
    // Any earlier run is stopped and its result cleared, so one reader runs one helper at a time.
    cancel();
    m_succeeded = false;
    m_table = {};
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        // Queued so that finished arrives after start returns, the same order as for a helper that
        // runs.
        QMetaObject::invokeMethod(this, [this] { finish(false, SheetError::Kind::Unreadable, QStringLiteral("文件无法打开")); },
                                  Qt::QueuedConnection);
        return;
    }
    if (info.size() > m_limits.maxFileBytes) {
        QMetaObject::invokeMethod(this, [this] { finish(false, SheetError::Kind::TooLarge, QStringLiteral("文件太大")); },
                                  Qt::QueuedConnection);
        return;
    }
    const QString helper = helperPath();
    if (!QFileInfo(helper).isExecutable()) {
        QMetaObject::invokeMethod(this, [this] { finish(false, SheetError::Kind::HelperMissing, QStringLiteral("找不到表格读取程序")); },
                                  Qt::QueuedConnection);
        return;
    }

    // A fresh decoder per run, checking the output against the same limits passed to the helper.
    m_decoder = std::make_unique<SheetFrames::Decoder>(m_limits);
    m_process = new QProcess(this);
    m_process->setProgram(helper);
    // "--" ends the options, so a path starting with '-' is not read as one.
    m_process->setArguments({QStringLiteral("--sheet"), wantedSheet,
                             QStringLiteral("--max-rows"), QString::number(m_limits.maxRows),
                             QStringLiteral("--max-columns"), QString::number(m_limits.maxColumns),
                             QStringLiteral("--max-bytes"), QString::number(m_limits.maxFileBytes),
                             QStringLiteral("--"), path});
    if (m_keepOrigin)
        m_process->setArguments(QStringList{QStringLiteral("--keep-origin")} + m_process->arguments());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Example: a 30000 ms timeout gives 35 CPU seconds, so the wall-clock timer normally fires
    // first.
    const int cpuSeconds = m_limits.timeoutMs / 1000 + 5;
    // Bound the helper's memory and CPU, and keep a crashing parser from leaving core files behind.
    m_process->setChildProcessModifier([cpuSeconds] {
        struct rlimit memory = {HelperMemoryBytes, HelperMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
        struct rlimit core = {0, 0};
        setrlimit(RLIMIT_CORE, &core);
        struct rlimit cpu = {rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &SheetFileReader::readOutput);
    connect(m_process, &QProcess::finished, this, &SheetFileReader::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a crash or an early exit arrives through finished.
        if (error == QProcess::FailedToStart)
            finish(false, SheetError::Kind::HelperMissing, QStringLiteral("表格读取程序无法启动"));
    });
    m_timeout.start(m_limits.timeoutMs);
    m_process->start(QIODevice::ReadOnly);
}

void SheetFileReader::cancel()
{
    m_timeout.stop();
    if (!m_process)
        return;
    // m_process is cleared and the process disconnected first, so a finished signal caused by the
    // kill never reaches processFinished.
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    // Deleted later because cancel can run inside one of this process's own signal handlers.
    process->deleteLater();
}

void SheetFileReader::readOutput()
{
    if (!m_process || !m_decoder)
        return;
    const SheetFrames::Decoder::State state = m_decoder->feed(m_process->readAllStandardOutput());
    // Decoding stops at the first failure; otherwise progress is reported once the decoder knows
    // the expected row count.
    if (state == SheetFrames::Decoder::State::Failed)
        finish(false, m_decoder->errorKind(), m_decoder->errorDetail());
    else if (m_decoder->expectedRows() > 0)
        emit rowsRead(m_decoder->rowsRead(), m_decoder->expectedRows());
}

void SheetFileReader::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_process)
        return;
    // Output still buffered at exit is decoded before the outcome is judged.
    readOutput();
    if (!m_process)
        return; // readOutput already reported a failure
    if (status == QProcess::CrashExit)
        finish(false, SheetError::Kind::Crashed, QStringLiteral("文件内容损坏，读取程序异常退出"));
    else if (m_decoder->state() == SheetFrames::Decoder::State::Done && exitCode == 0)
        finish(true);
    else if (m_decoder->state() == SheetFrames::Decoder::State::Failed)
        finish(false, m_decoder->errorKind(), m_decoder->errorDetail());
    else
        finish(false, SheetError::Kind::Crashed, QStringLiteral("读取程序没有完成"));
}

void SheetFileReader::finish(bool ok, SheetError::Kind kind, const QString &detail)
{
    // The table is taken before the decoder is destroyed.
    if (ok && m_decoder)
        m_table = m_decoder->takeTable();
    m_decoder.reset();
    // The process is already gone when finished is emitted, so a handler may call start again.
    cancel();
    m_succeeded = ok;
    m_errorKind = kind;
    m_errorDetail = detail;
    emit finished(ok);
}

QString SheetFileReader::sheetNameForFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

SheetTable SheetFileReader::readBlocking(const QString &path, const QString &wantedSheet, const SheetLimits &limits,
                                         bool keepOrigin)
{
    SheetFileReader reader;
    reader.setLimits(limits);
    reader.setKeepOrigin(keepOrigin);
    QEventLoop loop;
    bool done = false;
    connect(&reader, &SheetFileReader::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    reader.start(path, wantedSheet);
    // A finish that ran synchronously inside start has already set done; queued failures are
    // delivered inside exec.
    if (!done)
        loop.exec();
    if (!reader.succeeded())
        throw reader.error();
    return reader.takeTable();
}
