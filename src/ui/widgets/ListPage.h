#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppContext;
class DataGrid;
class GridOutput;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlTableModel;
class QToolButton;
class SheetImport;
class SheetImportRun;
class SheetTable;
struct GridPrintData;
struct SheetExportLayout;

// The "toolbar + search + grid" screen shared by the master-data lists: a batch-mode table
// (增加/修改 edit in memory, 保存 writes, 取消 reverts, 删除 marks a row), grid printing,
// spreadsheet export and a sheet import that runs without freezing the window.
class ListPage : public QWidget
{
    Q_OBJECT

public:
    ListPage(AppContext *context, QWidget *parent = nullptr);
    ~ListPage() override;

    DataGrid *grid() const { return m_grid; }
    QLineEdit *searchEdit() const { return m_search; }
    QProgressBar *progressBar() const { return m_progress; }
    QCheckBox *landscapeBox() const { return m_landscape; }
    QSqlTableModel *tableModel() const { return m_model; }
    bool isImporting() const;

    // Chooses the file to import; tests replace the file dialog with their own answer.
    void setImportFileChooser(std::function<QString()> chooser) { m_chooseImportFile = std::move(chooser); }
    void setExportFileChooser(std::function<QString(const QString &)> chooser);
    // The file the last export wrote (empty when it wrote none).
    QString lastExportPath() const;
    GridOutput *output() const { return m_output; }
    // What leaving the screen does: writes the pending rows without asking; false (after saying why)
    // when they could not be written, and the screen should stay with them.
    bool writeOnLeaving();

signals:
    void importFinished(bool ok);

protected:
    // Set up once by the screen: the grid's name, the log prefix ("仓库管理-产品"), the layout section.
    void setUpList(QSqlTableModel *model, const QString &gridName, const QString &logPrefix,
                   const QString &layoutSection, const QString &searchLabel);
    QPushButton *addButton(const QString &objectName, const QString &caption);
    QToolButton *addPrintButton(const QString &objectName);
    void addToolbarStretch();
    // "增加&A", "修改&E", "保存&S", "取消&C" (zj, xg, bc, qx), each writing its work-log line.
    void addBatchButtons();
    // After "保存&S" wrote everything.
    virtual void saved() {}
    void logAction(const QString &action) const;
    QString layoutFile() const;

    // Batch actions.
    void appendRow();
    void editCurrentRow();
    bool saveAll(bool showMessage);
    void cancelAll();
    void deleteCurrentRow(const QString &question);
    virtual void writePending() = 0; // throws CoreError
    virtual void reload() = 0;
    // After writeOnLeaving, written or not.
    virtual void left() {}
    // Edits that could not be written keep the screen open with them, for the clerk to mend or cancel.
    void closeEvent(QCloseEvent *event) override;
    // Whether the screen was closed (its rows written then); a destructor writes them otherwise.
    bool wasClosed() const { return m_closed; }

    // Output.
    QList<int> shownSourceColumns() const;
    // Writes the grid into a new file (or one the user chooses) and opens it; returns the rows written.
    int exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile = false);
    void printGrid(GridPrintData data);

    // Reads the sheet named like the file in the helper process, then imports it in slices.
    using ImportFactory = std::function<std::unique_ptr<SheetImport>(SheetTable &&table)>;
    void startImport(const QString &fileFilter, ImportFactory factory, const QString &successText,
                     const QString &failureText);
    void runImportFile(const QString &path, ImportFactory factory, const QString &successText, const QString &failureText);

    AppContext *m_context;

private:
    void setBusy(bool busy);
    // shownDetail goes below the failure text in the message; detail only to the log.
    void finishImport(bool ok, const QString &detail = {}, const QString &shownDetail = {});

    bool m_closed = false;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QProgressBar *m_progress = nullptr;
    QCheckBox *m_landscape = nullptr;
    QHBoxLayout *m_toolbar = nullptr;
    QSqlTableModel *m_model = nullptr;
    QString m_logPrefix;
    QString m_layoutSection;
    std::function<QString()> m_chooseImportFile;
    GridOutput *m_output = nullptr;

    SheetImportRun *m_importRun = nullptr;
    QString m_successText;
    QString m_failureText;
};
