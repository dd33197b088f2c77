#pragma once

#include "core/delivery/BoundSql.h"

#include <QString>
#include <QStringList>

// Products whose stock is below their lower limit or above their upper limit, by 类别. A product
// whose stock or limit is empty is in neither list.
namespace StockAlarm {

enum class List { BelowLower, AboveUpper };

// Columns 编号, 商品编号, 名称, 规格型号, 单位, 库存, 库存下限, 库存上限, 售价, 进价, 折扣, 类别, 产地.
BoundSql products(List list);
// "低于库存下限产品" / "高于库存上限产品".
QString title(List list);
// The limit column the list shows, and the one it hides.
QString shownLimit(List list);
QString hiddenLimit(List list);

} // namespace StockAlarm
