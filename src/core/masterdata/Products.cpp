#include "core/masterdata/Products.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QSqlError>
#include <QSqlTableModel>

void Products::savePending(const QSqlDatabase &db, QSqlTableModel *supplierPrices, QSqlTableModel *customerPrices,
                           QSqlTableModel *products)
{
    TransactionGuard guard(db);
    for (QSqlTableModel *model : {supplierPrices, customerPrices, products}) {
        // A model without pending rows is not submitted, so it is not reselected either.
        if (model && model->isDirty() && !model->submitAll()) {
            const QString detail = model->lastError().text();
            throw CoreError(QStringLiteral("数据保存不成功！") + (detail.isEmpty() ? QString() : u'\n' + detail));
        }
    }
    guard.commit();
}

void Products::deleteAll(const QSqlDatabase &db)
{
    TransactionGuard guard(db);
    Sql::exec(db, QStringLiteral("DELETE FROM sp"));
    guard.commit();
}
