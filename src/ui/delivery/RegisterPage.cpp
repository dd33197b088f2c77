/*
 * Assembles the register page from a query panel, a note grid over NoteListModel and a line grid
 * over NoteLinesModel, plus the status and line menus, note copying, printing, amendment and batch
 * forms. Each new list goes through showList, which sets the query, makes a note current and fills
 * the footer. reload re-reads the same query and keeps the current note by its psid. The lines
 * follow the current note through currentNoteChanged, which also locks the line grid. The page
 * reloads on the context's notesChanged only while it is visible.
 */
#include "ui/delivery/RegisterPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterLookups.h"
#include "core/delivery/RegisterQuery.h"
#include "core/delivery/RegisterSums.h"
#include "core/masterdata/CustomerNames.h"
#include "ui/delivery/NotePrintFlow.h"
#include "ui/delivery/PclForm.h"
#include "ui/delivery/RegisterLineGrid.h"
#include "ui/delivery/RegisterLineMenu.h"
#include "ui/delivery/RegisterNoteCopy.h"
#include "ui/delivery/RegisterNoteGrid.h"
#include "ui/delivery/RegisterQueryPanel.h"
#include "ui/delivery/RegisterStatusMenu.h"
#include "ui/delivery/ShdxgForm.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

RegisterPage::RegisterPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet7"));
    setWindowTitle(QStringLiteral("送货单记录"));
    m_notes = new NoteListModel(context->db(), this);
    // Header edits in the note grid are written through the model; their failures arrive as
    // editFailed and are shown over the page.
    m_notes->setHeaderEditing(true);
    m_notes->setDesk(context->desk());
    m_lines = new NoteLinesModel(context->db(), StoredLineArithmetic::Rules::Register, this);
    connect(m_notes, &NoteListModel::editFailed, this, [this](const QString &message) {
        MessageBoxes::warning(this, message);
    });
    m_printFlow = new NotePrintFlow(context, this);
    m_noteCopy = new RegisterNoteCopy(context, this);
    // A finished copy is passed on as the page's own workingLinesCopied.
    connect(m_noteCopy, &RegisterNoteCopy::copied, this, &RegisterPage::workingLinesCopied);

    QWidget *toolBar = buildToolBar();
    m_queryPanel = new RegisterQueryPanel(this);
    connect(m_queryPanel, &RegisterQueryPanel::filterChanged, this, [this](const RegisterFilter &filter) {
        // The sums of a filter result wait until the first rows are shown, while a product search
        // gets them at once.
        showList(RegisterQuery::filter(filter, m_context->db()), Footer::AfterFirstRows);
    });
    connect(m_queryPanel, &RegisterQueryPanel::productSearchChanged, this, [this](const QString &text) {
        showList(RegisterQuery::productSearch(text, m_context->db()), Footer::Now);
    });

    m_notes->setQuery(RegisterQuery::latest());
    m_noteGrid = new RegisterNoteGrid(m_notes, this);
    // Connected to the view's selection model, so row changes by keyboard, mouse or code all
    // reload the lines.
    connect(m_noteGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RegisterPage::currentNoteChanged);
    m_lines->load(QString());
    m_lineGrid = new RegisterLineGrid(m_lines, this);
    m_sums = new RegisterSums(context->db(), this);
    // Sums worked out later reach the footer through ready().
    connect(m_sums, &RegisterSums::ready, m_noteGrid, &RegisterNoteGrid::showTotals);
    updateFooter();

    m_statusMenu = new RegisterStatusMenu(context, m_noteGrid, this);
    connect(m_statusMenu, &RegisterStatusMenu::noteChanged, this, [this] {
        reload();
        // The page reloads first, so it shows the change, and then the context signal lets other
        // pages follow.
        emit m_context->notesChanged();
    });
    m_lineMenu = new RegisterLineMenu(context, m_noteGrid, m_lineGrid, m_lines, this);
    // Reloading after a save re-reads the list and, through currentNoteChanged, the saved lines,
    // and locks the grid again.
    connect(m_lineMenu, &RegisterLineMenu::linesSaved, this, &RegisterPage::reload);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_noteGrid);
    splitter->addWidget(m_lineGrid);
    // The note grid gets three parts of the height for every two of the line grid.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto *body = new QHBoxLayout;
    body->addWidget(m_queryPanel);
    body->addWidget(splitter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);

    // The customer chosen in the tree is the entry page's customer and lists its notes here.
    connect(context, &AppContext::customerSelected, this, [this](const QVariant &psid) {
        const QString name = CustomerNames::nameOf(m_context->db(), psid);
        // Only the fixed name is set; a source set through setEntryCustomerSource still takes
        // precedence in a copy.
        setEntryCustomer(name);
        showCustomer(name);
    });
    connect(context, &AppContext::notesChanged, this, [this] {
        // A hidden page skips this, and showEvent reloads it when it appears.
        if (isVisible())
            reload();
    });

    // Both grids keep their layouts in one file, in the sections shd and cp, and saveLayouts
    // writes them back.
    const QString ini = context->filePath(GridLayoutFile::fileName());
    m_noteGrid->restoreLayout(ini, QStringLiteral("shd"));
    m_lineGrid->restoreLayout(ini, QStringLiteral("cp"));
    refillLookups();
}

QWidget *RegisterPage::buildToolBar()
{
    auto *toolBar = new QToolBar(this);
    // Each button is connected to a member slot of this page, and the lambda returns the button so
    // the select-all one can be kept.
    const auto button = [&](const char *name, const QString &text, auto slot) {
        auto *tool = new QToolButton(toolBar);
        tool->setObjectName(QLatin1String(name));
        tool->setText(text);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolBar->addWidget(tool);
        connect(tool, &QToolButton::clicked, this, slot);
        return tool;
    };
    button("fz", QStringLiteral("复制送货单"), &RegisterPage::copyCurrentNote);
    button("RzToolButton2", QStringLiteral("打印记录"), &RegisterPage::printCurrentNote);
    button("RzToolButton3", QStringLiteral("批量处理"), &RegisterPage::openBatch);
    button("RzToolButton1", QStringLiteral("修改送货单"), &RegisterPage::openAmendment);
    // Its text also holds the select-all state that toggleSelectAll reads.
    m_selectAllButton = button("xzjl", QStringLiteral("全选"), &RegisterPage::toggleSelectAll);
    return toolBar;
}

DataGrid *RegisterPage::notesGrid() const
{
    return m_noteGrid;
}

DataGrid *RegisterPage::linesGrid() const
{
    return m_lineGrid;
}

void RegisterPage::setEntryCustomer(const QString &customerName)
{
    m_noteCopy->setCustomer(customerName);
}

void RegisterPage::setEntryCustomerSource(std::function<QString()> source)
{
    m_noteCopy->setCustomerSource(std::move(source));
}

void RegisterPage::refillLookups()
{
    m_queryPanel->setLookupLists(RegisterLookups::read(m_context->db()));
}

RegisterFilter RegisterPage::filter() const
{
    return m_queryPanel->filter();
}

void RegisterPage::showList(const BoundSql &query, Footer footer)
{
    m_notes->setQuery(query);
    // A new query can leave no note current, so this makes the first one current and loads its
    // lines.
    currentNoteChanged();
    // A zero timer runs updateFooter on a later pass of the event loop, after the new rows have
    // been shown.
    if (footer == Footer::Now)
        updateFooter();
    else
        // The sums need a pass over every matching note: after the first rows are shown.
        QTimer::singleShot(0, this, &RegisterPage::updateFooter);
}

void RegisterPage::runFilter()
{
    showList(RegisterQuery::filter(filter(), m_context->db()), Footer::AfterFirstRows);
}

void RegisterPage::showCustomer(const QString &customerName, bool partialName)
{
    // partialName is passed on to the customer query unchanged.
    showList(RegisterQuery::customerNotes(customerName, partialName), Footer::AfterFirstRows);
}

void RegisterPage::reload()
{
    // The psid is taken before the refresh, which can move or drop the row; if nothing is current
    // afterwards, currentNoteChanged falls back to the first note.
    const qint64 psid = m_noteGrid->currentPsid();
    m_notes->refresh();
    m_noteGrid->selectPsid(psid);
    currentNoteChanged();
    updateFooter();
}

void RegisterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing re-reads the list, so changes made while the page was hidden appear.
    reload();
}

// request answers for the model's current query, either with the totals now or later through the
// ready() connection made in the constructor.
void RegisterPage::updateFooter()
{
    // Sums that need a pass over many notes arrive later through ready(); the rows do not wait.
    if (const std::optional<RegisterQuery::Totals> totals = m_sums->request(m_notes->query()))
        m_noteGrid->showTotals(*totals);
    else
        m_noteGrid->showTotalsPending();
}

void RegisterPage::currentNoteChanged()
{
    // Making the first note current comes back here through the grid's current-row change.
    if (m_noteGrid->selectFirstWhenNone())
        return;
    // Locking on every change of note ends line editing, and the load below replaces the previous
    // note's lines; with no current note the number is empty.
    m_lineGrid->lock();
    m_lines->load(m_noteGrid->currentValue(QStringLiteral("送货单号")).toString());
}

void RegisterPage::setCurrentStatus(const QString &status)
{
    m_statusMenu->setStatus(status);
}

void RegisterPage::deleteCurrentNote()
{
    m_statusMenu->deleteNote();
}

void RegisterPage::toggleSelectAll()
{
    Register notesRegister(m_context->db());
    try {
        // The button's text is the state: "全选" marks every note that matches the panel's filter
        // for this desk, and "反选" clears this desk's marks.
        if (m_selectAllButton->text() == QStringLiteral("全选")) {
            m_selectAllButton->setText(QStringLiteral("反选"));
            notesRegister.markAll(filter(), m_context->desk());
        } else {
            m_selectAllButton->setText(QStringLiteral("全选"));
            notesRegister.clearMarks(m_context->desk());
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    // The page reloads after a failure too, so the grid shows the marks as stored.
    reload();
}

void RegisterPage::copyCurrentNote()
{
    // Without a current note, psid 0, nothing happens.
    if (const qint64 psid = m_noteGrid->currentPsid())
        m_noteCopy->copy(psid);
}

void RegisterPage::saveLayouts() const
{
    const QString ini = m_context->filePath(GridLayoutFile::fileName());
    m_lineGrid->saveLayout(ini, QStringLiteral("cp"));
    m_noteGrid->saveLayout(ini, QStringLiteral("shd"));
}

void RegisterPage::printCurrentNote()
{
    const qint64 psid = m_noteGrid->currentPsid();
    if (psid == 0)
        return;
    // The layouts are written first, so the layout file holds the grids' current columns when the
    // print flow runs.
    saveLayouts();
    // The note's own stored 格式名称 chooses the report.
    const QString formatName = m_noteGrid->currentValue(QStringLiteral("格式名称")).toString();
    m_printFlow->run(NotePrintFlow::storedNote(m_context, psid, formatName));
    // Afterwards the list is read again and other pages are told, whatever the print flow did.
    reload();
    emit m_context->notesChanged();
}

bool RegisterPage::printNote(qint64 psid, const QString &formatName, bool direct)
{
    // Unlike printCurrentNote, this neither reloads nor announces a change, and it returns the
    // print result as is.
    return m_printFlow->print(NotePrintFlow::storedNote(m_context, psid, formatName), formatName, direct);
}

void RegisterPage::openAmendment()
{
    const qint64 psid = m_noteGrid->currentPsid();
    if (psid == 0)
        return;
    // The form runs modally, and once it closes the lookups and the list are read again, whatever
    // it did.
    ShdxgForm form(m_context, psid, this);
    form.exec();
    refillLookups();
    reload();
}

void RegisterPage::openBatch()
{
    PclForm form(m_context, this);
    form.exec();
    // After the batch form closes, the list is read again, so status changes, deletions and marks
    // made there show.
    reload();
}
