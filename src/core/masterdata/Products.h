#pragma once

#include <QList>
#include <QSqlDatabase>

class QSqlTableModel;

// Operations of the product screen that touch more than one row.
namespace Products {

// Writes the pending rows of supplier prices, customer prices and products, in that order, in one
// transaction; on failure nothing is written, the product edits stay pending and CoreError("数据保存不成功！") is thrown.
void savePending(const QSqlDatabase &db, QSqlTableModel *supplierPrices, QSqlTableModel *customerPrices,
                 QSqlTableModel *products);

void deleteAll(const QSqlDatabase &db);

} // namespace Products
