#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The columns of a delivery-note line. A customer's working lines (cust_sp) and a stored note's
// lines (shdsp) hold the same values, so the two tables, the posting that copies one into the
// other, the screens that write them and the grids that show them all take the list from here.
namespace LineColumns {

enum class Kind { Text, Number };

struct Column
{
    QString name;
    Kind kind;
};

// The values of a line in table order, 商品编号 … 入库单号: neither the keys, nor the owner
// (客户名称, 送货单号), nor the tick 选择.
const QList<Column> &values();
QStringList valueNames();

// A number column (REAL); lists show it right-aligned, with two decimals where they show money.
bool isNumber(const QString &name);

// The table columns of values(), "商品编号 TEXT, …", for a CREATE TABLE.
QString definitions();

// "a, b, c" for a statement; the names must come from this file, never from typed text.
QString joined(const QStringList &names);

// The links of a line to a sales order or goods receipt: 单据编号, 订单号, 入库单号.
const QStringList &orderReferences();

// The order a line grid shows its columns in (the entry page's design order; 入库单号 is not shown),
// and the title a column starts with before the firm renames it.
const QStringList &gridOrder();
QString title(const QString &name);

// Columns the entry page's grid starts with hidden.
const QStringList &hiddenOnEntry();

} // namespace LineColumns
