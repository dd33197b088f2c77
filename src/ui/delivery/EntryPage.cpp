/*
 * Assembles the page on which a delivery note is written and keeps its parts on one customer. The
 * header form holds the chosen customer's psid. setCustomer and reloadLines read that customer's
 * row through EntryHeader and push the name and debt into the lines model and the balance line.
 * Changes in the lines or in the box count recompute the total shown in the balance line. Printing
 * goes either through an injected format chooser or through NotePrintFlow, with EntryNotePosting
 * supplying the note. After a posting, afterPosting refreshes the number, the header, the debt and
 * the lines, and tells both the page's and the context's listeners.
 */
#include "ui/delivery/EntryPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/delivery/EntryHeader.h"
#include "core/delivery/LineColumns.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/PriceLevels.h"
#include "ui/delivery/EntryBalanceLine.h"
#include "ui/delivery/EntryHeaderForm.h"
#include "ui/delivery/EntryNotePosting.h"
#include "ui/delivery/EntryOrderImport.h"
#include "ui/delivery/NotePrintFlow.h"
#include "ui/delivery/QuickInputBar.h"
#include "ui/delivery/WorkingLinesMenu.h"
#include "ui/delivery/WorkingLinesModel.h"
#include "ui/masterdata/PartyChooser.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

EntryPage::EntryPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet6"));
    setWindowTitle(QStringLiteral("打印送货单"));
    m_header = new EntryHeaderForm(context, this);
    m_balance = new EntryBalanceLine(this);
    m_lines = new WorkingLinesModel(context->db(), context->desk(), this);
    // The level is read from the header at each call, so quick input and the grid menu always
    // price with the header's current level rather than the level at construction.
    const auto priceLevel = [header = m_header] { return header->priceLevel(); };
    m_quickInput = new QuickInputBar(context, m_lines, priceLevel, this);
    m_posting = new EntryNotePosting(context, m_header, m_balance, this);
    m_printFlow = new NotePrintFlow(context, this);
    m_orderProgress = new QProgressBar(this);
    m_orderProgress->setObjectName(QStringLiteral("qdpgb"));
    m_orderProgress->setMaximumWidth(160);
    // The bar stays hidden until the import run shows it.
    m_orderProgress->hide();
    m_orderImport = new EntryOrderImport(context, m_orderProgress, this);
    // Must come before the menu below, which is built on m_grid.
    buildLineGrid();
    m_gridMenu = new WorkingLinesMenu(context, m_grid, m_lines, priceLevel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_header);
    layout->addWidget(m_balance);
    layout->addLayout(buildActionBar());
    layout->addWidget(m_grid);

    connect(m_header, &EntryHeaderForm::customerRenamed, this, [this](const QVariant &psid, const QString &name) {
        emit customerRenamed(psid, name);
        // The renamed customer is shown afresh: the header is re-read and the lines reloaded under
        // the new name.
        setCustomer(psid);
    });
    connect(m_header, &EntryHeaderForm::priceLevelChanged, this, &EntryPage::showPriceLevels);
    connect(m_balance, &EntryBalanceLine::boxesChanged, this, &EntryPage::recomputeTotals);
    connect(m_balance, &EntryBalanceLine::broughtForwardEdited, this,
            [this](const QVariant &value) { m_header->writeColumn(QStringLiteral("上欠金额"), value); });
    connect(m_lines, &WorkingLinesModel::linesChanged, this, &EntryPage::recomputeTotals);
    connect(m_lines, &WorkingLinesModel::failed, this, [this](const QString &message) { MessageBoxes::warning(this, message); });
    connect(m_quickInput, &QuickInputBar::lineAdded, this, [this](const QVariant &lineId) {
        // rowOfLine gives a negative row when the new line is not in the model, and then the
        // cursor does not move.
        const int row = m_lines->rowOfLine(lineId);
        if (row >= 0)
            m_grid->setCurrentSourceRow(row, QStringLiteral("数量"));
    });
    connect(m_gridMenu, &WorkingLinesMenu::pickerRequested, this, &EntryPage::pickerRequested);
    connect(m_posting, &EntryNotePosting::posted, this, &EntryPage::afterPosting);
    // Reloads whatever the outcome, since lines imported before a failure remain.
    connect(m_orderImport, &EntryOrderImport::finished, this, &EntryPage::reloadLines);
    connect(m_header, &EntryHeaderForm::customerChooserRequested, this, [this] { chooseCustomer(QCursor::pos()); });

    setDate(QDate::currentDate());
    // Settings are applied after the date, so the number is refreshed last.
    applySettings();
}

void EntryPage::applySettings()
{
    m_header->setDetailsShown(SettingsRow::load(m_context->db()).flag(QStringLiteral("是否显示客户")));
    refreshNumber();
}

void EntryPage::refreshLookups()
{
    m_header->refreshLookups();
}

QLayout *EntryPage::buildActionBar()
{
    auto *bar = new QHBoxLayout;
    // Each button gets its object name and is appended to the bar in call order, which fixes the
    // left-to-right order.
    auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("pshd"), QStringLiteral("打印送货单")), &QPushButton::clicked, this, &EntryPage::openPrintWindow);
    connect(button(QStringLiteral("RzToolButton7"), QStringLiteral("保存")), &QPushButton::clicked, this,
            &EntryPage::saveWithoutPrinting);
    connect(button(QStringLiteral("BitBtn11"), QStringLiteral("导入客户订单")), &QPushButton::clicked, this,
            [this] { m_orderImport->chooseAndRun(m_lines->owner()); });
    bar->addWidget(m_orderProgress);
    bar->addSpacing(16);
    bar->addWidget(m_quickInput);
    bar->addStretch(1);
    return bar;
}

void EntryPage::buildLineGrid()
{
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("hgrid"));
    m_grid->setToolTip(QStringLiteral("鼠标右键增加、删除"));
    m_grid->setSourceModel(m_lines);
    m_grid->setSortingEnabled(false);
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setFooterSum(QStringLiteral("数量"));
    m_grid->setFooterSum(QStringLiteral("金额"));
    for (const QString &hidden : LineColumns::hiddenOnEntry())
        m_grid->setColumnVisible(hidden, false);
}

QVariant EntryPage::customerPsid() const
{
    return m_header->customerPsid();
}

QString EntryPage::customerName() const
{
    return m_lines->customerName();
}

QString EntryPage::priceLevel() const
{
    return m_header->priceLevel();
}

QVariant EntryPage::currentLineId() const
{
    return m_lines->lineId(m_grid->currentSourceRow());
}

void EntryPage::setCustomer(const QVariant &psid)
{
    // A payment typed for one customer must never land on another customer's note.
    if (!(psid == customerPsid()))
        m_balance->clearReceived();
    showHeader(psid);
    reloadLines();
}

void EntryPage::showHeader(const QVariant &psid)
{
    // A null psid gives an empty row, which clears the header and leaves the brought-forward
    // amount null.
    const QVariantMap row = psid.isNull() ? QVariantMap() : EntryHeader::read(m_context->db(), psid);
    m_header->showCustomer(psid, row);
    m_balance->setBroughtForward(row.value(QStringLiteral("上欠金额")));
    recomputeTotals();
}

void EntryPage::showPriceLevels(const QString &level)
{
    // A line may take the customer's level or the special one.
    QStringList levels;
    // For example, level "A" offers ["A", special]; an empty level offers only the special one.
    if (!level.isEmpty())
        levels << level;
    levels << PriceLevels::specialLevel;
    m_grid->setPickList(QStringLiteral("其它1"), levels);
}

void EntryPage::showCustomerBalance()
{
    const QVariant balance = EntryHeader::read(m_context->db(), customerPsid()).value(QStringLiteral("上欠金额"));
    // A null debt, for instance when the customer's row is not found, keeps the amount already
    // shown.
    if (!balance.isNull())
        m_balance->setBroughtForward(balance);
    recomputeTotals();
}

void EntryPage::reloadLines()
{
    const QVariant psid = customerPsid();
    // The lines are keyed by the customer name from the stored row; a null psid gives an empty
    // name.
    const QVariantMap row = psid.isNull() ? QVariantMap() : EntryHeader::read(m_context->db(), psid);
    m_lines->setCustomer(row.value(QStringLiteral("客户名称")).toString(), psid);
}

PartyChooser *EntryPage::customerChooser()
{
    // Built once on first use and parented to the page, so later calls reuse the same dialog.
    if (!m_customerChooser)
        m_customerChooser = new PartyChooser(m_context, PartyChooser::Kind::Customers, this);
    return m_customerChooser;
}

void EntryPage::chooseCustomer(const QPoint &pointer)
{
    PartyChooser *chooser = customerChooser();
    chooser->placeNear(pointer, 550);
    // A cancelled dialog or an invalid key emits nothing.
    if (chooser->exec() == QDialog::Accepted && chooser->chosenKey().isValid())
        emit customerChosen(chooser->chosenKey());
}

void EntryPage::refreshNumber()
{
    m_header->refreshNumber();
}

void EntryPage::setDate(const QDate &date)
{
    m_header->setDate(date);
}

void EntryPage::recomputeTotals()
{
    const QString customer = m_lines->customerName();
    // A null customer name shows 0 without querying the lines total.
    m_balance->showLinesTotal(customer.isNull() ? 0.0 : WorkingLines::total(m_context->db(), m_lines->owner()));
}

void EntryPage::openPrintWindow()
{
    // Without an injected chooser, the print flow runs its own checks and window; with one,
    // requestPrint must agree before the chooser opens.
    if (!m_formatChooser) {
        m_printFlow->run(m_posting->note());
        return;
    }
    if (requestPrint())
        m_formatChooser(this, m_header->formatName());
}

bool EntryPage::requestPrint()
{
    return m_posting->requestPrint();
}

bool EntryPage::printAndPost(const QString &formatName, bool direct)
{
    return m_printFlow->print(m_posting->note(), formatName, direct);
}

void EntryPage::preview(const QString &formatName)
{
    m_printFlow->preview(m_posting->note(), formatName);
}

void EntryPage::saveWithoutPrinting()
{
    m_posting->save();
}

// After a posting, the header is re-read because the stored debt may have moved. The lines are
// reloaded because they may have changed, and both the page and the context signal that notes
// changed.
void EntryPage::afterPosting(bool clearNumber)
{
    m_header->numberUsed(clearNumber);
    m_balance->clearReceived();
    showHeader(customerPsid());
    m_lines->reload();
    emit notesChanged();
    emit m_context->notesChanged();
}
