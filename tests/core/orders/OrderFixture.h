/*
 * Writes sales order headers (xdm) and lines (xdd) straight into a test database through Sql, and
 * counts rows with a scalar query.
 */
#pragma once

#include "core/db/Sql.h"
#include "core/orders/DocumentTables.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Sales orders written straight into a test database.
namespace OrderFixture {

inline const DocumentTables &orders()
{
    return DocumentTables::salesOrders();
}

inline void header(const QSqlDatabase &db, const QString &number, const QString &customer = QStringLiteral("华南五金"),
                   const QString &status = QString())
{
    // An empty status is stored as a NULL string rather than as empty text.
    Sql::exec(db, QStringLiteral("INSERT INTO xdm (订单号, 客户名称, 状态) VALUES (:no, :kh, :zt)"),
              {{":no", number}, {":kh", customer}, {":zt", status.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(status)}});
}

// The name, spec, 项次 and 料号 are made from the code with fixed prefixes, and the unit is always 个.
// delivered defaults to a NULL double, so 送货数量 stays NULL. The new row's id comes from
// lastInsertId.
inline qint64 line(const QSqlDatabase &db, const QString &number, const QString &code, const QVariant &quantity,
                   const QVariant &price = 2.0, const QVariant &delivered = QVariant(QMetaType(QMetaType::Double)))
{
    return Sql::exec(db,
                     QStringLiteral("INSERT INTO xdd (订单号, 产品编号, 产品名称, 规格, 单位, 数量, 单价, 送货数量, 项次, 产品料号) "
                                    "VALUES (:no, :bh, :mc, :gg, '个', :sl, :dj, :sh, :xc, :lh)"),
                     {{":no", number}, {":bh", code}, {":mc", QStringLiteral("品") + code}, {":gg", QStringLiteral("规") + code},
                      {":sl", quantity}, {":dj", price}, {":sh", delivered}, {":xc", QStringLiteral("色") + code},
                      {":lh", QStringLiteral("料") + code}})
        .lastInsertId()
        .toLongLong();
}

inline int count(const QSqlDatabase &db, const QString &sql, std::initializer_list<Sql::Binding> values = {})
{
    // The first column of the query's result is returned as an int.
    return Sql::scalar(db, sql, values).toInt();
}

} // namespace OrderFixture
