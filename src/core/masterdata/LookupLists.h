#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The drop-down lists kept in ZLMC under a category name of zllb.
namespace LookupLists {

// The one query every screen fills a list with: each name of the category once, in name order;
// entries without a name (null) are left out.
QStringList entries(const QSqlDatabase &db, const QString &category);

} // namespace LookupLists
