/*
 * Builds the stock alarm product list over sp, choosing the comparison from the List value, and
 * gives the title and the limit column names that go with each list.
 */
#include "core/accounts/StockAlarm.h"

namespace StockAlarm {

BoundSql products(List list)
{
    BoundSql statement;
    statement.sql = QStringLiteral("SELECT 编号, 商品编号, 名称, 规格型号, 单位, 库存, 库存下限, 库存上限, 售价, 进价, 折扣, 类别, 产地 "
                                   "FROM sp WHERE %1")
                        .arg(list == List::BelowLower ? QStringLiteral("库存 < 库存下限") : QStringLiteral("库存 > 库存上限"));
    statement.orderBy = QStringLiteral("类别, 编号");
    return statement;
}

QString title(List list)
{
    return list == List::BelowLower ? QStringLiteral("低于库存下限产品") : QStringLiteral("高于库存上限产品");
}

QString shownLimit(List list)
{
    return list == List::BelowLower ? QStringLiteral("库存下限") : QStringLiteral("库存上限");
}

QString hiddenLimit(List list)
{
    // The hidden limit is the other list's shown limit: BelowLower hides 库存上限, and AboveUpper
    // hides 库存下限.
    return shownLimit(list == List::BelowLower ? List::AboveUpper : List::BelowLower);
}

} // namespace StockAlarm
