/*
 * Writes and clears products as whole operations. Each pending model is a plain table model in
 * manual-submit mode. savePending stores the supplier prices, the customer prices and the products
 * under one transaction.
 */
#include "core/masterdata/Products.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QSqlError>
#include <QSqlTableModel>

namespace {

QSqlTableModel *pendingTable(const QSqlDatabase &db, const QString &table, QObject *parent)
{
    auto *model = new QSqlTableModel(parent, db);
    model->setTable(table);
    // Edits stay in the model until submitAll is called, here only by savePending.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    return model;
}

} // namespace

QSqlTableModel *Products::pendingSupplierPrices(const QSqlDatabase &db, QObject *parent)
{
    return pendingTable(db, QStringLiteral("gysdj"), parent);
}

QSqlTableModel *Products::pendingCustomerPrices(const QSqlDatabase &db, QObject *parent)
{
    return pendingTable(db, QStringLiteral("khdj"), parent);
}

void Products::savePending(const QSqlDatabase &db, QSqlTableModel *supplierPrices, QSqlTableModel *customerPrices,
                           QSqlTableModel *products)
{
    TransactionGuard guard(db);
    // A null model is skipped like a clean one. The order follows the braced list.
    for (QSqlTableModel *model : {supplierPrices, customerPrices, products}) {
        // A model without pending rows is not submitted, so it is not reselected either.
        if (model && model->isDirty() && !model->submitAll()) {
            const QString detail = model->lastError().text();
            // Throwing before commit leaves the guard uncommitted. The failing model keeps its
            // pending rows, and any reason the driver gives is added on a new line.
            throw CoreError(QStringLiteral("数据保存不成功！") + (detail.isEmpty() ? QString() : u'\n' + detail));
        }
    }
    guard.commit();
}

void Products::deleteAll(const QSqlDatabase &db)
{
    // Deletes every product row in one statement inside its own transaction.
    TransactionGuard guard(db);
    Sql::exec(db, QStringLiteral("DELETE FROM sp"));
    guard.commit();
}
