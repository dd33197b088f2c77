/*
 * Shows the customers as a tree read from the database, with a search box, a menu to create,
 * rename, delete and move customers, and drag and drop to regroup them. Each item keeps its
 * customer's psid as a string under PsidRole, and every step from tree back to database goes
 * through that value via itemOf or selectedPsid. Changes go to CustomerTree first, and the widget
 * is patched only when the call succeeds, or rebuilt whole after moveOut. Drags are handled in an
 * event filter on the viewport that asks CustomerTree::canMove, and dropOn does the move instead
 * of Qt's own item move.
 */
#include "ui/masterdata/CustomerTreePanel.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/masterdata/CustomerNames.h"
#include "core/masterdata/CustomerTree.h"
#include "ui/masterdata/AcustForm.h"
#include "ui/widgets/MessageBoxes.h"

#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int PsidRole = Qt::UserRole;

// Depth-first, in list order; a null parent puts the item at the top level of tree.
void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<CustomerNode> &nodes)
{
    for (const CustomerNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.name);
        // Stored as a string and read back with toInt, so every comparison of psids is done on
        // integers.
        item->setData(0, PsidRole, QString::number(node.psid));
        addNodes(item, tree, node.children);
    }
}

} // namespace

CustomerTreePanel::CustomerTreePanel(AppContext *context, QTreeWidget *tree, QWidget *parent)
    : QWidget(parent), m_context(context), m_tree(tree)
{
    setObjectName(QStringLiteral("customerPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("客户查找"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Lnode"));
    layout->addWidget(m_search);
    layout->addWidget(new QLabel(QStringLiteral("(编号.客户.地址.电话.手机.拼音)"), this));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("khmenu"));
    // false places the new customer beside the selection, true places it under it.
    m_menu->addAction(QStringLiteral("新建客户"), this, [this] { newCustomer(false); });
    m_menu->addAction(QStringLiteral("新建下属客户"), this, [this] { newCustomer(true); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("修改客户"), this, &CustomerTreePanel::renameCustomer);
    m_menu->addAction(QStringLiteral("删除客户"), this, &CustomerTreePanel::deleteCustomer);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("移出客户"), this, &CustomerTreePanel::moveOut);
    auto *zjkh = new QToolButton(this);
    zjkh->setObjectName(QStringLiteral("zjkh"));
    zjkh->setText(QStringLiteral("新建客户"));
    zjkh->setPopupMode(QToolButton::InstantPopup);
    zjkh->setMenu(m_menu);
    layout->addWidget(zjkh);

    // When no tree is passed in, the panel makes and owns its own.
    if (!m_tree)
        m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trv"));
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QStringLiteral("右键新建客户"));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Although InternalMove is set, the Drop event is taken by the filter and its action set to
    // IgnoreAction, so Qt never moves items itself.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px; } QTreeWidget::item:selected { color: red; background: white; }"));
    m_tree->viewport()->installEventFilter(this);
    layout->addWidget(m_tree, 1);

    m_newCustomerForm = new AcustForm(this);
    // The holder's taken message refuses the name; a database error becomes the refusal text as
    // well, so the form stays open instead of accepting a name that could not be checked.
    m_newCustomerForm->setNameCheck([this](const QString &name) {
        try {
            const auto holder = CustomerNames::holder(m_context->db(), name);
            return holder ? CustomerNames::takenMessage(*holder) : QString();
        } catch (const CoreError &e) {
            return e.userMessage();
        }
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(m_tree->viewport()->mapToGlobal(pos)); });
    // A null item, as when the tree is cleared, emits nothing.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit customerSelected(item->data(0, PsidRole).toInt());
    });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit customerClicked(item->data(0, PsidRole).toInt()); });
    // Each change of text rebuilds the whole tree from the database and searches it; with no hit
    // the selection stays as it was.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        try {
            const auto hit = CustomerTree::search(m_context->db(), CustomerTree::build(m_context->db()), text);
            if (!hit)
                return;
            selectCustomer(hit->psid);
            emit customerSearched(hit->psid, hit->name);
        } catch (const CoreError &e) {
            MessageBoxes::critical(this, e.userMessage());
        }
    });
}

QVariant CustomerTreePanel::selectedPsid() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // A null QVariant means nothing is selected, and callers test isNull before using it.
    return item ? QVariant(item->data(0, PsidRole).toInt()) : QVariant();
}

QTreeWidgetItem *CustomerTreePanel::itemOf(const QVariant &psid) const
{
    // Walks every item depth-first and returns the first one whose stored psid equals
    // psid.toInt(); returns nullptr when none matches.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, PsidRole).toInt() == psid.toInt())
            return *it;
    }
    return nullptr;
}

void CustomerTreePanel::rebuild()
{
    // Clearing makes the current item null, which emits no customerSelected.
    m_tree->clear();
    const QList<CustomerNode> roots = CustomerTree::build(m_context->db());
    addNodes(nullptr, m_tree, roots);
    m_tree->expandAll();
    m_tree->setFocus();
    // With an empty tree there is no leaf, and nothing is selected.
    if (const auto leaf = CustomerTree::firstLeaf(roots))
        selectCustomer(*leaf);
}

void CustomerTreePanel::selectCustomer(const QVariant &psid)
{
    if (QTreeWidgetItem *item = itemOf(psid)) {
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item);
    }
}

void CustomerTreePanel::renameNode(const QVariant &psid, const QString &name)
{
    if (QTreeWidgetItem *item = itemOf(psid))
        item->setText(0, name);
}

void CustomerTreePanel::newCustomer(bool under)
{
    // Reset before exec, so the form never opens showing the previous entry.
    m_newCustomerForm->reset(under ? CustomerTree::Placement::Under : CustomerTree::Placement::Beside);
    if (m_newCustomerForm->exec() != QDialog::Accepted)
        return;
    // The selection is read after the dialog closes and is the anchor for the new customer; with
    // nothing selected, nullopt is passed and CustomerTree decides where it goes.
    const QVariant selected = selectedPsid();
    try {
        const auto psid = CustomerTree::create(m_context->db(), selected.isNull() ? std::nullopt : std::optional<int>(selected.toInt()),
                                               m_newCustomerForm->placement(), m_newCustomerForm->customer());
        // An empty result means nothing was created; the tree is left untouched and no message is
        // shown.
        if (!psid)
            return;
        QTreeWidgetItem *current = m_tree->currentItem();
        // Under makes the new item a child of the current one; beside makes it a sibling under the
        // current item's parent. For example, with top-level customer A current, beside gives a
        // new top-level item and under gives a child of A; with nothing current, both give a
        // top-level item.
        QTreeWidgetItem *parent = under ? current : (current ? current->parent() : nullptr);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        // The label is the name trimmed and cut to 255 characters.
        item->setText(0, m_newCustomerForm->customer().name.trimmed().left(255));
        item->setData(0, PsidRole, QString::number(*psid));
        if (parent)
            parent->setExpanded(true);
        // Making the new item current emits customerSelected with its psid.
        m_tree->setCurrentItem(item);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
    }
}

void CustomerTreePanel::renameCustomer()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    bool ok = false;
    // The dialog opens empty; the text is trimmed and cut to 255 characters before the test, so a
    // name of only spaces is treated like a cancel.
    const QString name = QInputDialog::getText(this, QStringLiteral("修改客户名称"), QStringLiteral("请输入新的客户名称： "),
                                               QLineEdit::Normal, QString(), &ok).trimmed().left(255);
    if (!ok || name.isEmpty())
        return;
    try {
        // When rename returns false, the item keeps its text and nothing is reported.
        if (CustomerTree::rename(m_context->db(), item->data(0, PsidRole).toInt(), name)) {
            item->setText(0, name);
            emit customerSelected(item->data(0, PsidRole).toInt());
        }
    } catch (const CoreError &e) {
        // Refused when another customer has the name; the customer keeps its own.
        MessageBoxes::warning(this, e.userMessage());
    }
}

void CustomerTreePanel::deleteCustomer()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // With no current item, the question is never asked.
    if (!item || !MessageBoxes::question(this, QStringLiteral("是否删除当前客户？"), QStringLiteral("提示")))
        return;
    try {
        // false means the database refused the delete; the item stays and the fixed refusal text
        // is shown.
        if (!CustomerTree::remove(m_context->db(), item->data(0, PsidRole).toInt())) {
            MessageBoxes::warning(this, CustomerTree::deleteRefused, QStringLiteral("提示信息"));
            return;
        }
        // Deleting the item also removes its children from the widget.
        delete item;
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void CustomerTreePanel::moveOut()
{
    const QVariant psid = selectedPsid();
    if (psid.isNull())
        return;
    try {
        CustomerTree::moveOut(m_context->db(), psid.toInt());
        // The tree is rebuilt because CustomerTree decides the new position; rebuild also selects
        // the first leaf, so the selection moves.
        rebuild();
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void CustomerTreePanel::dropOn(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    const int from = dragged->data(0, PsidRole).toInt();
    const int to = target->data(0, PsidRole).toInt();
    // Checked again at drop time, since the filter's last check came at the last DragMove; a
    // refused move does nothing and says nothing.
    if (!CustomerTree::canMove(m_context->db(), from, to))
        return;
    try {
        CustomerTree::move(m_context->db(), from, to);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return;
    }
    // The subtree goes under the target as its first child, its own order kept.
    QTreeWidgetItem *oldParent = dragged->parent();
    // The item is taken out of its parent, or out of the top-level list when it has no parent; its
    // children come with it.
    QTreeWidgetItem *taken = oldParent ? oldParent->takeChild(oldParent->indexOfChild(dragged))
                                       : m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(dragged));
    // Inserted at index 0, so the moved subtree becomes the target's first child.
    target->insertChild(0, taken);
    target->setExpanded(true);
    m_tree->setCurrentItem(target);
}

bool CustomerTreePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            QTreeWidgetItem *target = m_tree->itemAt(drag->position().toPoint());
            // The dragged item is taken to be the tree's current item.
            m_dragged = m_tree->currentItem();
            const bool allowed = target && m_dragged
                && CustomerTree::canMove(m_context->db(), m_dragged->data(0, PsidRole).toInt(), target->data(0, PsidRole).toInt());
            if (allowed)
                drag->acceptProposedAction();
            else
                drag->ignore();
            // DragEnter is also passed on to the view; DragMove is consumed, so the accept or
            // ignore set here stands for each move.
            return event->type() == QEvent::DragMove;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            QTreeWidgetItem *target = m_tree->itemAt(drop->position().toPoint());
            if (target && m_dragged)
                dropOn(m_dragged, target);
            // IgnoreAction together with accept stops the view from moving or removing the dragged
            // item itself; the only change to the tree is the one dropOn made.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            // Cleared after every drop, so a later drag cannot reuse a stale item.
            m_dragged = nullptr;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
