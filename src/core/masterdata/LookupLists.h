#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The drop-down lists kept in ZLMC under a category name of zllb.
namespace LookupLists {

QStringList entries(const QSqlDatabase &db, const QString &category);

} // namespace LookupLists
