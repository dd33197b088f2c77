#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The ten price levels: the names configured as 售价1s … 售价10s select the product
// columns 售价 (level 1) and 售价2 … 售价10.
namespace PriceLevels {

inline const QString specialLevel = QStringLiteral("特价");

// The configured names in level order; an unset name is an empty string.
QStringList names(const QSqlDatabase &db);

// The level (1…10) of the first configured name equal to levelName.
std::optional<int> levelOf(const QStringList &configuredNames, const QString &levelName);

// 1 → 售价, 2 → 售价2 … 10 → 售价10.
QString priceColumn(int level);

// The cost column a line priced at levelName uses: 特价进价 for "特价", else 进价.
QString costColumn(const QString &levelName);

// The customer's level (cust.客户价格), by name; empty when there is no such customer.
QString ofCustomer(const QSqlDatabase &db, const QString &customerName);

} // namespace PriceLevels
