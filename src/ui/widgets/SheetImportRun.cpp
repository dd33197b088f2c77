/*
 * Runs one import in two phases. First a SheetFileReader reads the file while its rowsRead signal
 * moves the progress bar. On success, the caller's factory turns the table into a SheetImport,
 * which a zero-interval timer feeds in slices of ImportSliceRows rows. Every ending goes through
 * finish, which stops the timer, drops the import, hides and resets the bar, and emits finished. A
 * refusal passes its message both for the log and for the user.
 */
#include "ui/widgets/SheetImportRun.h"

#include "core/common/CoreError.h"
#include "core/io/SheetFileReader.h"
#include "core/io/SheetImport.h"

#include <QProgressBar>
#include <QTimer>

namespace {

// Rows per timer tick; larger slices finish sooner but hold the event loop longer between events.
constexpr int ImportSliceRows = 200;

} // namespace

SheetImportRun::SheetImportRun(QProgressBar *progress, QObject *parent)
    : QObject(parent), m_progress(progress)
{
    m_timer = new QTimer(this);
    // Interval 0 fires as soon as pending events are handled, so slices run back to back with the
    // window still served in between.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SheetImportRun::importSlice);
}

SheetImportRun::~SheetImportRun()
{
    m_timer->stop();
}

bool SheetImportRun::isRunning() const
{
    // Running covers both phases: the reader exists while reading, and the import exists while
    // slicing.
    return m_reader || m_import;
}

void SheetImportRun::start(const QString &path, Factory factory)
{
    if (isRunning())
        return;
    m_factory = std::move(factory);
    m_progress->setRange(0, 0); // reading: busy until the row count is known
    m_progress->show();
    m_reader = new SheetFileReader(this);
    connect(m_reader, &SheetFileReader::rowsRead, this, [this](int rows, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(rows);
    });
    connect(m_reader, &SheetFileReader::finished, this, [this](bool ok) {
        // m_reader is cleared first so isRunning no longer counts the read phase. deleteLater
        // keeps the object alive for the rest of this lambda, which still reads its error and
        // table.
        SheetFileReader *reader = m_reader;
        m_reader = nullptr;
        reader->deleteLater();
        if (!ok) {
            finish(false, reader->error().userMessage());
            return;
        }
        try {
            m_import = m_factory(reader->takeTable());
        } catch (const ImportRefused &e) {
            finish(false, e.userMessage(), e.userMessage()); // the user must learn which cells to mend
            return;
        } catch (const CoreError &e) {
            finish(false, e.userMessage());
            return;
        }
        // max(1, …) keeps the range non-empty when the import counts zero rows: a total of 0 gives
        // 0..1, not the busy range 0..0.
        m_progress->setRange(0, std::max(1, m_import->total()));
        m_progress->setValue(0);
        m_timer->start();
    });
    m_reader->start(path, SheetFileReader::sheetNameForFile(path));
}

void SheetImportRun::importSlice()
{
    // A tick can arrive after finish has dropped the import; it just stops the timer.
    if (!m_import) {
        m_timer->stop();
        return;
    }
    try {
        m_import->importNext(ImportSliceRows);
    } catch (const ImportRefused &e) {
        finish(false, e.userMessage(), e.userMessage());
        return;
    } catch (const CoreError &e) {
        finish(false, e.userMessage());
        return;
    }
    m_progress->setValue(m_import->done());
    if (m_import->atEnd())
        finish(true);
}

void SheetImportRun::finish(bool ok, const QString &detail, const QString &shownDetail)
{
    m_timer->stop();
    m_import.reset();
    m_progress->hide();
    m_progress->reset();
    // Emitted last, after the import is gone and isRunning is false, so a handler may call start
    // again at once.
    emit finished(ok, detail, shownDetail);
}
