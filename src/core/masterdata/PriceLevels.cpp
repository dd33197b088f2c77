/*
 * Maps the price-level names configured in the first setlm row to product price columns. names
 * reads 售价1s to 售价10s in one query, levelOf finds a name's place in that list, and priceColumn
 * turns the level into a column.
 */
#include "core/masterdata/PriceLevels.h"

#include "core/db/Sql.h"

#include <QSqlRecord>

namespace PriceLevels {

QStringList names(const QSqlDatabase &db)
{
    QStringList columns;
    for (int level = 1; level <= 10; ++level)
        columns << QStringLiteral("售价%1s").arg(level);
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT %1 FROM setlm ORDER BY id LIMIT 1").arg(columns.join(u',')));
    QStringList result;
    // Without a setlm row every name is empty, so the list always has ten entries.
    const bool found = query.next();
    for (int i = 0; i < 10; ++i)
        result << (found ? query.value(i).toString() : QString());
    return result;
}

std::optional<int> levelOf(const QStringList &configuredNames, const QString &levelName)
{
    // An empty name gives no level, even though unset entries in the list are empty strings.
    if (levelName.isEmpty())
        return std::nullopt;
    // Example: for names {"A", "B", …} and "B", i is 1, so level 2, which priceColumn maps to 售价2.
    for (int i = 0; i < configuredNames.size() && i < 10; ++i) {
        if (configuredNames.at(i) == levelName)
            return i + 1;
    }
    return std::nullopt;
}

QString priceColumn(int level)
{
    return level == 1 ? QStringLiteral("售价") : QStringLiteral("售价%1").arg(level);
}

QString costColumn(const QString &levelName)
{
    return levelName == specialLevel ? QStringLiteral("特价进价") : QStringLiteral("进价");
}

QString ofCustomer(const QSqlDatabase &db, const QString &customerName)
{
    // Where two customers share the name, the one with the lowest psid decides.
    return Sql::scalar(db, QStringLiteral("SELECT 客户价格 FROM cust WHERE 客户名称 = :kh ORDER BY psid LIMIT 1"),
                       {{":kh", customerName}})
        .toString();
}

} // namespace PriceLevels
