/*
 * Builds the shared list screen around a DataGrid over a QSqlTableModel and drives its batch
 * editing, output and import. The constructor makes the widgets and the GridOutput; setUpList then
 * binds the model and lays out toolbar, search row and grid, while addButton, addPrintButton,
 * addToolbarStretch and addBatchButtons fill the toolbar. Saving and leaving both go through the
 * subclass's writePending, which reports a refusal by throwing CoreError; imports run through
 * SheetImportRun and end in finishImport, which reloads. setBusy, used by both import and export,
 * disables the toolbar and shows the wait cursor.
 */
#include "ui/widgets/ListPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "report/grid/GridPrintData.h"
#include "ui/report/GridPrint.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/MessageBoxes.h"
#include "ui/widgets/SheetImportRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ListPage::ListPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    // The toolbar layout exists before setUpList places it, so buttons can be added before or
    // after that call.
    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(4);
    m_landscape = new QCheckBox(QStringLiteral("横向打印"), this);
    m_landscape->setObjectName(QStringLiteral("ck"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("locedit"));
    m_search->setClearButtonEnabled(true);
    // One bar serves both the import run and the exports; it stays hidden until one of them shows
    // it.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgb"));
    m_progress->hide();
    m_grid = new DataGrid(this);
    m_importRun = new SheetImportRun(m_progress, this);
    connect(m_importRun, &SheetImportRun::finished, this, &ListPage::finishImport);

    // This default returns a null string, which makes startImport fall back to the file dialog.
    m_chooseImportFile = [this] { return QString(); };
    m_output = new GridOutput(context, m_grid, m_progress, this);
    // Routing the export's busy calls here makes an export disable the toolbar exactly as an
    // import does.
    m_output->setBusyHandler([this](bool busy) { setBusy(busy); });
}

ListPage::~ListPage() = default;

void ListPage::setUpList(QSqlTableModel *model, const QString &gridName, const QString &logPrefix,
                         const QString &layoutSection, const QString &searchLabel)
{
    m_model = model;
    m_logPrefix = logPrefix;
    m_layoutSection = layoutSection;
    m_grid->setObjectName(gridName);
    m_grid->setSourceModel(model);
    m_grid->setReadOnly(true);
    m_grid->setEnterMovesToNextCell(true);
    // A title click sorts every row, not only those fetched so far.
    connect(m_grid->view()->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        // Fetching every remaining row on a sort change lets the sort cover the whole table.
        while (m_model->canFetchMore())
            m_model->fetchMore();
    });

    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(searchLabel, this);
    label->setBuddy(m_search);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_progress, 1);

    // Three rows from top to bottom: the toolbar, the search label with its box and the progress
    // bar sharing the width, and the grid taking the remaining height.
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(m_toolbar);
    box->addLayout(searchRow);
    box->addWidget(m_grid, 1);
}

QPushButton *ListPage::addButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Keeps the button from becoming the default button that Enter would press.
    button->setAutoDefault(false);
    m_toolbar->addWidget(button);
    return button;
}

QToolButton *ListPage::addPrintButton(const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("打印&P"));
    // A click opens the menu at once; the menu starts empty for the caller to fill.
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    m_toolbar->addWidget(button);
    return button;
}

void ListPage::addToolbarStretch()
{
    // The landscape box follows the buttons added so far, and the stretch pushes anything added
    // later to the right edge.
    m_toolbar->addWidget(m_landscape);
    m_toolbar->addStretch();
}

void ListPage::addBatchButtons()
{
    // Each button writes its work-log line before acting.
    connect(addButton(QStringLiteral("zj"), QStringLiteral("增加&A")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("增加"));
        appendRow();
    });
    connect(addButton(QStringLiteral("xg"), QStringLiteral("修改&E")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("修改"));
        editCurrentRow();
    });
    connect(addButton(QStringLiteral("bc"), QStringLiteral("保存&S")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("保存"));
        // saved() runs only when the write succeeded.
        if (saveAll(true))
            saved();
    });
    connect(addButton(QStringLiteral("qx"), QStringLiteral("取消&C")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("取消"));
        cancelAll();
    });
}

void ListPage::logAction(const QString &action) const
{
    // A prefix "仓库管理-产品" with the action "增加" logs "仓库管理-产品-增加".
    m_context->log(m_logPrefix + QLatin1Char('-') + action);
}

QString ListPage::layoutFile() const
{
    return m_context->filePath(GridLayoutFile::fileName());
}

bool ListPage::isImporting() const
{
    return m_importRun->isRunning();
}

void ListPage::appendRow()
{
    // The grid becomes editable even if the insert then fails; the new row goes at the end of the
    // source model and is made current by source row, so a sorted view still lands on it.
    m_grid->setReadOnly(false);
    const int row = m_model->rowCount();
    if (!m_model->insertRow(row))
        return;
    m_grid->setCurrentSourceRow(row);
    m_grid->setFocus();
}

void ListPage::editCurrentRow()
{
    m_grid->setReadOnly(false);
    const QModelIndex current = m_grid->view()->currentIndex();
    if (current.isValid())
        m_grid->view()->edit(current);
}

bool ListPage::saveAll(bool showMessage)
{
    // Remembered so that a refused write leaves the grid as editable as it was.
    const bool wasReadOnly = m_grid->isReadOnly();
    m_grid->setReadOnly(true);
    // Done before writePending so the value still being typed is part of the write.
    if (QWidget *editor = QApplication::focusWidget(); editor && m_grid->view()->isAncestorOf(editor))
        m_grid->view()->setFocus(); // commits an open cell editor
    try {
        writePending();
    } catch (const CoreError &e) {
        // The refusal names a cell to mend: the pending rows stay, and as editable as they were.
        m_grid->setReadOnly(wasReadOnly);
        MessageBoxes::critical(this, e.userMessage());
        return false;
    }
    if (showMessage) {
        // Only the saving with a message also stores the grid's layout in the layout file under
        // this screen's section.
        m_grid->saveLayout(layoutFile(), m_layoutSection);
        MessageBoxes::information(this, QStringLiteral("资料已保存!"));
    }
    return true;
}

void ListPage::cancelAll()
{
    // Drops the changes pending in the model and returns the grid to read-only.
    m_model->revertAll();
    m_grid->setReadOnly(true);
}

void ListPage::deleteCurrentRow(const QString &question)
{
    const int row = m_grid->currentSourceRow();
    // No current row gives a negative value, and nothing is asked.
    if (row < 0)
        return;
    if (!MessageBoxes::question(this, question))
        return;
    // The deletion is logged only after the user answers Yes.
    logAction(QStringLiteral("删除"));
    m_model->removeRow(row);
}

QList<int> ListPage::shownSourceColumns() const
{
    QList<int> columns;
    for (const GridPrint::ShownColumn &column : GridPrint::shownColumns(m_grid))
        columns.append(column.sourceColumn);
    return columns;
}

int ListPage::exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile)
{
    return m_output->exportGrid(title, layout, openWithWps, askForFile);
}

void ListPage::printGrid(GridPrintData data)
{
    // The orientation is read from the landscape box at the moment of printing.
    m_output->print(std::move(data), m_landscape->isChecked());
}

void ListPage::startImport(const QString &fileFilter, ImportFactory factory, const QString &successText,
                           const QString &failureText)
{
    // A null answer opens the dialog; a chooser returning an empty but non-null string skips it,
    // and the empty path then ends the call.
    QString path = m_chooseImportFile();
    if (!m_chooseImportFile || path.isNull())
        path = QFileDialog::getOpenFileName(this, QString(), QString(), fileFilter);
    if (path.isEmpty())
        return;
    runImportFile(path, std::move(factory), successText, failureText);
}

void ListPage::runImportFile(const QString &path, ImportFactory factory, const QString &successText,
                             const QString &failureText)
{
    // A second import while one runs is ignored without a message.
    if (isImporting())
        return;
    // Kept for finishImport, which shows one of them when the run ends.
    m_successText = successText;
    m_failureText = failureText;
    // Busy is set here and cleared only by finishImport.
    setBusy(true);
    m_importRun->start(path, std::move(factory));
}

void ListPage::finishImport(bool ok, const QString &detail, const QString &shownDetail)
{
    setBusy(false);
    if (ok) {
        MessageBoxes::information(this, m_successText, QStringLiteral("操作提示"));
    } else {
        // detail goes to the log only; shownDetail, when present, follows the failure text after a
        // blank line.
        qInfo("import failed: %s", qUtf8Printable(detail));
        const QString text = shownDetail.isEmpty() ? m_failureText : m_failureText + QStringLiteral("\n\n") + shownDetail;
        MessageBoxes::critical(this, text, QStringLiteral("错误提示"));
    }
    // The list is read again after either outcome, before importFinished is emitted.
    reload();
    emit importFinished(ok);
}

void ListPage::setBusy(bool busy)
{
    // Stretch items have no widget and are skipped; a widget with the keepDisabled property stays
    // disabled even when not busy. Widgets outside the toolbar are not touched.
    for (int i = 0; i < m_toolbar->count(); ++i) {
        if (QWidget *widget = m_toolbar->itemAt(i)->widget())
            widget->setEnabled(!busy && widget->property("keepDisabled").toBool() == false);
    }
    // Each busy(true) pushes one override cursor and each busy(false) pops one, so the calls must
    // come in pairs.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ListPage::setExportFileChooser(std::function<QString(const QString &)> chooser)
{
    m_output->setExportFileChooser(std::move(chooser));
}

QString ListPage::lastExportPath() const
{
    return m_output->lastExportPath();
}

bool ListPage::writeOnLeaving()
{
    bool written = true;
    try {
        writePending();
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        written = false;
    }
    // left() runs whether or not the write succeeded.
    left();
    return written;
}

void ListPage::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with the unwritten rows; m_closed is set only after
    // a successful write.
    if (!writeOnLeaving()) {
        event->ignore();
        return;
    }
    m_closed = true;
    QWidget::closeEvent(event);
}
