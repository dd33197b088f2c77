#include "core/delivery/StockMovements.h"

#include "core/db/Sql.h"

StockMovements::StockMovements(const QSqlDatabase &db)
    : m_db(db)
{
}

void StockMovements::move(const QString &productCode, const QVariant &quantity, const QVariant &orderNo,
                          const QVariant &receiptNo, int sign)
{
    // A line without a quantity moves nothing; a null must never wipe a stock or delivered figure.
    if (quantity.isNull())
        return;
    const double taken = sign * quantity.toDouble();
    Sql::exec(m_db, QStringLiteral("UPDATE sp SET 库存 = COALESCE(库存, 0) - :sl WHERE 商品编号 = :spbh"),
              {{":sl", taken}, {":spbh", productCode}});
    // 剩余数量 is computed from the old 送货数量 plus the quantity, as SQL reads the row before the update.
    if (!orderNo.toString().isEmpty())
        Sql::exec(m_db, QStringLiteral("UPDATE xdd SET 送货数量 = COALESCE(送货数量, 0) + :sl, "
                                       "剩余数量 = 数量 - (COALESCE(送货数量, 0) + :sl2) "
                                       "WHERE 产品编号 = :spbh AND 订单号 = :djno"),
                  {{":sl", taken}, {":sl2", taken}, {":spbh", productCode}, {":djno", orderNo}});
    if (!receiptNo.toString().isEmpty())
        Sql::exec(m_db, QStringLiteral("UPDATE cginD SET 送货数量 = COALESCE(送货数量, 0) + :sl, "
                                       "剩余数量 = 数量 - (COALESCE(送货数量, 0) + :sl2) "
                                       "WHERE 产品编号 = :spbh AND 订单号 = :djno"),
                  {{":sl", taken}, {":sl2", taken}, {":spbh", productCode}, {":djno", receiptNo}});
}
