/*
 * User administration page. A UserListModel holds the user rows and their pending edits.
 * UserListProxy narrows the model to three columns and, for a non-administrator, to the own row,
 * and the grid shows that proxy through its own proxy. Moving in the grid loads the current row
 * into the edit fields, and edits there are written straight into the model row, ignored while
 * m_loading is set. The row numbers passed between these methods are model rows. Saving, deleting
 * and changing a right ask the model first and show its refusal text.
 */
#include "ui/app/EpassForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/Rights.h"
#include "core/common/UserListModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows only the grid's three centred columns and, for a non-administrator, only the own row.
class UserListProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Set by reload: left invalid for an administrator, otherwise set to the user's own id.
    QVariant onlyUserId; // invalid: every row

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Every cell is centred, in all three columns.
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        if (!onlyUserId.isValid())
            return true;
        auto *model = static_cast<QSqlTableModel *>(sourceModel());
        const QVariant id = model->data(model->index(sourceRow, model->fieldIndex(QStringLiteral("id")), sourceParent));
        // The second test also matches an id held under another variant type with the same number;
        // a null id never matches through it.
        return id == onlyUserId || (id.toLongLong() == onlyUserId.toLongLong() && !id.isNull());
    }

    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &) const override
    {
        // Columns are kept by field name, so they appear in the order of the model's record.
        const QString name = static_cast<QSqlTableModel *>(sourceModel())->record().fieldName(sourceColumn);
        return name == QStringLiteral("用户") || name == QStringLiteral("职务") || name == QStringLiteral("权限");
    }
};

// Adds a text-only button to the bar and returns it for connecting.
QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

} // namespace

EpassForm::EpassForm(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("epassForm"));
    setWindowTitle(QStringLiteral("增加用户、设置权限、密码"));

    m_model = new UserListModel(m_context->db(), this);
    auto *proxy = new UserListProxy(this);
    proxy->setSourceModel(m_model);
    // The proxy is kept as m_proxy; reload casts it back to set onlyUserId.
    m_proxy = proxy;

    auto *bar = new QToolBar(this);
    m_add = toolButton(bar, QStringLiteral("zj"), QStringLiteral("增加&A"));
    auto *editButton = toolButton(bar, QStringLiteral("xg"), QStringLiteral("修改&E"));
    auto *saveButton = toolButton(bar, QStringLiteral("bc"), QStringLiteral("保存&S"));
    m_delete = toolButton(bar, QStringLiteral("sc"), QStringLiteral("删除&D"));
    auto *cancelButton = toolButton(bar, QStringLiteral("qx"), QStringLiteral("取消&C"));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setSourceModel(m_proxy);
    // The grid only selects rows; all editing goes through the fields beside it.
    m_grid->setReadOnly(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("uedit"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("DBEdit2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("不修改请留空"));
    m_job = new QLineEdit(this);
    m_job->setObjectName(QStringLiteral("zwedit"));
    m_right = new QComboBox(this);
    m_right->setObjectName(QStringLiteral("qxedit"));
    // The trailing empty item stands for no right; picking it writes a null value.
    m_right->addItems({QStringLiteral("管理"), QStringLiteral("财务"), QStringLiteral("操作"), QString()});
    m_jobLabel = new QLabel(QStringLiteral("职务："), this);
    m_jobLabel->setObjectName(QStringLiteral("zwlab"));
    m_rightLabel = new QLabel(QStringLiteral("权限："), this);
    m_rightLabel->setObjectName(QStringLiteral("qxlab"));
    m_hint = new QLabel(QStringLiteral("(管理权限可以操作所有功能)"), this);
    m_hint->setObjectName(QStringLiteral("tslab"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("用户："), this), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(m_jobLabel, 2, 0);
    fields->addWidget(m_job, 2, 1);
    fields->addWidget(m_rightLabel, 3, 0);
    fields->addWidget(m_right, 3, 1);
    fields->addWidget(m_hint, 4, 1);
    fields->setRowStretch(5, 1);
    fields->setColumnMinimumWidth(1, 220);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(fields);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    connect(m_grid, &DataGrid::currentSourceRowChanged, this, &EpassForm::showCurrentRow);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { writeField(QStringLiteral("用户"), text); });
    connect(m_job, &QLineEdit::textEdited, this, [this](const QString &text) { writeField(QStringLiteral("职务"), text); });
    // The refusal check is skipped while fields are being loaded or when no row is current. On a
    // refusal, showCurrentRow puts back the stored right and nothing is written.
    connect(m_right, &QComboBox::activated, this, [this] {
        const QString text = m_right->currentText();
        const int row = currentSourceRow();
        if (!m_loading && row >= 0) {
            if (const auto refusal = m_model->rightChangeRefusal(row, text)) {
                MessageBoxes::warning(this, *refusal);
                showCurrentRow();
                return;
            }
        }
        writeField(QStringLiteral("权限"), text.isEmpty() ? QVariant() : QVariant(text));
    });
    // The typed password goes to the model's per-row store, not through writeField.
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString &text) { m_model->setTypedPassword(currentSourceRow(), text); });
    connect(m_add, &QToolButton::clicked, this, &EpassForm::add);
    connect(editButton, &QToolButton::clicked, this, &EpassForm::edit);
    connect(saveButton, &QToolButton::clicked, this, &EpassForm::save);
    connect(m_delete, &QToolButton::clicked, this, &EpassForm::remove);
    connect(cancelButton, &QToolButton::clicked, this, &EpassForm::cancel);

    reload();
}

bool EpassForm::hasPendingChanges() const
{
    return m_model->hasPendingChanges();
}

void EpassForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Unsaved edits survive hiding and showing the page; only without them is the model read
    // again.
    if (!hasPendingChanges())
        reload();
}

void EpassForm::reload()
{
    const bool admin = m_context->userRight() == Rights::admin;
    // A non-administrator sees only the own row, and the job, right, add, delete and hint widgets
    // are hidden.
    static_cast<UserListProxy *>(m_proxy)->onlyUserId = admin ? QVariant() : m_context->userId();
    for (QWidget *widget : {static_cast<QWidget *>(m_job), static_cast<QWidget *>(m_right),
                            static_cast<QWidget *>(m_jobLabel), static_cast<QWidget *>(m_rightLabel),
                            static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_delete),
                            static_cast<QWidget *>(m_hint)})
        widget->setVisible(admin);
    m_model->select();
    // The filter is invalidated after select so that a changed onlyUserId takes effect.
    m_proxy->invalidate();
    selectSourceRow(firstShownRow());
}

int EpassForm::firstShownRow() const
{
    const QModelIndex first = m_grid->proxy()->index(0, 0);
    // Index 0 of the grid's own proxy is mapped through both proxies to a model row; -1 when
    // nothing is shown.
    return first.isValid() ? m_proxy->mapToSource(m_grid->proxy()->mapToSource(first)).row() : -1;
}

int EpassForm::currentSourceRow() const
{
    const int shown = m_grid->currentSourceRow();
    // The grid's current row is a row of UserListProxy, so it still needs mapping to the model.
    return shown >= 0 ? m_proxy->mapToSource(m_proxy->index(shown, 0)).row() : -1;
}

void EpassForm::selectSourceRow(int row)
{
    // The 用户 column is used because UserListProxy drops most columns, and a dropped column would
    // map to an invalid index.
    const QModelIndex index = row >= 0 ? m_proxy->mapFromSource(m_model->index(row, m_model->fieldIndex(QStringLiteral("用户"))))
                                       : QModelIndex();
    if (index.isValid())
        m_grid->setCurrentSourceRow(index.row());
    // The fields are refreshed even when nothing is selected; with row -1 they are cleared and
    // disabled.
    showCurrentRow();
}

void EpassForm::showCurrentRow()
{
    // While m_loading is true, writeField and the right check ignore the changes this method
    // makes.
    m_loading = true;
    const int row = currentSourceRow();
    auto value = [&](const QString &column) {
        return row >= 0 ? m_model->data(m_model->index(row, m_model->fieldIndex(column))).toString() : QString();
    };
    m_name->setText(value(QStringLiteral("用户")));
    m_job->setText(value(QStringLiteral("职务")));
    // For example, a stored 财务 selects index 1. A value not in the list gives -1, raised to 0. An
    // empty value then moves to the last, empty item.
    m_right->setCurrentIndex(qMax(0, m_right->findText(value(QStringLiteral("权限")))));
    if (value(QStringLiteral("权限")).isEmpty())
        m_right->setCurrentIndex(m_right->count() - 1);
    // A stored password is never shown, only one typed and not yet saved.
    m_password->setText(m_model->typedPassword(row));
    for (QWidget *widget : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_password),
                            static_cast<QWidget *>(m_job), static_cast<QWidget *>(m_right)})
        widget->setEnabled(row >= 0);
    m_loading = false;
}

void EpassForm::writeField(const QString &column, const QVariant &value)
{
    const int row = currentSourceRow();
    if (m_loading || row < 0)
        return;
    m_model->setData(m_model->index(row, m_model->fieldIndex(column)), value);
}

void EpassForm::add()
{
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    selectSourceRow(row);
    m_name->setFocus();
}

void EpassForm::edit()
{
    m_name->setFocus();
    m_name->selectAll();
}

void EpassForm::save()
{
    try {
        const UserListModel::SaveResult result = m_model->save();
        if (result.refusal) {
            MessageBoxes::warning(this, *result.refusal);
            // When the model reports that it reloaded, the page reloads too, refreshing the filter
            // and the selection.
            if (result.reloaded)
                reload();
            return;
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, QStringLiteral("数据保存不成功！\n%1").arg(error.userMessage()));
        return;
    }
    m_context->log(QStringLiteral("用户管理-保存"));
    const int row = currentSourceRow();
    // The current row stays selected if it still exists; otherwise row 0 is selected, or nothing
    // when the model is empty.
    selectSourceRow(row >= 0 && row < m_model->rowCount() ? row : (m_model->rowCount() > 0 ? 0 : -1));
    MessageBoxes::information(this, QStringLiteral("资料已保存!"));
}

void EpassForm::remove()
{
    const int row = currentSourceRow();
    if (row < 0)
        return;
    // The model's refusal is checked before the confirmation question is asked.
    if (const auto refusal = m_model->removalRefusal(row)) {
        MessageBoxes::warning(this, *refusal);
        return;
    }
    if (!MessageBoxes::question(this, QStringLiteral("您是否真的要删除这笔用户记录吗?")))
        return;
    m_model->removeRow(row);
}

void EpassForm::cancel()
{
    // Pending edits are dropped and the first shown row is selected again.
    m_model->discardChanges();
    selectSourceRow(firstShownRow());
}
