/*
 * Works out product column settings: costVisibility decides visibility from the price-hiding
 * switch and the user's right, and priceLevels reads each level's caption and flag from the first
 * setlm row.
 */
#include "core/masterdata/ProductColumns.h"

#include "core/common/Rights.h"
#include "core/db/Sql.h"

#include <QSqlRecord>

ProductColumns::CostVisibility ProductColumns::costVisibility(bool hidePrices, const QString &right,
                                                              CostVisibility current)
{
    // Without price hiding the current setting stands; with it, the first flag is set only for the
    // admin right and the second always.
    if (!hidePrices)
        return current;
    return {right == Rights::admin, true};
}

QList<ProductColumns::PriceLevel> ProductColumns::priceLevels(const QSqlDatabase &db)
{
    // Fields are looked up by name. With no row the record is empty, so each level takes its own
    // column name as caption: for example, level 3 is captioned 售价3. Level 1's flag is read from
    // 售价1 while its column is 售价.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM setlm ORDER BY id LIMIT 1"));
    const bool haveRow = query.next();
    const QSqlRecord record = haveRow ? query.record() : QSqlRecord();
    QList<PriceLevel> levels;
    for (int n = 1; n <= 10; ++n) {
        const QString level = QStringLiteral("售价%1").arg(n);
        const QString caption = record.value(level + QLatin1Char('s')).toString();
        levels.append({n == 1 ? QStringLiteral("售价") : level, caption.isEmpty() ? level : caption,
                       Sql::toBool(record.value(level))});
    }
    return levels;
}
