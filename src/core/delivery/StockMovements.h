#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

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
    QSqlDatabase m_db;
};
