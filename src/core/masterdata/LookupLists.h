#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The drop-down lists kept in ZLMC under a category name of zllb.
namespace LookupLists {

QStringList entries(const QSqlDatabase &db, const QString &category);

// A grid column's pick list: each name of the category once, in name order; entries without a name (null) are left out.
QStringList pickList(const QSqlDatabase &db, const QString &category);

} // namespace LookupLists
