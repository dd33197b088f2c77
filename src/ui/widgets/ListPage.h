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
class QTimer;
class QToolButton;
class SheetFileReader;
class SheetImport;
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

signals:
    void importFinished(bool ok);

protected:
    // Set up once by the screen: the grid's name, the log prefix ("仓库管理-产品"), the layout section.
    void setUpList(QSqlTableModel *model, const QString &gridName, const QString &logPrefix,
                   const QString &layoutSection, const QString &searchLabel);
    QPushButton *addButton(const QString &objectName, const QString &caption);
    QToolButton *addPrintButton(const QString &objectName);
    void addToolbarStretch();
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
    void importSlice();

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

    QPointer<SheetFileReader> m_reader;
    std::unique_ptr<SheetImport> m_import;
    QTimer *m_importTimer = nullptr;
    ImportFactory m_importFactory;
    QString m_successText;
    QString m_failureText;
};
