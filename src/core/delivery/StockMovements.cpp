#include "core/delivery/StockMovements.h"

#include "core/db/Sql.h"

StockMovements::StockMovements(const QSqlDatabase &db)
    : m_db(db)
{
}

QSqlQuery &StockMovements::prepared(std::optional<QSqlQuery> &query, const QString &sql)
{
    if (!query)
        query = Sql::prepare(m_db, sql);
    return *query;
}

void StockMovements::move(const QString &productCode, const QVariant &quantity, const QVariant &orderNo,
                          const QVariant &receiptNo, int sign)
{
    // A line without a quantity moves nothing; a null must never wipe a stock or delivered figure.
    if (quantity.isNull())
        return;
    const double taken = sign * quantity.toDouble();
    QSqlQuery &stock = prepared(m_stock, QStringLiteral("UPDATE sp SET 库存 = COALESCE(库存, 0) - :sl WHERE 商品编号 = :spbh"));
    stock.bindValue(QStringLiteral(":sl"), taken);
    stock.bindValue(QStringLiteral(":spbh"), productCode);
    Sql::execPrepared(stock);
    // 剩余数量 is computed from the old 送货数量 plus the quantity, as SQL reads the row before the update.
    // The document line is matched on the code without surrounding spaces: an older file may hold
    // a line or a note line typed with them, and the pickers hand the note the trimmed code.
    const auto delivered = [&](std::optional<QSqlQuery> &query, const QString &table, const QVariant &documentNo) {
        if (documentNo.toString().isEmpty())
            return;
        QSqlQuery &update = prepared(query, QStringLiteral("UPDATE %1 SET 送货数量 = COALESCE(送货数量, 0) + :sl, "
                                                           "剩余数量 = 数量 - (COALESCE(送货数量, 0) + :sl2) "
                                                           "WHERE TRIM(产品编号) = TRIM(:spbh) AND 订单号 = :djno")
                                                .arg(table));
        update.bindValue(QStringLiteral(":sl"), taken);
        update.bindValue(QStringLiteral(":sl2"), taken);
        update.bindValue(QStringLiteral(":spbh"), productCode);
        update.bindValue(QStringLiteral(":djno"), documentNo);
        Sql::execPrepared(update);
    };
    delivered(m_order, QStringLiteral("xdd"), orderNo);
    delivered(m_receipt, QStringLiteral("cginD"), receiptNo);
}
