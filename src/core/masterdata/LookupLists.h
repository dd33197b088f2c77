#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The drop-down lists kept in ZLMC under a category name of zllb.
namespace LookupLists {

// Every entry of the category in the order it was kept (the entry page's boxes).
QStringList entries(const QSqlDatabase &db, const QString &category);

// Each name of the category once, in the order its first entry was kept (the amendment screen's boxes).
QStringList distinctEntries(const QSqlDatabase &db, const QString &category);

} // namespace LookupLists
