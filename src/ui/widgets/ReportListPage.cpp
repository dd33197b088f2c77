/*
 * Builds a report page from top to bottom: a filter area whose rows callers add, a tool bar
 * holding the print button with its menu, a hidden progress bar, and a read-only grid that takes
 * the remaining height. Printing and exporting go through GridOutput, which is handed the grid and
 * the progress bar. Before each output the page writes the grid's layout to the file named through
 * AppContext, under the page's own section. While GridOutput reports busy, the tool bar's widgets
 * are disabled and the wait cursor is shown.
 */
#include "ui/widgets/ReportListPage.h"

#include "core/app/AppContext.h"
#include "core/common/GridLayoutFile.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ReportListPage::ReportListPage(AppContext *context, const QString &logPrefix, const QString &layoutSection, QWidget *parent)
    : QWidget(parent), m_context(context), m_logPrefix(logPrefix), m_layoutSection(layoutSection)
{
    // addFilterRow casts this layout back to QVBoxLayout, so it must stay a vertical box layout.
    m_filters = new QWidget(this);
    auto *filterRows = new QVBoxLayout(m_filters);
    filterRows->setContentsMargins(0, 0, 0, 0);

    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(4);
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("dzdy"));
    m_print->setText(QStringLiteral("打印&P"));
    // InstantPopup opens the menu on any press, so the button has no click action of its own;
    // callers fill the menu through printMenu.
    m_print->setPopupMode(QToolButton::InstantPopup);
    m_print->setMenu(new QMenu(m_print));
    m_toolbar->addWidget(m_print);
    m_landscape = new QCheckBox(QStringLiteral("横向打印"), this);
    m_landscape->setObjectName(QStringLiteral("ck"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgb"));
    m_progress->hide();

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("tjgrid"));
    m_grid->setReadOnly(true);
    // A title click sorts every row, not only those fetched so far.
    connect(m_grid->view()->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        QAbstractItemModel *model = m_grid->sourceModel();
        // The loop asks the root (invalid) index until the model says nothing is left, so a lazily
        // filled model is complete before it is sorted. With no source model the loop does not
        // run.
        while (model && model->canFetchMore({}))
            model->fetchMore({});
    });
    m_output = new GridOutput(context, m_grid, m_progress, this);
    // setBusy runs on both edges of an output; the wait cursor pushed on true is only popped by
    // the matching false.
    m_output->setBusyHandler([this](bool busy) { setBusy(busy); });

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(m_filters);
    box->addLayout(m_toolbar);
    box->addWidget(m_progress);
    box->addWidget(m_grid, 1);
    // The check box and the stretch stay last on the tool bar.
    m_toolbar->addWidget(m_landscape);
    m_toolbar->addStretch();
}

QMenu *ReportListPage::printMenu() const
{
    return m_print->menu();
}

QHBoxLayout *ReportListPage::addFilterRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    // The static_cast relies on the constructor having given m_filters a QVBoxLayout.
    static_cast<QVBoxLayout *>(m_filters->layout())->addLayout(row);
    return row;
}

QPushButton *ReportListPage::addButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    // Inserting at the check box's index pushes the box and the stretch one place right. For
    // example, with [print, A, check, stretch], a new button B lands at index 2.
    m_toolbar->insertWidget(m_toolbar->indexOf(m_landscape), button);
    return button;
}

void ReportListPage::logAction(const QString &action) const
{
    // A prefix P and an action A give the log line "P-A".
    m_context->log(m_logPrefix + QLatin1Char('-') + action);
}

QString ReportListPage::layoutFile() const
{
    // The file name takes no page input, so pages keep their layouts apart only by
    // m_layoutSection.
    return m_context->filePath(GridLayoutFile::fileName());
}

void ReportListPage::saveLayout() const
{
    m_grid->saveLayout(layoutFile(), m_layoutSection);
}

void ReportListPage::printGrid(GridPrintData frame)
{
    // The layout is on disk before printing begins, whatever the print then does.
    saveLayout();
    // Orientation is read from the check box at the moment of the call.
    m_output->print(std::move(frame), m_landscape->isChecked());
}

int ReportListPage::exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile)
{
    saveLayout();
    // GridOutput's result is returned unchanged.
    return m_output->exportGrid(title, layout, openWithWps, askForFile);
}

void ReportListPage::setBusy(bool busy)
{
    // Only items that hold a widget are toggled; the stretch has none and is skipped.
    for (int i = 0; i < m_toolbar->count(); ++i) {
        if (QWidget *widget = m_toolbar->itemAt(i)->widget())
            widget->setEnabled(!busy);
    }
    // Qt stacks override cursors, so every true must be balanced by one false, or the wait cursor
    // stays.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
