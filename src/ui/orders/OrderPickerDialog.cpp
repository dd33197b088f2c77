/*
 * Lists a party's open documents and the lines of the current one, lets the clerk tick lines, and
 * copies the ticked lines into the owner's working lines. A DocumentPickerSetup supplies the
 * source (sales orders or goods receipts), object names, shown columns and titles; the two
 * factories here build both variants. open must run before use: it stores the owner and price
 * level, clears ticks and search, queries the orders and restores the line grid's layout. Moving
 * the current order re-queries its lines, and confirm copies, emits copied and saves the layout.
 */
#include "ui/orders/OrderPickerDialog.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/orders/OrderPicker.h"
#include "core/orders/PickerModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DocumentPickerSetup DocumentPickerSetup::salesOrders()
{
    DocumentPickerSetup s;
    s.source = &OrderPicker::Source::salesOrders();
    s.objectName = QStringLiteral("xzspform");
    s.caption = QStringLiteral("选择销售订单产品");
    s.headerGridName = QStringLiteral("xdmgrid");
    s.lineGridName = QStringLiteral("ddgrid");
    s.layoutSection = QStringLiteral("xzsp");
    s.headerColumns = {QStringLiteral("订单日期"), QStringLiteral("送货日期"), QStringLiteral("订单号"), QStringLiteral("客户名称"),
                       QStringLiteral("付款方式"), QStringLiteral("业务员"),   QStringLiteral("状态")};
    s.lineColumns = {QStringLiteral("选择"), QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格"),
                     QStringLiteral("颜色"), QStringLiteral("单位"),     QStringLiteral("数量"),     QStringLiteral("送货数量"),
                     QStringLiteral("剩余数量"), QStringLiteral("备注")};
    // Keys are statement columns and values the titles shown, so 数量 reads 订单数量 here and 入库数量 in
    // the receipt picker.
    s.lineTitles = {{QStringLiteral("数量"), QStringLiteral("订单数量")},
                    {QStringLiteral("项次"), QStringLiteral("色号")},
                    {QStringLiteral("产品料号"), QStringLiteral("OK办")}};
    return s;
}

DocumentPickerSetup DocumentPickerSetup::goodsReceipts()
{
    DocumentPickerSetup s;
    s.source = &OrderPicker::Source::goodsReceipts();
    s.objectName = QStringLiteral("xzrkform");
    s.caption = QStringLiteral("选择入库单产品");
    s.headerGridName = QStringLiteral("cinmgrid");
    s.lineGridName = QStringLiteral("rkgrid");
    s.layoutSection = QStringLiteral("xzrk");
    s.headerColumns = {QStringLiteral("订单日期"), QStringLiteral("订单号"), QStringLiteral("供应商名称"),
                       QStringLiteral("付款方式"), QStringLiteral("采购员"), QStringLiteral("状态")};
    // The receipt grid keeps the order column names 订单日期 and 订单号, which currentOrder also reads,
    // and only retitles them.
    s.headerTitles = {{QStringLiteral("订单日期"), QStringLiteral("入库日期")}, {QStringLiteral("订单号"), QStringLiteral("入库单号")}};
    s.lineColumns = {QStringLiteral("选择"), QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格"),
                     QStringLiteral("颜色"), QStringLiteral("类别"),     QStringLiteral("产地"),     QStringLiteral("单位"),
                     QStringLiteral("数量"), QStringLiteral("送货数量"), QStringLiteral("剩余数量"), QStringLiteral("备注")};
    s.lineTitles = {{QStringLiteral("数量"), QStringLiteral("入库数量")}};
    return s;
}

OrderPickerDialog::OrderPickerDialog(AppContext *context, QWidget *parent, DocumentPickerSetup setup)
    : QDialog(parent), m_context(context), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    m_orders = new PickerModel(context->db(), {}, this);
    m_lines = new PickerModel(context->db(), {QStringLiteral("颜色")}, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("ledit"));
    connect(m_search, &QLineEdit::textChanged, this, &OrderPickerDialog::searchOrders);

    m_orderGrid = new DataGrid(this);
    m_orderGrid->setObjectName(m_setup.headerGridName);
    m_orderGrid->setSourceModel(m_orders);
    m_orderGrid->setReadOnly(true);
    connect(m_orderGrid, &DataGrid::currentSourceRowChanged, this, &OrderPickerDialog::showLines);

    m_lineGrid = new DataGrid(this);
    m_lineGrid->setObjectName(m_setup.lineGridName);
    // Sorting stays off on the line grid, so that a click on a column title acts as the tick
    // toggle below.
    m_lineGrid->setSortingEnabled(false);
    m_lineGrid->setSourceModel(m_lines);
    m_lineGrid->view()->horizontalHeader()->setSectionsClickable(true);
    // Any title click except one on 颜色 toggles the ticks, not only a click on the 选择 column's
    // title.
    connect(m_lineGrid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_lineGrid->fieldName(logical) != QStringLiteral("颜色"))
            toggleAll();
    });

    auto *confirmButton = new QPushButton(QStringLiteral("确定"), this);
    confirmButton->setObjectName(QStringLiteral("tbtn"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("exit"));
    connect(confirmButton, &QPushButton::clicked, this, &OrderPickerDialog::confirm);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("订单号查找："), this));
    top->addWidget(m_search, 1);
    top->addWidget(confirmButton);
    top->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_orderGrid, 2);
    layout->addWidget(m_lineGrid, 3);
    resize(960, 620);
}

void OrderPickerDialog::open(const WorkingLines::Owner &owner, const QString &levelName)
{
    m_owner = owner;
    m_level = levelName;
    // Ticks and the all-ticked flag reset on each open, so a new owner never inherits the picks of
    // an earlier use.
    m_lines->clearTicks();
    m_allTicked = false;
    {
        // Signals are blocked while the box clears, so searchOrders runs once, through the
        // explicit call below, and not from textChanged as well.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    searchOrders(QString());
    // The layout is read from the grid layout file under the setup's section; only a successful
    // confirm writes it back.
    m_lineGrid->restoreLayout(m_context->filePath(GridLayoutFile::fileName()), m_setup.layoutSection);
}

void OrderPickerDialog::searchOrders(const QString &text)
{
    // The orders statement is rebuilt from the owner's name and the typed text on every keystroke.
    m_orders->setStatement(OrderPicker::ordersStatement(m_owner.name, text, *m_setup.source));
    m_orderGrid->showOnlyColumns(m_setup.headerColumns);
    for (auto it = m_setup.headerTitles.cbegin(); it != m_setup.headerTitles.cend(); ++it)
        m_orderGrid->setColumnTitle(it.key(), it.value());
    // The first order becomes current whenever there is one; with none, setCurrentOrder(-1) leaves
    // the grid alone and showLines clears the lines.
    setCurrentOrder(m_orders->rowCount() > 0 ? 0 : -1);
    // Called directly too, so the lines follow the new order list without relying on a row-change
    // signal.
    showLines();
}

QString OrderPickerDialog::currentOrder() const
{
    const int row = m_orderGrid->currentSourceRow();
    // No current row gives an empty number.
    return row < 0 ? QString() : m_orders->value(row, QStringLiteral("订单号")).toString();
}

void OrderPickerDialog::setCurrentOrder(int sourceRow)
{
    if (sourceRow >= 0)
        m_orderGrid->setCurrentSourceRow(sourceRow);
}

void OrderPickerDialog::showLines()
{
    const QString number = currentOrder();
    // Only an empty order list clears the lines; an empty number while orders exist still queries
    // by that number.
    if (number.isEmpty() && m_orders->rowCount() == 0) {
        m_lines->clear();
        return;
    }
    m_lines->setStatement(OrderPicker::linesStatement(number, *m_setup.source));
    m_lineGrid->showOnlyColumns(m_setup.lineColumns);
    // The 选择 title names what the next click does: 全选 until everything is ticked, 反选 after.
    m_lineGrid->setColumnTitle(QStringLiteral("选择"), m_allTicked ? QStringLiteral("反选") : QStringLiteral("全选"));
    for (auto it = m_setup.lineTitles.cbegin(); it != m_setup.lineTitles.cend(); ++it)
        m_lineGrid->setColumnTitle(it.key(), it.value());
}

void OrderPickerDialog::toggleAll()
{
    if (m_allTicked) {
        m_lines->clearTicks();
        m_allTicked = false;
    } else {
        m_lines->tick(OrderPicker::linesOf(m_context->db(), currentOrder(), *m_setup.source));
        m_allTicked = true;
    }
    m_lineGrid->setColumnTitle(QStringLiteral("选择"), m_allTicked ? QStringLiteral("反选") : QStringLiteral("全选"));
}

bool OrderPickerDialog::confirm()
{
    try {
        // The copy receives the current order's number and every ticked key; a CoreError leaves
        // the ticks and the dialog in place for another try.
        OrderPicker::copy(m_context->db(), m_owner, m_level, currentOrder(), m_lines->tickedKeys(), *m_setup.source);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
    // Ticks are cleared before copied is emitted, and the layout is saved only on a successful
    // confirm, never on 关闭.
    m_lines->clearTicks();
    m_allTicked = false;
    emit copied();
    m_lineGrid->saveLayout(m_context->filePath(GridLayoutFile::fileName()), m_setup.layoutSection);
    accept();
    return true;
}
