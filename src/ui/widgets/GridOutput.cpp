/*
 * Turns what a DataGrid shows into an .xlsx file or a print preview. exportGrid gathers the shown
 * columns and passes them to exportColumns, which loads every remaining source row, picks a path,
 * writes through SheetExport::write while driving the progress bar, and opens the file when no
 * dialog chose it. print lays the grid's columns, rows and footer over the caller's data and hands
 * it to the previewer. The constructor sets the file dialog, preview and launcher as defaults for
 * the std::function members, which the setters can replace; the busy handler starts unset.
 */
#include "ui/widgets/GridOutput.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/io/SheetExport.h"
#include "ui/common/SpreadsheetLauncher.h"
#include "ui/report/GridPrint.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QSortFilterProxyModel>

GridOutput::GridOutput(AppContext *context, DataGrid *grid, QProgressBar *progress, QWidget *page)
    : QObject(page), m_context(context), m_grid(grid), m_progress(progress), m_page(page)
{
    // An empty answer, as when the dialog is cancelled, makes exportColumns return -1 before
    // anything is written.
    m_chooseFile = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(m_page, QStringLiteral("导出"), suggested, QStringLiteral("Excel (*.xlsx)"));
    };
    m_preview = [this](const GridPrintData &data) { GridPrint::preview(m_page, data); };
    m_launch = [](const QString &path, bool preferWps) { return SpreadsheetLauncher::open(path, preferWps); };
}

int GridOutput::exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile)
{
    // Each shown column, in display order, pairs its source column with the title the grid shows.
    QList<SheetExport::Column> columns;
    for (const GridPrint::ShownColumn &column : GridPrint::shownColumns(m_grid))
        columns.append({column.sourceColumn, column.title});
    return exportColumns(title, layout, columns, openWithWps, askForFile);
}

int GridOutput::exportColumns(const QString &title, const SheetExportLayout &layout, const QList<SheetExport::Column> &columns,
                              bool openWithWps, bool askForFile)
{
    // Cleared first, so an early return or an error leaves lastExportPath empty.
    m_lastExportPath.clear();
    QAbstractItemModel *source = m_grid->sourceModel();
    // A lazily filled model would otherwise export only the rows fetched so far; after this loop
    // the proxy's row count covers every row.
    while (source && source->canFetchMore({}))
        source->fetchMore({});
    // With nothingWhenEmpty an empty list returns -1 before any dialog or file.
    if (m_grid->proxy()->rowCount() == 0 && layout.nothingWhenEmpty)
        return -1;

    // The busy handler is optional; this wrapper skips the call when none was set.
    const auto busy = [this](bool on) {
        if (m_busy)
            m_busy(on);
    };
    QString path;
    try {
        // Without a dialog the path is a new file made by SheetExport::newExportPath from the
        // program folder and the title.
        path = askForFile ? m_chooseFile(title + QStringLiteral(".xlsx"))
                          : SheetExport::newExportPath(m_context->programFolder(), title);
        if (path.isEmpty())
            return -1;
        // The check ignores case, so "库存" becomes "库存.xlsx" while "库存.XLSX" is kept as typed.
        if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        busy(true);
        m_progress->setRange(0, m_grid->proxy()->rowCount());
        m_progress->show();
        // The callback moves the bar to the rows done and processes pending events except user
        // input, so the bar repaints but clicks do not reach the page mid-write; it returns true
        // each time.
        const int rows = SheetExport::write(path, layout, m_grid->proxy(), columns, [this](int done, int) {
            m_progress->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
        m_progress->hide();
        m_progress->reset();
        busy(false);
        m_lastExportPath = path;
        if (!askForFile) {
            // A launcher that fails gives a warning with the saved path; a launch with WPS gets a
            // confirmation, and a plain launch says nothing.
            if (!m_launch(path, openWithWps))
                MessageBoxes::warning(m_page, QStringLiteral("没有找到表格程序，文件已保存在：\n") + path);
            else if (openWithWps)
                MessageBoxes::information(m_page, QStringLiteral("资料已导出到WPS！"));
        }
        return rows;
    } catch (const CoreError &e) {
        m_progress->hide();
        busy(false);
        MessageBoxes::critical(m_page, e.userMessage());
        return -1;
    }
}

void GridOutput::print(GridPrintData data, bool landscape)
{
    // Only columns, rows, footer and orientation are replaced; every other field of the caller's
    // data is kept, and the result is stored before the previewer runs.
    const GridPrintData shown = GridPrint::fromGrid(m_grid);
    data.columns = shown.columns;
    data.rows = shown.rows;
    data.footer = shown.footer;
    data.landscape = landscape;
    m_lastPrint = data;
    m_preview(data);
}
