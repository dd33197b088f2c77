#pragma once

#include <QList>
#include <QSqlDatabase>

class QObject;
class QSqlTableModel;

// Operations of the product screen that touch more than one row.
namespace Products {

// The supplier prices (gysdj) and customer prices (khdj) of products as pending rows, written
// with the products by savePending.
QSqlTableModel *pendingSupplierPrices(const QSqlDatabase &db, QObject *parent);
QSqlTableModel *pendingCustomerPrices(const QSqlDatabase &db, QObject *parent);

// Writes the pending rows of supplier prices, customer prices and products, in that order, in one
// transaction; on failure nothing is written, the product edits stay pending and CoreError("数据保存不成功！") is thrown.
void savePending(const QSqlDatabase &db, QSqlTableModel *supplierPrices, QSqlTableModel *customerPrices,
                 QSqlTableModel *products);

void deleteAll(const QSqlDatabase &db);

} // namespace Products
