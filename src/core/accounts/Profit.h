#pragma once

#include "core/delivery/BoundSql.h"

#include <QSqlDatabase>
#include <QString>

// Profit per delivered line of printed notes that are not void:
// 利润 = 数量 × (售价 × discount factor − 进价), the factor being 折扣 / 100, or 1 without a discount;
// a missing quantity, price or purchase price (其它3, recorded when the note was made) leaves it empty.
struct ProfitFilter
{
    QString from;      // the range applies only when both ends are given; the end day counts whole
    QString to;
    QString customer;  // each text matches as part of the value
    QString product;
    QString vehicle;
    QString status;
    QString salesman;
};

namespace Profit {

struct Sums
{
    double quantity = 0;
    double profit = 0; // lines without a profit are skipped
};

// Columns 日期2, 送货单号, 客户名称, 送货车牌, 业务员, 状态, 商品编号, 名称, 数量, 进价, 售价, 折扣, 利润.
BoundSql lines(const ProfitFilter &filter);
Sums sums(const QSqlDatabase &db, const BoundSql &lineList);

// The look-up lists of the filters.
QStringList vehicles(const QSqlDatabase &db);
QStringList salesmen(const QSqlDatabase &db);

} // namespace Profit
