/*
 * Wires the working-lines grid's right-click menu and double click to line writes and picker
 * requests. Each add or delete goes through written(), which turns a CoreError into a warning box;
 * a successful write reloads the model so the grid shows the stored rows. The picker entries only
 * emit pickerRequested with a kind string and leave opening the picker to whoever connects. The
 * double click and the order and receipt entries first call the priceLevel callback at the moment
 * of the request.
 */
#include "ui/delivery/WorkingLinesMenu.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"
#include "ui/delivery/WorkingLinesModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QMenu>
#include <QTableView>

WorkingLinesMenu::WorkingLinesMenu(AppContext *context, DataGrid *grid, WorkingLinesModel *lines,
                                   std::function<QString()> priceLevel)
    : QObject(grid), m_context(context), m_grid(grid), m_lines(lines), m_priceLevel(std::move(priceLevel))
{
    // Without CustomContextMenu the view never emits customContextMenuRequested, and popup would
    // never run.
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this, &WorkingLinesMenu::popup);
    // A double click on the viewport always asks for the "shd" picker, and only once a price level
    // is set.
    connect(m_grid, &DataGrid::viewportDoubleClicked, this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("shd"));
    });
}

void WorkingLinesMenu::popup(const QPoint &pos)
{
    QMenu menu(m_grid);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    menu.addAction(QStringLiteral("增加"), this, &WorkingLinesMenu::addLine);
    // Opens an editor on the current cell; the model makes only 数量 and 其它1 editable, so on any
    // other column no editor opens.
    menu.addAction(QStringLiteral("修改"), this, [this] { m_grid->view()->edit(m_grid->view()->currentIndex()); });
    menu.addAction(QStringLiteral("删除"), this, &WorkingLinesMenu::deleteLine);
    menu.addAction(QStringLiteral("全部删除"), this, &WorkingLinesMenu::deleteAllLines);
    menu.addSeparator();
    // Picking a product needs no price level, unlike the order and receipt pickers below.
    menu.addAction(QStringLiteral("选择产品"), this, [this] { emit pickerRequested(QStringLiteral("product")); });
    menu.addAction(QStringLiteral("选择销售订单"), this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("order"));
    });
    menu.addAction(QStringLiteral("选择入库单"), this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("receipt"));
    });
    // customContextMenuRequested gives pos in viewport coordinates for an item view, so it is
    // mapped from the viewport; exec blocks until the menu closes.
    menu.exec(m_grid->view()->viewport()->mapToGlobal(pos));
}

bool WorkingLinesMenu::priceLevelGiven()
{
    // The callback is read at each check, so a level chosen after construction counts.
    if (!m_priceLevel().isEmpty())
        return true;
    MessageBoxes::warning(m_grid, QuickInput::priceLevelMissing);
    return false;
}

bool WorkingLinesMenu::written(const std::function<void()> &write)
{
    // A refused write must reach the clerk, never unwind through the menu's event loop.
    try {
        // The write runs at once; only CoreError is caught, and any other exception passes on.
        write();
        return true;
    } catch (const CoreError &e) {
        MessageBoxes::warning(m_grid, QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
}

void WorkingLinesMenu::addLine()
{
    // With no customer there is no owner to add to, so the click does nothing and says nothing.
    if (m_lines->customerPsid().isNull())
        return;
    QVariant id;
    // appendBlank returns the new line's id, which locates its row once the model is reloaded.
    if (!written([&] { id = WorkingLines::appendBlank(m_context->db(), m_lines->owner()); }))
        return;
    m_lines->reload();
    // Moves the cursor to the new line's 数量 cell, ready for the quantity.
    m_grid->setCurrentSourceRow(m_lines->rowOfLine(id), QStringLiteral("数量"));
}

void WorkingLinesMenu::deleteLine()
{
    const QVariant id = m_lines->lineId(m_grid->currentSourceRow());
    // A null id means no current row, since lineId gives null for any row out of range, so the
    // question is not asked.
    if (id.isNull() || !MessageBoxes::question(m_grid, QStringLiteral("您是否确定要删除这笔记录吗?"), QStringLiteral("提示信息")))
        return;
    if (written([&] { WorkingLines::remove(m_context->db(), id); }))
        m_lines->reload();
}

void WorkingLinesMenu::deleteAllLines()
{
    // Removes every line of the owner, this customer at this desk, once the clerk confirms.
    if (!MessageBoxes::question(m_grid, QStringLiteral("您是否确定要删除这客户的所有送货清单记录吗?")))
        return;
    if (written([&] { WorkingLines::removeAll(m_context->db(), m_lines->owner()); }))
        m_lines->reload();
}
