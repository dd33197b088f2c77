/*
 * Test helpers that insert customers, products and working lines straight into cust, sp and
 * cust_sp with Sql::exec, returning the new row's id from lastInsertId. They also set values in
 * 销货单位, setlm and djno through UPDATEs without a WHERE, so every row of those tables changes.
 * nullNumber gives a NULL typed as double, used wherever a number is left empty.
 */
#pragma once

#include "core/db/Sql.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Small builders for customers, products, orders and working lines in a test database.
namespace DeliveryFixture {

// A null QVariant carrying the Double type, so a bound NULL still has a numeric type.
inline QVariant nullNumber()
{
    return QVariant(QMetaType(QMetaType::Double));
}

// Starts the customer with a NULL 上欠金额 and returns the new row's id. parent 0 is bound as given.
inline int addCustomer(const QSqlDatabase &db, const QString &name, const QString &level = QStringLiteral("售价1"),
                       int parent = 0)
{
    return Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户价格, 上欠金额) VALUES (:f, :n, :l, NULL)"),
                     {{":f", parent}, {":n", name}, {":l", level}})
        .lastInsertId()
        .toInt();
}

struct Product
{
    QString code;
    QString name;
    double price1 = 0;
    double price2 = 0;
    double cost = 0;
    double specialCost = 0;
    // Stock defaults to a typed NULL, not to zero.
    QVariant stock = nullNumber();
    QString barcode;
    QString pinyin;
    QString wubi;
};

inline void addProduct(const QSqlDatabase &db, const Product &p)
{
    // 规格型号 is built from the code ("规格" + code), and the unit is always "个".
    Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 售价, 售价2, 进价, 特价进价, 库存, 条码, 拼音码, 五笔码) "
                                 "VALUES (:bh, :mc, :gg, :dw, :s1, :s2, :jj, :tj, :kc, :tm, :py, :wb)"),
              {{":bh", p.code}, {":mc", p.name}, {":gg", QStringLiteral("规格") + p.code}, {":dw", QStringLiteral("个")},
               {":s1", p.price1}, {":s2", p.price2}, {":jj", p.cost}, {":tj", p.specialCost}, {":kc", p.stock},
               {":tm", p.barcode}, {":py", p.pinyin}, {":wb", p.wubi}});
}

inline void setOption(const QSqlDatabase &db, const QString &column, const QVariant &value)
{
    // column is pasted into the SQL text, so it must be a real column name of 销货单位.
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET %1 = :v").arg(column), {{":v", value}});
}

inline void setLevelName(const QSqlDatabase &db, int level, const QString &name)
{
    // The level number forms the column name: level 2 updates 售价2s.
    Sql::exec(db, QStringLiteral("UPDATE setlm SET 售价%1s = :v").arg(level), {{":v", name}});
}

// A working line as a picker or import would leave it.
inline int addLine(const QSqlDatabase &db, int psid, const QString &customer, const QString &code, const QVariant &quantity,
                   double price, const QVariant &orderNo = QVariant(), const QVariant &receiptNo = QVariant())
{
    // Amount is quantity × price, for example 3 × 2.5 = 7.5. A null quantity leaves the amount a
    // typed NULL.
    const QVariant amount = quantity.isNull() ? nullNumber() : QVariant(quantity.toDouble() * price);
    return Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号, 名称, 数量, 售价, 金额, 订单号, 入库单号) "
                                        "VALUES (:p, :k, :bh, :mc, :sl, :sj, :je, :dd, :rk)"),
                     {{":p", psid}, {":k", customer}, {":bh", code}, {":mc", QStringLiteral("品名") + code},
                      {":sl", quantity}, {":sj", price}, {":je", amount}, {":dd", orderNo}, {":rk", receiptNo}})
        .lastInsertId()
        .toInt();
}

inline QVariant value(const QSqlDatabase &db, const QString &sql, std::initializer_list<Sql::Binding> bindings = {})
{
    return Sql::scalar(db, sql, bindings);
}

inline int counter(const QSqlDatabase &db)
{
    // Reads the note number counter kept in djno.
    return Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno")).toInt();
}

inline void setCounter(const QSqlDatabase &db, int counter, const QString &datePrefix)
{
    // Sets the counter and its date prefix together.
    Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = :n, 送货单日期 = :d"), {{":n", counter}, {":d", datePrefix}});
}

} // namespace DeliveryFixture
