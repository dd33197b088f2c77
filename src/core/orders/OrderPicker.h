#pragma once

#include "core/delivery/BoundSql.h"
#include "core/delivery/WorkingLines.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// "选择销售订单产品": the customer's sales orders that still have something to deliver, their lines,
// and the copy of ticked open lines into the customer's working lines at the customer's price level,
// each keeping its 订单号 so that posting the note advances the order. The ticks are the clerk's own,
// held by the dialog.
namespace OrderPicker {

// Where the picked lines come from: sales orders of the customer (xdm/xdd, kept in the working
// line's 订单号) or goods receipts of any supplier (cginM/cginD, kept in 入库单号).
struct Source
{
    QString headerTable;  // xdm
    QString lineTable;    // xdd
    QString ownerColumn;  // 客户名称: only the owner's documents are offered (empty: all)
    QString searchParty;  // 供应商名称: the search also looks in this header column (empty: number only)
    QString linkColumn;   // 订单号 / 入库单号 of the working line
    QString category;     // the line column that becomes the working line's 类别 (项次 / 类别)
    QString origin;       // the line column that becomes its 产地 (产品料号 / 产地)

    static const Source &salesOrders();
    static const Source &goodsReceipts();
};

// The customer's orders with at least one line whose 数量 exceeds its 送货数量, by 订单号; with a
// search, only numbers that contain the text.
BoundSql ordersStatement(const QString &customerName, const QString &search = {}, const Source &source = Source::salesOrders());

// Every line of the order (delivered ones too), in ID order.
BoundSql linesStatement(const QString &orderNumber, const Source &source = Source::salesOrders());

// The order's line keys: the scope of "全选".
QList<qint64> linesOf(const QSqlDatabase &db, const QString &orderNumber, const Source &source = Source::salesOrders());

// "确定": the ticked lines of the order that are still open become working lines of the owner, in
// one transaction after the owner's blank lines are removed: 商品编号 = the line's code without the
// spaces around it (the product's code), 数量 = what is left to deliver, 售价 at
// the level (the order's 单价 for a line whose product is gone), 其它3 the cost, 金额 to two
// decimals, 类别 = 项次, 产地 = 产品料号, 面积 = the ordered quantity, 订单号 kept. Returns the lines
// added; 0 for a level that names no configured level. CoreError for an empty level.
int copy(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QString &levelName, const QString &orderNumber,
         const QList<qint64> &tickedLines, const Source &source = Source::salesOrders());

} // namespace OrderPicker
