#include "ui/widgets/ListPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/io/SheetFileReader.h"
#include "core/io/SheetImport.h"
#include "report/grid/GridPrintData.h"
#include "ui/report/GridPrint.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ImportSliceRows = 200;

} // namespace

ListPage::ListPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(4);
    m_landscape = new QCheckBox(QStringLiteral("横向打印"), this);
    m_landscape->setObjectName(QStringLiteral("ck"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("locedit"));
    m_search->setClearButtonEnabled(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgb"));
    m_progress->hide();
    m_grid = new DataGrid(this);
    m_importTimer = new QTimer(this);
    m_importTimer->setInterval(0);
    connect(m_importTimer, &QTimer::timeout, this, &ListPage::importSlice);

    m_chooseImportFile = [this] { return QString(); };
    m_output = new GridOutput(context, m_grid, m_progress, this);
    m_output->setBusyHandler([this](bool busy) { setBusy(busy); });
}

ListPage::~ListPage()
{
    m_importTimer->stop();
}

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
        while (m_model->canFetchMore())
            m_model->fetchMore();
    });

    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(searchLabel, this);
    label->setBuddy(m_search);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_progress, 1);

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
    button->setAutoDefault(false);
    m_toolbar->addWidget(button);
    return button;
}

QToolButton *ListPage::addPrintButton(const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("打印&P"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    m_toolbar->addWidget(button);
    return button;
}

void ListPage::addToolbarStretch()
{
    m_toolbar->addWidget(m_landscape);
    m_toolbar->addStretch();
}

void ListPage::logAction(const QString &action) const
{
    m_context->log(m_logPrefix + QLatin1Char('-') + action);
}

QString ListPage::layoutFile() const
{
    return m_context->filePath(GridLayoutFile::fileName());
}

bool ListPage::isImporting() const
{
    return m_reader || m_import;
}

void ListPage::appendRow()
{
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
    m_grid->setReadOnly(true);
    if (QWidget *editor = QApplication::focusWidget(); editor && m_grid->view()->isAncestorOf(editor))
        m_grid->view()->setFocus(); // commits an open cell editor
    try {
        writePending();
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return false;
    }
    if (showMessage) {
        m_grid->saveLayout(layoutFile(), m_layoutSection);
        MessageBoxes::information(this, QStringLiteral("资料已保存!"));
    }
    return true;
}

void ListPage::cancelAll()
{
    m_model->revertAll();
    m_grid->setReadOnly(true);
}

void ListPage::deleteCurrentRow(const QString &question)
{
    const int row = m_grid->currentSourceRow();
    if (row < 0)
        return;
    if (!MessageBoxes::question(this, question))
        return;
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
    m_output->print(std::move(data), m_landscape->isChecked());
}

void ListPage::startImport(const QString &fileFilter, ImportFactory factory, const QString &successText,
                           const QString &failureText)
{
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
    if (isImporting())
        return;
    m_importFactory = std::move(factory);
    m_successText = successText;
    m_failureText = failureText;
    setBusy(true);
    m_progress->setRange(0, 0); // reading: busy until the row count is known
    m_progress->show();
    m_reader = new SheetFileReader(this);
    connect(m_reader, &SheetFileReader::rowsRead, this, [this](int rows, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(rows);
    });
    connect(m_reader, &SheetFileReader::finished, this, [this](bool ok) {
        SheetFileReader *reader = m_reader;
        m_reader = nullptr;
        reader->deleteLater();
        if (!ok) {
            finishImport(false, reader->error().userMessage());
            return;
        }
        try {
            m_import = m_importFactory(reader->takeTable());
        } catch (const ImportRefused &e) {
            finishImport(false, e.userMessage(), e.userMessage()); // the user must learn which cells to mend
            return;
        } catch (const CoreError &e) {
            finishImport(false, e.userMessage());
            return;
        }
        m_progress->setRange(0, std::max(1, m_import->total()));
        m_progress->setValue(0);
        m_importTimer->start();
    });
    m_reader->start(path, SheetFileReader::sheetNameForFile(path));
}

void ListPage::importSlice()
{
    if (!m_import) {
        m_importTimer->stop();
        return;
    }
    try {
        m_import->importNext(ImportSliceRows);
    } catch (const ImportRefused &e) {
        finishImport(false, e.userMessage(), e.userMessage());
        return;
    } catch (const CoreError &e) {
        finishImport(false, e.userMessage());
        return;
    }
    m_progress->setValue(m_import->done());
    if (m_import->atEnd())
        finishImport(true);
}

void ListPage::finishImport(bool ok, const QString &detail, const QString &shownDetail)
{
    m_importTimer->stop();
    m_import.reset();
    m_progress->hide();
    m_progress->reset();
    setBusy(false);
    if (ok) {
        MessageBoxes::information(this, m_successText, QStringLiteral("操作提示"));
    } else {
        qInfo("import failed: %s", qUtf8Printable(detail));
        const QString text = shownDetail.isEmpty() ? m_failureText : m_failureText + QStringLiteral("\n\n") + shownDetail;
        MessageBoxes::critical(this, text, QStringLiteral("错误提示"));
    }
    reload();
    emit importFinished(ok);
}

void ListPage::setBusy(bool busy)
{
    for (int i = 0; i < m_toolbar->count(); ++i) {
        if (QWidget *widget = m_toolbar->itemAt(i)->widget())
            widget->setEnabled(!busy && widget->property("keepDisabled").toBool() == false);
    }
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
