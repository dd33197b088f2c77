#pragma once

#include "core/io/SheetExport.h"
#include "report/grid/GridPrintData.h"

#include <QObject>
#include <QString>

#include <functional>

class AppContext;
class DataGrid;
class QProgressBar;
class QWidget;

// Prints and exports exactly what a grid shows (visible columns in display order, their titles,
// the rows as sorted, the footer), for every list screen: the export goes into a new .xlsx in the
// program folder's 导出 (or a file the user names) and opens in the spreadsheet program; the print
// opens the preview. Progress shows on the given bar; the page is busy while the file is written.
class GridOutput : public QObject
{
    Q_OBJECT

public:
    GridOutput(AppContext *context, DataGrid *grid, QProgressBar *progress, QWidget *page);

    // Chooses the file for an export that asks (tests answer instead of the dialog).
    void setExportFileChooser(std::function<QString(const QString &suggested)> chooser) { m_chooseFile = std::move(chooser); }
    // Called with true before and false after an export writes (the page disables its buttons).
    void setBusyHandler(std::function<void(bool)> busy) { m_busy = std::move(busy); }
    // Opens a written file in the spreadsheet program (tests stand in for the desktop's programs);
    // returns false when nothing could open it.
    void setLauncher(std::function<bool(const QString &path, bool preferWps)> launcher) { m_launch = std::move(launcher); }
    // Shows a finished print; the default is the print preview (tests look at the data instead).
    void setPreviewer(std::function<void(const GridPrintData &)> previewer) { m_preview = std::move(previewer); }

    // Returns the rows written, or -1 when nothing was written (empty list with nothingWhenEmpty,
    // no file chosen, or an error, which is shown). An export for WPS says it went there only when a
    // program opened the file; otherwise it says where the file was kept.
    int exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile = false);
    // The same with the given source columns (every field, say) instead of the shown ones.
    int exportColumns(const QString &title, const SheetExportLayout &layout, const QList<SheetExport::Column> &columns,
                      bool openWithWps, bool askForFile);
    // Fills columns, rows and footer from the grid, then shows the print.
    void print(GridPrintData data, bool landscape);

    QString lastExportPath() const { return m_lastExportPath; }
    const GridPrintData &lastPrint() const { return m_lastPrint; }

private:
    AppContext *m_context;
    DataGrid *m_grid;
    QProgressBar *m_progress;
    QWidget *m_page;
    std::function<QString(const QString &)> m_chooseFile;
    std::function<void(bool)> m_busy;
    std::function<void(const GridPrintData &)> m_preview;
    std::function<bool(const QString &, bool)> m_launch;
    QString m_lastExportPath;
    GridPrintData m_lastPrint;
};
