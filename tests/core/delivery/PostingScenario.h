#pragma once

#include "DeliveryFixture.h"

#include "core/delivery/NoteNumber.h"
#include "core/delivery/Posting.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"

#include <QRandomGenerator>
#include <QStringList>

// The data the crash tests post against, and one clerk's round of typing and posting a note.
namespace PostingScenario {

inline const QString order = QStringLiteral("000001");
inline const QString receipt = QStringLiteral("000009");
inline constexpr int productCount = 10;
inline constexpr double initialStock = 1000;

inline QString productCode(int i)
{
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

inline void seed(const QSqlDatabase &db)
{
    using namespace DeliveryFixture;
    for (int i = 1; i <= productCount; ++i) {
        addProduct(db, {productCode(i), QStringLiteral("商品%1").arg(i), 1.5 * i, 1.2 * i, 0.8 * i, 0.5 * i,
                        QVariant(initialStock)});
        // The first half is on a sales order, the second half on a goods receipt.
        Sql::exec(db, QStringLiteral("INSERT INTO %1 (订单号, 产品编号, 数量, 送货数量, 剩余数量) VALUES (:o, :p, 500, 0, 500)")
                          .arg(i <= productCount / 2 ? QStringLiteral("xdd") : QStringLiteral("cginD")),
                  {{":o", i <= productCount / 2 ? order : receipt}, {":p", productCode(i)}});
    }
    for (const QString &name : {QStringLiteral("甲客户"), QStringLiteral("乙客户"), QStringLiteral("丙客户")})
        addCustomer(db, name);
}

struct Customer
{
    int psid;
    QString name;
};

inline QList<Customer> customers(const QSqlDatabase &db)
{
    QList<Customer> list;
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT psid, 客户名称 FROM cust WHERE 客户价格 IS NOT NULL ORDER BY psid"));
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

// Types one to five products for the customer, some taken from the order or the receipt.
inline void typeLines(const QSqlDatabase &db, const Customer &customer, QRandomGenerator &rng)
{
    const int lines = 1 + int(rng.bounded(5));
    for (int k = 0; k < lines; ++k) {
        const int product = 1 + int(rng.bounded(productCount));
        const QuickInput::Result r = QuickInput::add(db, {customer.name, customer.psid, QStringLiteral("售价1"),
                                                          productCode(product), QString::number(1 + rng.bounded(9))});
        if (rng.bounded(2) == 0)
            WorkingLines::setValue(db, r.lineId, product <= productCount / 2 ? QStringLiteral("订单号") : QStringLiteral("入库单号"),
                                   product <= productCount / 2 ? order : receipt);
    }
    // The note remembers how many lines it must store, to be checked after a crash.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 备注 = :n WHERE psid = :p"),
              {{":n", QString::number(WorkingLines::count(db, customer.name))}, {":p", customer.psid}});
}

inline Posting::Request requestFor(const QSqlDatabase &db, const Customer &customer, QRandomGenerator &rng)
{
    Posting::Request r;
    r.customerPsid = customer.psid;
    r.shownNumber = NoteNumber::nextShown(db)->number;
    r.date = QDate::currentDate();
    const QVariant balance = Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", customer.psid}});
    if (!balance.isNull())
        r.broughtForward = balance.toDouble();
    if (rng.bounded(2) == 0)
        r.received = 10;
    r.formatName = QStringLiteral("标准格式");
    r.loginName = QStringLiteral("测试员");
    return r;
}

} // namespace PostingScenario
