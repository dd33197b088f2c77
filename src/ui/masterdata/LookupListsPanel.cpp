/*
 * Edits the lookup lists: the left table shows the categories read from LookupLists, and the right
 * table shows a LookupEntriesModel limited to the selected category's zid. Changes stay in the
 * model until save writes them and emits lookupListsChanged on the context. commitEdit runs before
 * any category switch, save or dirty check, so text still in an open cell editor counts.
 */
#include "ui/masterdata/LookupListsPanel.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/masterdata/LookupEntriesModel.h"
#include "core/masterdata/LookupLists.h"
#include "ui/widgets/MessageBoxes.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

LookupListsPanel::LookupListsPanel(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context), m_model(new LookupEntriesModel(context->db(), this))
{
    // Starts with no rows and one column; reload fills it.
    m_categories = new QTableWidget(0, 1, this);
    m_categories->setObjectName(QStringLiteral("DBGridEh2"));
    m_categories->setHorizontalHeaderLabels({QStringLiteral("项目")});
    m_categories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_categories->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_categories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categories->horizontalHeader()->setStretchLastSection(true);
    m_categories->verticalHeader()->hide();
    // Only the new row is used; it is -1 when no cell is current.
    connect(m_categories, &QTableWidget::currentCellChanged, this, [this](int row) { selectCategory(row); });

    m_entries = new QTableView(this);
    m_entries->setObjectName(QStringLiteral("DBGridEh3"));
    m_entries->setModel(m_model);
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press on a cell starts editing it, as do double click and the edit key.
    m_entries->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    m_entries->horizontalHeader()->setStretchLastSection(true);
    m_entries->verticalHeader()->hide();
    m_entries->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("增加"), this, &LookupListsPanel::addEntry);
    menu->addAction(QStringLiteral("修改"), this, &LookupListsPanel::editEntry);
    menu->addAction(QStringLiteral("删除"), this, &LookupListsPanel::removeEntry);
    connect(m_entries, &QTableView::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_entries->viewport()->mapToGlobal(at)); });

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_categories, 0, 0);
    layout->addWidget(m_entries, 0, 1);
    auto *buttons = new QHBoxLayout;
    // The slot parameter takes only member functions returning void, so save, which returns bool,
    // is connected separately below.
    const auto button = [&](const char *name, const QString &caption, void (LookupListsPanel::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("BitBtn8", QStringLiteral("增加&A"), &LookupListsPanel::addEntry);
    button("BitBtn9", QStringLiteral("修改&E"), &LookupListsPanel::editEntry);
    button("BitBtn10", QStringLiteral("删除&D"), &LookupListsPanel::removeEntry);
    auto *saveButton = new QPushButton(QStringLiteral("保存&S"), this);
    saveButton->setObjectName(QStringLiteral("BitBtn11"));
    connect(saveButton, &QPushButton::clicked, this, &LookupListsPanel::save);
    buttons->addWidget(saveButton);
    layout->addLayout(buttons, 1, 0, 1, 2);
    // The category column gets two parts of the width and the entries three.
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);

    reload();
}

bool LookupListsPanel::isDirty()
{
    commitEdit();
    return m_model->isDirty();
}

void LookupListsPanel::reload()
{
    // The row to select again after reloading; -1, meaning none, becomes 0.
    const int kept = qMax(0, m_categories->currentRow());
    m_categories->setRowCount(0);
    for (const LookupLists::Category &category : LookupLists::categories(m_context->db())) {
        const int row = m_categories->rowCount();
        m_categories->insertRow(row);
        auto *item = new QTableWidgetItem(category.name);
        // The category's zid is kept under UserRole and passed to the model by selectCategory.
        item->setData(Qt::UserRole, category.zid);
        m_categories->setItem(row, 0, item);
    }
    // Reloading the model drops every pending change.
    m_model->reload();
    if (m_categories->rowCount() > 0)
        m_categories->setCurrentCell(qMin(kept, m_categories->rowCount() - 1), 0);
    // Called directly, so the model gets a category even when no change signal fires; with no
    // categories the row is -1 and the model gets a null category.
    selectCategory(m_categories->currentRow());
}

void LookupListsPanel::commitEdit()
{
    // A cell still in edit holds the clerk's last typing: it counts before the list changes or is saved.
    for (QLineEdit *editor : m_entries->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible()) {
            emit m_entries->itemDelegate()->commitData(editor);
            emit m_entries->itemDelegate()->closeEditor(editor);
        }
    }
}

void LookupListsPanel::selectCategory(int row)
{
    commitEdit();
    // A row of -1 or a missing item gives a null QVariant.
    const QTableWidgetItem *item = row >= 0 ? m_categories->item(row, 0) : nullptr;
    m_model->setCategory(item ? item->data(Qt::UserRole) : QVariant());
}

void LookupListsPanel::addEntry()
{
    const int row = m_model->addEntry();
    // A negative row means no entry was added.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    m_entries->setCurrentIndex(index);
    // The new entry opens in edit at once.
    m_entries->edit(index);
}

void LookupListsPanel::editEntry()
{
    const QModelIndex index = m_entries->currentIndex();
    if (index.isValid())
        m_entries->edit(index);
}

void LookupListsPanel::removeEntry()
{
    const QModelIndex index = m_entries->currentIndex();
    // The model only marks the removal; it reaches the database when save is called.
    if (index.isValid())
        m_model->removeEntry(index.row());
}

bool LookupListsPanel::save()
{
    commitEdit();
    try {
        m_model->save();
    } catch (const CoreError &e) {
        // On failure the model's error text follows a fixed prefix, and no change notice is sent.
        MessageBoxes::critical(this, QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
    // Other screens are told only after a successful write.
    emit m_context->lookupListsChanged();
    return true;
}
