#pragma once

#include "core/delivery/BoundSql.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// Footer sums of a result list from one aggregate statement over the list's own condition, instead
// of walking every row; empty values are skipped and an empty list sums to 0.
namespace ListSums {

QList<double> of(const QSqlDatabase &db, const BoundSql &list, const QStringList &columns);

} // namespace ListSums
