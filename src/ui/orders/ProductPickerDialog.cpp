/*
 * Lists products priced at one level, lets the clerk tick them or double-click one, and turns the
 * picks into document lines. open stores the target and level, clears the ticks and the search,
 * queries, restores the grid layout and warns when the level is empty; with no level nothing is
 * queried, ticked or picked. The 选择 column title doubles as the toggle state, 全选 or 反选. In
 * Amendment mode (confirm) or any mode but Entry (chooseRow), values go out by signal; otherwise
 * they are written to the database and copied is emitted.
 */
#include "ui/orders/ProductPickerDialog.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/masterdata/PriceLevels.h"
#include "core/orders/PickerModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Section of the grid layout file that this dialog's grid reads and writes.
const QString layoutSection = QStringLiteral("xzcp");
const QString selectAll = QStringLiteral("全选");
const QString invert = QStringLiteral("反选");
}

ProductPickerDialog::ProductPickerDialog(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("xzcpForm"));
    setWindowTitle(QStringLiteral("选择产品"));
    m_rows = new PickerModel(context->db(), {QStringLiteral("颜色")}, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("cploc"));
    connect(m_search, &QLineEdit::textChanged, this, &ProductPickerDialog::search);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("xzcpgrid"));
    m_grid->setSortingEnabled(false);
    m_grid->setSourceModel(m_rows);
    m_grid->view()->horizontalHeader()->setSectionsClickable(true);
    // Only the 选择 title toggles here, unlike the order picker, where any title but 颜色 does.
    connect(m_grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_grid->fieldName(logical) == QStringLiteral("选择"))
            toggleAll();
    });
    // The view shows the proxy's rows, so the index is mapped back to the model's row before use.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { chooseRow(m_grid->proxy()->mapToSource(index).row()); });

    auto *confirmButton = new QPushButton(QStringLiteral("确定"), this);
    confirmButton->setObjectName(QStringLiteral("tbtn"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("exit"));
    connect(confirmButton, &QPushButton::clicked, this, &ProductPickerDialog::confirm);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找"), this));
    top->addWidget(m_search, 1);
    top->addWidget(confirmButton);
    top->addWidget(closeButton);
    m_status = new QLabel(QStringLiteral("  双击可以选择产品"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    resize(900, 560);
}

void ProductPickerDialog::open(const ProductPicker::Target &target, const QString &levelName)
{
    m_target = target;
    m_level = levelName;
    m_rows->clearTicks();
    {
        // Signals are blocked so the search runs once, through the explicit call below.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    search(QString());
    m_grid->restoreLayout(m_context->filePath(GridLayoutFile::fileName()), layoutSection);
    // An empty level still opens the dialog; it only warns.
    if (levelName.isEmpty())
        MessageBoxes::warning(this, QStringLiteral("客户价格不能为空"));
}

void ProductPickerDialog::search(const QString &text)
{
    try {
        // With no level the model gets nullopt instead of a statement; a CoreError while building
        // one empties the rows and warns, and the columns are set up either way.
        m_rows->setStatement(m_level.isEmpty() ? std::nullopt : ProductPicker::rowsStatement(m_context->db(), m_level, text));
    } catch (const CoreError &e) {
        m_rows->clear();
        MessageBoxes::warning(this, e.userMessage());
    }
    m_grid->showOnlyColumns({QStringLiteral("选择"), QStringLiteral("商品编号"), QStringLiteral("名称"),
                             QStringLiteral("规格型号"), QStringLiteral("类别"), QStringLiteral("颜色"),
                             QStringLiteral("单位"), QStringLiteral("售价"), QStringLiteral("备注")});
    // 反选 survives a new search, so the toggle state outlasts the search text; any other title
    // becomes 全选.
    if (m_grid->columnTitle(QStringLiteral("选择")) != invert)
        m_grid->setColumnTitle(QStringLiteral("选择"), selectAll);
    m_grid->setColumnTitle(QStringLiteral("类别2"), QStringLiteral("类别二"));
    applyLevelCaption();
}

void ProductPickerDialog::applyLevelCaption()
{
    // The price column carries the level's name, as the customer knows it.
    m_grid->setColumnTitle(QStringLiteral("售价"), m_level.isEmpty() ? QStringLiteral("单价") : m_level);
}

void ProductPickerDialog::toggleAll()
{
    // Example: with the title at 全选, a click sets 反选 and ticks the keys productsInScope returns
    // for the current search text; the next click finds 反选, puts back 全选 and clears every tick.
    // The title flips even when no level or no rows leave nothing to tick.
    if (m_grid->columnTitle(QStringLiteral("选择")) != selectAll) {
        m_grid->setColumnTitle(QStringLiteral("选择"), selectAll);
        m_rows->clearTicks();
        return;
    }
    m_grid->setColumnTitle(QStringLiteral("选择"), invert);
    if (!m_level.isEmpty() && m_rows->rowCount() > 0)
        m_rows->tick(ProductPicker::productsInScope(m_context->db(), m_search->text()));
}

QList<ProductPicker::Pick> ProductPickerDialog::ticked() const
{
    QList<ProductPicker::Pick> picks;
    // Each pick pairs a ticked key with what m_rows->typed holds under 颜色 for that key.
    for (const qint64 key : m_rows->tickedKeys())
        picks.append({key, m_rows->typed(key, QStringLiteral("颜色"))});
    return picks;
}

bool ProductPickerDialog::confirm()
{
    try {
        // Amendment mode writes nothing: it fetches the ticked rows at the level, turns each into
        // line values and hands them out through linesPicked.
        if (m_target.mode == ProductPicker::Mode::Amendment) {
            QList<QVariantMap> lines;
            for (const QVariantMap &row : ProductPicker::rows(m_context->db(), m_level, ticked()))
                lines.append(ProductPicker::lineValues(m_target.mode, row));
            emit linesPicked(lines);
        } else {
            // Every other mode copies in the database and only signals copied.
            ProductPicker::copy(m_context->db(), m_level, m_target, ticked());
            emit copied();
        }
    } catch (const CoreError &e) {
        // Nothing was copied; the ticks stay for another try.
        MessageBoxes::warning(this, QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
    // Success resets ticks and title; the layout is saved only here, not on 关闭.
    m_rows->clearTicks();
    m_grid->setColumnTitle(QStringLiteral("选择"), selectAll);
    saveLayout();
    accept();
    return true;
}

void ProductPickerDialog::chooseRow(int sourceRow)
{
    // A negative row or a missing level makes the double-click do nothing.
    if (sourceRow < 0 || m_level.isEmpty())
        return;
    const qint64 key = m_rows->key(sourceRow);
    // The one row is fetched again at the level with its typed colour; an empty result returns
    // with the dialog still open.
    const QList<QVariantMap> found = ProductPicker::rows(m_context->db(), m_level, {{key, m_rows->typed(key, QStringLiteral("颜色"))}});
    if (found.isEmpty())
        return;
    const QVariantMap row = found.first();
    if (m_target.mode == ProductPicker::Mode::Entry) {
        // In Entry mode, a product already on the owner's note asks first; declining closes the
        // dialog through reject and writes nothing.
        if (ProductPicker::onNote(m_context->db(), m_target.owner, row.value(QStringLiteral("商品编号")).toString())
            && !MessageBoxes::question(this, QStringLiteral("送货清单已存在此商品,是否确定输入重复商品?"))) {
            reject();
            return;
        }
        try {
            // Fills the page's current line, whose id is empty when the picker was opened from the
            // menu; a CoreError warns and keeps the dialog open.
            ProductPicker::fillEntryLine(m_context->db(), m_target.owner, m_target.currentLine, row);
        } catch (const CoreError &e) {
            MessageBoxes::warning(this, QStringLiteral("数据保存不成功！\n") + e.userMessage());
            return;
        }
        emit copied();
    } else {
        // Other modes write nothing and hand the line values to lineChosen.
        emit lineChosen(ProductPicker::lineValues(m_target.mode, row));
    }
    accept();
}

// Writes to the same file and section that open restores from.
void ProductPickerDialog::saveLayout()
{
    m_grid->saveLayout(m_context->filePath(GridLayoutFile::fileName()), layoutSection);
}
