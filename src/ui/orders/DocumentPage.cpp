/*
 * Runs one kind of document, such as an order or a receipt, described entirely by its
 * DocumentPageSetup. A stacked widget holds an edit panel and a list panel. The edit panel has
 * header controls built from the setup's fields, a line grid over DocumentLinesModel and a
 * quick-input row; the list panel has a searchable grid over DocumentListModel. m_number and
 * m_headerId name the document shown. Header typing collects in m_pendingHeader and line typing
 * stays in the lines model until writeHeader and writeLines store them. That happens on save, on
 * focus changes, and before switching documents or panels, approving, printing, importing or
 * opening the picker. m_loading keeps programmatic filling from counting as edits.
 */
#include "ui/orders/DocumentPage.h"

#include "ui/masterdata/PartyChooser.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/common/SettingsRow.h"
#include "core/io/SheetError.h"
#include "core/io/SheetFileReader.h"
#include "core/masterdata/LookupLists.h"
#include "core/masterdata/PriceLevels.h"
#include "core/orders/DocumentLineImport.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/DocumentListModel.h"
#include "core/orders/Documents.h"
#include "report/DocumentReport.h"
#include "ui/orders/ProductPickerDialog.h"
#include "ui/report/ReportPreview.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Background of approved documents' rows in the list grid.
const QColor approvedColour(255, 255, 170);
// togglePanels compares the browse button's text with this caption to know which panel is showing,
// so the caption is also the state.
const QString browseCaption = QStringLiteral("浏览");
const QString editCaption = QStringLiteral("编辑");
}

DocumentPage::DocumentPage(AppContext *context, DocumentPageSetup setup, QWidget *parent)
    : QWidget(parent), m_context(context), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    // Both models are made before the panels are built, because buildLineGrid and buildListPanel
    // attach them to their grids.
    m_list = new DocumentListModel(context->db(), *m_setup.tables, this);
    m_lines = new DocumentLinesModel(context->db(), *m_setup.tables, this);
    m_picker = new ProductPickerDialog(context, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildToolbar(layout);
    m_panels = new QStackedWidget(this);
    m_editPanel = buildEditPanel();
    m_listPanel = buildListPanel();
    m_panels->addWidget(m_editPanel);
    m_panels->addWidget(m_listPanel);
    layout->addWidget(m_panels, 1);

    // After the picker copies lines into the table, the grid re-reads the shown document's lines.
    connect(m_picker, &ProductPickerDialog::copied, this, [this] { showLinesOf(m_number); });
    // A picked product fills the grid's current row, or a newly appended row when no row is
    // current.
    connect(m_picker, &ProductPickerDialog::lineChosen, this, [this](const QVariantMap &values) {
        int row = m_lineGrid->currentSourceRow();
        if (row < 0)
            row = m_lines->appendLine();
        m_lines->setValues(row, values);
    });
    // Focus changes anywhere in the application reach focusMoved, which writes edits as focus
    // leaves the grid or the quantity box.
    connect(qApp, &QApplication::focusChanged, this, &DocumentPage::focusMoved);
    // Posting, amending or deleting a note moves the 送货数量/剩余数量 of the lines it took; a hidden
    // page reads them when it is shown again.
    connect(context, &AppContext::notesChanged, this, [this] {
        if (isVisible())
            rereadLines();
    });

    reloadList();
    // Opens the first listed document; with an empty list the number is empty and no document is
    // shown.
    showDocument(m_list->rowCount() > 0 ? m_list->value(0, QStringLiteral("订单号")).toString() : QString());
}

void DocumentPage::buildToolbar(QLayout *layout)
{
    auto *bar = new QHBoxLayout;
    // A null slot leaves the connection to the caller. save returns bool and so cannot pass as a
    // void slot; it is connected through a lambda instead.
    const auto button = [&](const QString &name, const QString &text, void (DocumentPage::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("zj"), QStringLiteral("增加&A"), &DocumentPage::addDocument);
    button(QStringLiteral("xg"), QStringLiteral("修改&E"), &DocumentPage::editDocument);
    connect(button(QStringLiteral("bc"), QStringLiteral("保存&S"), nullptr), &QPushButton::clicked, this, [this] { save(); });
    button(QStringLiteral("qx"), QStringLiteral("取消&C"), &DocumentPage::cancel);
    button(QStringLiteral("sc"), QStringLiteral("删除&D"), &DocumentPage::deleteDocument);

    auto *approval = new QToolButton(this);
    approval->setObjectName(QStringLiteral("sh"));
    approval->setText(QStringLiteral("审核&H"));
    approval->setPopupMode(QToolButton::MenuButtonPopup);
    auto *approvalMenu = new QMenu(approval);
    approvalMenu->addAction(QStringLiteral("审核"), this, &DocumentPage::approve);
    approvalMenu->addAction(QStringLiteral("取消审核"), this, &DocumentPage::withdrawApproval);
    approval->setMenu(approvalMenu);
    // Clicking the button itself approves; withdrawing approval is reached only through the
    // drop-down menu.
    connect(approval, &QToolButton::clicked, this, &DocumentPage::approve);
    bar->addWidget(approval);

    auto *printing = new QToolButton(this);
    printing->setObjectName(QStringLiteral("dy"));
    printing->setText(QStringLiteral("打印&P"));
    printing->setPopupMode(QToolButton::MenuButtonPopup);
    auto *printMenu = new QMenu(printing);
    printMenu->addAction(m_setup.printCaption, this, &DocumentPage::print);
    printing->setMenu(printMenu);
    connect(printing, &QToolButton::clicked, this, &DocumentPage::print);
    bar->addWidget(printing);

    // Kept because togglePanels reads and switches this button's caption.
    m_browse = button(QStringLiteral("ll"), browseCaption, &DocumentPage::togglePanels);
    if (!m_setup.importCaption.isEmpty())
        button(QStringLiteral("RzToolButton1"), m_setup.importCaption, &DocumentPage::importLines);
    bar->addStretch(1);
    // The bar is added only when the given layout is a box layout; the constructor passes a
    // QVBoxLayout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addLayout(bar);
}

QWidget *DocumentPage::buildEditPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ckpan"));
    auto *box = new QGroupBox(panel);
    m_headerBox = box;
    auto *grid = new QGridLayout(box);
    // Counts only the fields placed on the grid, so hidden fields leave no gap.
    int slot = 0;
    for (const DocumentField &field : std::as_const(m_setup.fields)) {
        auto *label = new QLabel(field.label + QStringLiteral("："), box);
        QWidget *control = nullptr;
        auto *cell = new QHBoxLayout;
        // A non-empty look-up category wins over the field's fixed item list.
        if (field.kind == DocumentField::Kind::Choice) {
            auto *combo = new QComboBox(box);
            combo->setEditable(true);
            combo->addItems(field.lookupCategory.isEmpty() ? field.items : LookupLists::entries(m_context->db(), field.lookupCategory));
            // currentTextChanged also fires on setCurrentText while filling, so headerEdited's
            // m_loading check is what keeps loaded values out of the pending edits.
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, column = field.column](const QString &text) { headerEdited(column, text); });
            m_choices.insert(field.column, combo);
            control = combo;
        } else {
            // Every kind except Choice becomes a line edit. textEdited fires only on typing, not
            // on setText, so filled values are never recorded as edits.
            auto *edit = new QLineEdit(box);
            edit->setReadOnly(field.kind == DocumentField::Kind::ReadOnly);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, column = field.column](const QString &text) { headerEdited(column, text); });
            m_texts.insert(field.column, edit);
            control = edit;
        }
        control->setObjectName(field.objectName);
        cell->addWidget(control, 1);
        // A Date field gets a picker beside its edit. Choosing a date writes the ISO text into the
        // edit and records it by hand, because setText would not emit textEdited.
        if (field.kind == DocumentField::Kind::Date) {
            auto *picker = new QDateEdit(QDate::currentDate(), box);
            picker->setObjectName(field.pickerName);
            picker->setCalendarPopup(true);
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            connect(picker, &QDateEdit::dateChanged, this, [this, column = field.column](const QDate &date) {
                // showEvent resets the pickers to today under m_loading; without this check that
                // reset would overwrite the stored dates.
                if (m_loading)
                    return;
                const QString text = date.toString(Qt::ISODate);
                m_texts.value(column)->setText(text);
                headerEdited(column, text);
            });
            m_datePickers.append(picker);
            cell->addWidget(picker);
        }
        // With more than one Party field, m_partyButton keeps only the last one's button.
        if (field.kind == DocumentField::Kind::Party) {
            m_partyButton = new QPushButton(QStringLiteral("…"), box);
            m_partyButton->setObjectName(QStringLiteral("sgys"));
            m_partyButton->setMaximumWidth(28);
            connect(m_partyButton, &QPushButton::clicked, this, &DocumentPage::chooseParty);
            cell->addWidget(m_partyButton);
        }
        // The controls stay in m_texts or m_choices, so hidden fields are still filled and can
        // still be recorded. Deleting the cell layout leaves its widgets alive, since they belong
        // to the box.
        if (field.hidden) {
            // Its date picker or button too: outside the grid they would float over the panel.
            label->hide();
            for (int i = 0; i < cell->count(); ++i) {
                if (QWidget *widget = cell->itemAt(i)->widget())
                    widget->hide();
            }
            delete cell;
            continue;
        }
        // Three fields to a row, each taking a label column and a control column. For example,
        // slot 4 goes on row 1, label in column 2 and control in column 3.
        grid->addWidget(label, slot / 3, (slot % 3) * 2, Qt::AlignRight);
        grid->addLayout(cell, slot / 3, (slot % 3) * 2 + 1);
        ++slot;
    }

    buildLineGrid();

    m_quickText = new QLineEdit(panel);
    m_quickText->setObjectName(m_setup.quickInputName);
    m_quickText->setToolTip(QStringLiteral("编号、条码、名称、拼音码、五笔码"));
    m_quickQuantity = new QLineEdit(panel);
    m_quickQuantity->setObjectName(QStringLiteral("tempedit"));
    m_quickQuantity->setMaximumWidth(90);
    // Enter in the text box moves to the quantity box. Enter there moves back, and that focus
    // change makes focusMoved run quickInput.
    connect(m_quickText, &QLineEdit::returnPressed, m_quickQuantity, [this] { m_quickQuantity->setFocus(); });
    connect(m_quickQuantity, &QLineEdit::returnPressed, m_quickText, [this] { m_quickText->setFocus(); });
    auto *quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("快捷输入"), panel));
    quick->addWidget(m_quickText, 2);
    quick->addWidget(new QLabel(QStringLiteral("(支持条码扫描)"), panel));
    quick->addSpacing(12);
    quick->addWidget(new QLabel(QStringLiteral("数量"), panel));
    quick->addWidget(m_quickQuantity);
    quick->addStretch(1);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(m_lineGrid, 1);
    layout->addLayout(quick);
    return panel;
}

void DocumentPage::buildLineGrid()
{
    m_lineGrid = new DataGrid(this);
    m_lineGrid->setObjectName(m_setup.lineGridName);
    m_lineGrid->setToolTip(m_setup.lineGridHint);
    m_lineGrid->setSortingEnabled(false);
    m_lineGrid->setEnterMovesToNextCell(true);
    // Starts with no document; showDocument later sets the number.
    m_lines->setNumber(QString());
    m_lines->setReadOnlyColumns(m_setup.readOnlyLineColumns);
    m_lineGrid->setSourceModel(m_lines);
    // Only the table's line fields are shown. The setup then hides some, retitles some and adds
    // footer sums on top of that.
    m_lineGrid->showOnlyColumns(m_setup.tables->lineFields);
    for (const QString &hidden : std::as_const(m_setup.hiddenLineColumns))
        m_lineGrid->setColumnVisible(hidden, false);
    for (auto it = m_setup.lineTitles.cbegin(); it != m_setup.lineTitles.cend(); ++it)
        m_lineGrid->setColumnTitle(it.key(), it.value());
    for (const QString &sum : std::as_const(m_setup.lineSums))
        m_lineGrid->setFooterSum(sum);
    m_lineGrid->setColumnDecimals(QStringLiteral("金额"), 2);
    m_lineGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lineGrid->view(), &QWidget::customContextMenuRequested, this, &DocumentPage::lineMenu);
    // Double-clicking the grid's empty area opens the product picker.
    connect(m_lineGrid, &DataGrid::viewportDoubleClicked, this, &DocumentPage::openPicker);
}

QWidget *DocumentPage::buildListPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("mxpan"));
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("lcd"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_list->setSearchText(text); });
    m_listGrid = new DataGrid(panel);
    m_listGrid->setObjectName(m_setup.listGridName);
    m_listGrid->setSourceModel(m_list);
    m_listGrid->setReadOnly(true);
    // The row index is the list model's own row, and isApproved decides the colour.
    m_listGrid->setRowBackground([this](int row) {
        return m_list->isApproved(row) ? QBrush(approvedColour) : QBrush(Qt::NoBrush);
    });
    connect(m_listGrid->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The view sorts and filters through a proxy, so the clicked index is mapped back to the
        // list model's row before reading its number.
        const int row = m_listGrid->proxy()->mapToSource(index).row();
        showDocument(m_list->value(row, QStringLiteral("订单号")).toString());
        m_panels->setCurrentWidget(m_editPanel);
    });
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("智能查找"), panel));
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(searchRow);
    layout->addWidget(m_listGrid, 1);
    return panel;
}

// After each reload the list grid's columns, titles, decimals and footer sum are applied again.
void DocumentPage::reloadList()
{
    m_list->reload();
    m_listGrid->showOnlyColumns(m_setup.tables->headerFields);
    for (const QString &hidden : std::as_const(m_setup.hiddenListColumns))
        m_listGrid->setColumnVisible(hidden, false);
    for (auto it = m_setup.listTitles.cbegin(); it != m_setup.listTitles.cend(); ++it)
        m_listGrid->setColumnTitle(it.key(), it.value());
    m_listGrid->setColumnDecimals(QStringLiteral("订单金额"), 2);
    m_listGrid->setFooterSum(QStringLiteral("订单金额"));
}

void DocumentPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stored layout is applied on every show, not only the first.
    m_lineGrid->restoreLayout(m_context->filePath(GridLayoutFile::fileName()), m_setup.tables->layoutSection);
    // After the stored layout, which may show them again.
    if (!m_setup.tables->priceLineColumns.isEmpty()
        && DocumentTables::pricesHidden(SettingsRow::load(m_context->db()).flag(QStringLiteral("不显示单价")),
                                        m_context->userRight())) {
        for (const QString &price : std::as_const(m_setup.tables->priceLineColumns))
            m_lineGrid->setColumnVisible(price, false);
    }
    // m_loading stops dateChanged from rewriting each header date while the pickers return to
    // today.
    m_loading = true;
    for (QDateEdit *picker : std::as_const(m_datePickers))
        picker->setDate(QDate::currentDate());
    m_loading = false;
    // Picks up line quantities changed by notes while the page was hidden.
    rereadLines();
}

bool DocumentPage::isEditPanelShown() const
{
    return m_panels->currentWidget() == m_editPanel;
}

void DocumentPage::togglePanels()
{
    // Going to the list writes the shown document's pending lines and header first, so the
    // reloaded list reflects them.
    if (m_browse->text() == browseCaption) {
        writeLines();
        writeHeader();
        reloadList();
        m_panels->setCurrentWidget(m_listPanel);
        m_browse->setText(editCaption);
    } else {
        m_panels->setCurrentWidget(m_editPanel);
        m_browse->setText(browseCaption);
    }
}

void DocumentPage::showDocument(const QString &number)
{
    // The document being left has its edits written before the new one is read.
    if (!m_number.isEmpty() || m_headerId.isValid()) {
        writeLines();
        writeHeader();
    }
    const QVariantMap header = Documents(m_context->db(), *m_setup.tables).header(number);
    // An unknown number leaves no document shown. m_headerId is then invalid too, so headerEdited
    // ignores any typing.
    m_number = header.isEmpty() ? QString() : number;
    m_headerId = header.value(QStringLiteral("ID"));
    fillHeader(header);
    showLinesOf(m_number);
}

void DocumentPage::showLinesOf(const QString &number)
{
    m_lines->setNumber(number);
}

void DocumentPage::rereadLines()
{
    // The clerk's unsaved edits (or a cell being typed) stay as they are; they are written later.
    if (m_number.isEmpty() || m_lines->isDirty() || m_lineGrid->isEditing())
        return;
    // The current cell is remembered by row and column and set again only when that row still
    // exists after the re-read.
    const QModelIndex current = m_lineGrid->view()->currentIndex();
    showLinesOf(m_number);
    QAbstractItemModel *shown = m_lineGrid->view()->model();
    if (current.isValid() && current.row() < shown->rowCount())
        m_lineGrid->view()->setCurrentIndex(shown->index(current.row(), current.column()));
}

void DocumentPage::fillHeader(const QVariantMap &header)
{
    m_loading = true;
    // Pending header edits belong to the document previously shown, so they are dropped.
    m_pendingHeader.clear();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QVariant value = header.value(it.key());
        // The amount is shown with two decimals, e.g. 1234.5 becomes "1234.50"; a null amount
        // shows as empty text.
        it.value()->setText(it.key() == QStringLiteral("订单金额") && !value.isNull() ? QString::number(value.toDouble(), 'f', 2)
                                                                                     : value.toString());
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        it.value()->setCurrentText(header.value(it.key()).toString());
    m_loading = false;
    // Only the approved status locks the page; any other status leaves it editable.
    setLocked(header.value(QStringLiteral("状态")).toString() == DocumentStatus::approved);
}

void DocumentPage::setLocked(bool locked)
{
    m_locked = locked;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.value()->setEnabled(!locked);
    for (QComboBox *combo : std::as_const(m_choices))
        combo->setEnabled(!locked);
    for (QDateEdit *picker : std::as_const(m_datePickers))
        picker->setEnabled(!locked);
    if (m_partyButton)
        m_partyButton->setEnabled(!locked);
    // Both the model and the grid are made read-only, so neither typing nor model calls change
    // lines.
    m_lines->setReadOnly(locked);
    m_lineGrid->setReadOnly(locked);
}

void DocumentPage::headerEdited(const QString &column, const QVariant &value)
{
    // Ignores values set while filling and edits made with no document shown.
    if (m_loading || !m_headerId.isValid())
        return;
    m_pendingHeader.insert(column, value);
}

bool DocumentPage::writeHeader(bool withAmount)
{
    // With withAmount the write happens even when nothing is pending, and the flag is passed to
    // saveHeader. On failure the pending edits stay for a later write.
    if (!m_headerId.isValid() || (m_pendingHeader.isEmpty() && !withAmount))
        return true;
    try {
        Documents(m_context->db(), *m_setup.tables).saveHeader(m_headerId, m_pendingHeader, withAmount);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return false;
    }
    // A renamed document keeps being shown: m_number and the lines model follow the new number.
    if (m_pendingHeader.contains(QStringLiteral("订单号"))) {
        m_number = m_pendingHeader.value(QStringLiteral("订单号")).toString();
        m_lines->setNumber(m_number);
    }
    m_pendingHeader.clear();
    return true;
}

// On failure the message is shown and the model keeps its edits; callers stop at a false result.
bool DocumentPage::writeLines()
{
    try {
        m_lines->write();
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return false;
    }
    return true;
}

void DocumentPage::focusMoved(QWidget *old, QWidget *now)
{
    const auto inGrid = [this](QWidget *w) { return w && (w == m_lineGrid || m_lineGrid->isAncestorOf(w)); };
    // Leaving the grid writes the lines unless focus went to another window, such as a message box
    // or dialog.
    if (inGrid(old) && !inGrid(now) && !(now && now->window() != window()))
        writeLines();
    // Entering the grid writes the header edits of the shown document first.
    if (!inGrid(old) && inGrid(now) && !m_number.isEmpty())
        writeHeader();
    if (old == m_quickQuantity && !m_quickText->text().isEmpty())
        quickInput();
}

void DocumentPage::addDocument()
{
    // The shown document's edits are stored before a new one is created.
    writeLines();
    writeHeader();
    Documents::Created created;
    try {
        created = Documents(m_context->db(), *m_setup.tables).create(QDate::currentDate());
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    m_panels->setCurrentWidget(m_editPanel);
    reloadList();
    // A number left empty (the highest was typed by hand) is the clerk's to fill.
    m_number = created.number;
    m_headerId = created.id;
    // Read by ID, because the new number can be empty.
    fillHeader(Documents(m_context->db(), *m_setup.tables).headerById(created.id));
    showLinesOf(m_number);
    if (QLineEdit *numberEdit = m_texts.value(QStringLiteral("订单号")))
        numberEdit->setFocus();
}

void DocumentPage::editDocument()
{
    m_panels->setCurrentWidget(m_editPanel);
    // A refused edit leaves the page locked. A permitted one only unlocks the controls; the
    // document itself is not changed here.
    if (const auto refused = Documents(m_context->db(), *m_setup.tables).refusal(m_number, Documents::Change::Edit)) {
        MessageBoxes::warning(this, *refused);
        return;
    }
    setLocked(false);
}

bool DocumentPage::save()
{
    // Lines first, then the header with its amount. The first failure stops the save before the
    // re-read and the message.
    if (!writeLines())
        return false;
    if (!writeHeader(true))
        return false;
    const QVariantMap header = Documents(m_context->db(), *m_setup.tables).header(m_number);
    fillHeader(header);
    reloadList();
    MessageBoxes::information(this, QStringLiteral("资料已保存"));
    // The grid layout is saved only after a successful save, and showEvent restores it.
    m_lineGrid->saveLayout(m_context->filePath(GridLayoutFile::fileName()), m_setup.tables->layoutSection);
    return true;
}

void DocumentPage::cancel()
{
    // The log entry is written only when the setup supplies a text.
    if (!m_setup.cancelLogText.isEmpty())
        m_context->log(m_setup.cancelLogText);
    m_lines->revertAll();
    // Refilling from the stored header also clears pending header edits.
    fillHeader(Documents(m_context->db(), *m_setup.tables).header(m_number));
}

void DocumentPage::deleteDocument()
{
    const Documents documents(m_context->db(), *m_setup.tables);
    // The refusal is checked before asking. No question is asked when no document is shown.
    if (const auto refused = documents.refusal(m_number, Documents::Change::Delete)) {
        MessageBoxes::warning(this, *refused);
        return;
    }
    if (!m_headerId.isValid() || !MessageBoxes::question(this, m_setup.tables->deleteQuestion))
        return;
    try {
        Documents(m_context->db(), *m_setup.tables).remove(m_number);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    m_lines->revertAll();
    // The state is cleared before showDocument, so it does not try to write edits of the removed
    // document.
    m_pendingHeader.clear();
    m_number.clear();
    m_headerId = QVariant();
    reloadList();
    showDocument(m_list->rowCount() > 0 ? m_list->value(0, QStringLiteral("订单号")).toString() : QString());
}

void DocumentPage::approve()
{
    if (m_number.isEmpty() || !writeHeader())
        return;
    // The lines still being edited are written in the approval's own transaction, so they reach
    // stock with the rest or not at all.
    Documents documents(m_context->db(), *m_setup.tables);
    // The typed lines are taken before the approval writes them, so they can be put back on the
    // model after a rollback.
    const DocumentLinesModel::Pending typed = m_lines->pending();
    try {
        documents.approve(m_number, [&] {
            m_lines->write();
            documents.saveHeader(m_headerId, {}, true);
        });
    } catch (const CoreError &e) {
        // Lines written before the failure were rolled back with it: show what is stored, with the
        // clerk's typing pending on it again. Lines whose own write failed are still pending.
        if (!m_lines->isDirty()) {
            showLinesOf(m_number);
            m_lines->restore(typed);
        }
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    fillHeader(Documents(m_context->db(), *m_setup.tables).header(m_number));
    reloadList();
}

void DocumentPage::withdrawApproval()
{
    if (m_number.isEmpty())
        return;
    try {
        // The user's right is passed to the core, which decides whether withdrawal is allowed.
        Documents(m_context->db(), *m_setup.tables).withdrawApproval(m_number, m_context->userRight());
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    fillHeader(Documents(m_context->db(), *m_setup.tables).header(m_number));
    // Re-read so the lines reflect the unlocked document; rereadLines skips this when unsaved
    // edits are pending.
    rereadLines();
    reloadList();
}

void DocumentPage::print()
{
    // Stored first so the report shows what the clerk sees.
    if (m_number.isEmpty() || !writeLines() || !writeHeader())
        return;
    std::optional<ReportDocument> document;
    try {
        document = DocumentReport::load(m_context->db(), *m_setup.tables, m_number);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    if (!document)
        return; // no format of that name, or an empty one: nothing is printed
    // When set, m_printOutput receives the report instead of the preview.
    if (m_printOutput)
        m_printOutput(*document);
    else
        ReportPreview::showReport(*document, m_setup.tables->formatName, this);
}

void DocumentPage::importLines()
{
    if (m_number.isEmpty()) {
        MessageBoxes::critical(this, m_setup.missingNumber);
        if (QLineEdit *edit = m_texts.value(QStringLiteral("订单号")))
            edit->setFocus();
        return;
    }
    // The party check applies only when the setup has a party-name field.
    if (m_texts.value(m_setup.tables->partyName) && m_texts.value(m_setup.tables->partyName)->text().isEmpty()) {
        MessageBoxes::critical(this, m_setup.missingParty);
        m_texts.value(m_setup.tables->partyName)->setFocus();
        return;
    }
    if (!writeLines() || !writeHeader())
        return;
    // m_chooseImportFile, when set, answers instead of the file dialog.
    const QString path = m_chooseImportFile
                             ? m_chooseImportFile()
                             : QFileDialog::getOpenFileName(this, m_setup.importCaption, QString(),
                                                            QStringLiteral("Excel (*.xls *.xlsx);;CSV (*.csv)"));
    if (path.isEmpty()) {
        // A cancelled choice re-reads the lines.
        showLinesOf(m_number);
        return;
    }
    const QString failure = QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致");
    try {
        DocumentLineImport import(m_context->db(), *m_setup.tables, m_number,
                                  SheetFileReader::readBlocking(path, SheetFileReader::sheetNameForFile(path)));
        // The maximum is at least 1: an empty file would otherwise give a 0-to-0 range, which
        // QProgressDialog shows as busy.
        QProgressDialog progress(m_setup.importCaption, QString(), 0, std::max(1, import.total()), this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(300);
        while (!import.atEnd()) {
            import.importNext(200);
            progress.setValue(import.done());
        }
        // Success and both failure paths re-read the lines, so rows imported before an error are
        // shown.
        showLinesOf(m_number);
        MessageBoxes::information(this, DocumentLineImport::successMessage(), DocumentLineImport::successCaption());
    } catch (const SheetError &e) {
        showLinesOf(m_number);
        MessageBoxes::critical(this, failure + u'\n' + e.userMessage(), DocumentLineImport::failureCaption());
    } catch (const CoreError &e) {
        showLinesOf(m_number);
        MessageBoxes::critical(this, failure + u'\n' + e.userMessage(), DocumentLineImport::failureCaption());
    }
}

void DocumentPage::quickInput()
{
    const QString text = m_quickText->text();
    if (text.isEmpty() || m_number.isEmpty())
        return;
    // The grid's edits are stored before the core adds or changes a line.
    if (!writeLines())
        return;
    std::optional<Documents::QuickResult> result;
    try {
        // The quantity is passed as the text the clerk typed.
        result = Documents(m_context->db(), *m_setup.tables).quickInput(m_number, text, m_quickQuantity->text());
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    if (!result)
        return; // nothing found: both boxes keep their text
    m_quickText->clear();
    m_quickQuantity->clear();
    showLinesOf(m_number);
    // The line the quick input touched becomes current at its 数量 cell, ready for a correction.
    const int row = m_lines->rowOfLine(result->lineId);
    if (row >= 0)
        m_lineGrid->setCurrentSourceRow(row, QStringLiteral("数量"));
}

QString DocumentPage::pickerLevel() const
{
    // The document's customer's own level; without one, the level of the note being written.
    const QString party = m_texts.value(m_setup.tables->partyName) ? m_texts.value(m_setup.tables->partyName)->text() : QString();
    // For example, a party with no level of its own gives an empty value, and the current
    // customer's level is used.
    const QString own = party.isEmpty() ? QString() : PriceLevels::ofCustomer(m_context->db(), party);
    return own.isEmpty() ? PriceLevels::ofCustomer(m_context->db(), m_context->currentCustomerName()) : own;
}

void DocumentPage::openPicker()
{
    if (m_number.isEmpty())
        return;
    // The same refusal check as for edits, applied to line changes, before the picker opens.
    if (const auto refused = Documents(m_context->db(), *m_setup.tables).refusal(m_number, Documents::Change::Lines)) {
        MessageBoxes::warning(this, *refused);
        return;
    }
    // The picker writes into the table: what the grid holds goes first.
    if (!writeLines())
        return;
    ProductPicker::Target target;
    target.mode = m_setup.pickerMode;
    target.number = m_number;
    target.tables = m_setup.tables;
    // The picker is told the document, the tables and the mode, plus the price level from
    // pickerLevel.
    m_picker->open(target, pickerLevel());
    if (m_setup.pickerModal)
        m_picker->exec();
    else
        m_picker->show();
}

void DocumentPage::lineMenu(const QPoint &pos)
{
    QMenu menu(m_lineGrid);
    menu.addAction(QStringLiteral("增加&A"), this, &DocumentPage::addLine);
    menu.addAction(QStringLiteral("删除&D"), this, &DocumentPage::deleteLine);
    menu.addAction(QStringLiteral("全部删除&L"), this, &DocumentPage::deleteAllLines);
    // The menu position is in viewport coordinates, so it is mapped to global coordinates.
    menu.exec(m_lineGrid->view()->viewport()->mapToGlobal(pos));
}

void DocumentPage::addLine()
{
    if (m_locked || m_number.isEmpty())
        return;
    // The new row becomes current at its 产品编号 cell.
    m_lineGrid->setCurrentSourceRow(m_lines->appendLine(), QStringLiteral("产品编号"));
}

void DocumentPage::deleteLine()
{
    const int row = m_lineGrid->currentSourceRow();
    if (m_locked || row < 0)
        return;
    m_lines->removeRow(row); // written with the next write of the lines
}

void DocumentPage::deleteAllLines()
{
    if (m_number.isEmpty() || !MessageBoxes::question(this, m_setup.tables->deleteAllLinesQuestion))
        return;
    try {
        // Deletes the stored lines in the database directly, not through the model; the re-read
        // then shows the empty document.
        Documents(m_context->db(), *m_setup.tables).removeLines(m_number);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    showLinesOf(m_number);
}

void DocumentPage::chooseParty()
{
    PartyChooser chooser(m_context, m_setup.partyKind, this);
    chooser.placeNear(QCursor::pos(), 480);
    // Cancelling or choosing no name changes nothing.
    if (chooser.exec() != QDialog::Accepted || chooser.chosenName().isEmpty())
        return;
    const QString name = chooser.chosenName();
    const QString code = Documents(m_context->db(), *m_setup.tables).partyCode(name);
    if (QLineEdit *edit = m_texts.value(m_setup.tables->partyName))
        edit->setText(name);
    if (QLineEdit *edit = m_texts.value(m_setup.tables->partyCode))
        edit->setText(code);
    // setText does not count as typing, so name and code are recorded as edits by hand.
    headerEdited(m_setup.tables->partyName, name);
    headerEdited(m_setup.tables->partyCode, code);
}
