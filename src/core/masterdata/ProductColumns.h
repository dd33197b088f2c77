#pragma once

#include <QSqlDatabase>
#include <QString>

// Which price columns the product grid shows, and under which captions.
namespace ProductColumns {

struct CostVisibility
{
    bool cost;        // 进价
    bool specialCost; // 特价进价
};

// With 不显示单价 set, "管理" sees both purchase prices and everyone else only 特价进价;
// without it the columns keep the visibility they have.
CostVisibility costVisibility(bool hidePrices, const QString &right, CostVisibility current);

struct PriceLevel
{
    QString field;   // 售价, 售价2 … 售价10
    QString caption; // the firm's name for the level, else "售价n"
    bool visible;
};

// The ten sale-price levels as the interface settings (setlm) name and show them.
QList<PriceLevel> priceLevels(const QSqlDatabase &db);

} // namespace ProductColumns
