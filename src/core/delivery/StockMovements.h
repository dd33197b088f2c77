#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

// Quantities a delivered line takes: stock falls, the delivered quantity of the sales-order
// line (订单号) and of the goods-receipt line (入库单号) rises and their 剩余数量 follow.
class StockMovements
{
public:
    explicit StockMovements(const QSqlDatabase &db);

    // sign +1 takes the quantity out (posting), −1 gives it back (voiding).
    void move(const QString &productCode, const QVariant &quantity, const QVariant &orderNo,
              const QVariant &receiptNo, int sign = 1);

    // Every line of a map or record with the columns 商品编号, 数量, 订单号, 入库单号.
    template<typename Row>
    void moveLine(const Row &line, int sign = 1)
    {
        move(line.value(QStringLiteral("商品编号")).toString(), line.value(QStringLiteral("数量")),
             line.value(QStringLiteral("订单号")), line.value(QStringLiteral("入库单号")), sign);
    }

private:
    QSqlQuery &prepared(std::optional<QSqlQuery> &query, const QString &sql);

    QSqlDatabase m_db;
    // Each statement is prepared once and run again for every line of the note.
    std::optional<QSqlQuery> m_stock;
    std::optional<QSqlQuery> m_order;
    std::optional<QSqlQuery> m_receipt;
};
