#pragma once

#include "core/orders/DocumentTables.h"

#include <QSqlDatabase>
#include <QString>

// Numbers of orders and receipts: 000001 … 999999, then 1000000 and on without zeros. A highest
// number typed by hand that is not a whole number leaves the number to the clerk (empty).
namespace DocumentNumber {

// The number after highest: "" → "000001", "000009" → "000010", "999999" → "1000000", "A1" → "".
QString after(const QString &highest);

// The next number of the document type. The highest is the greatest text, as the list sorts; when
// that is a whole number, a longer whole number (1000000 sorts before 999999 as text) counts too,
// so no number is handed out twice.
QString next(const QSqlDatabase &db, const DocumentTables &tables);

} // namespace DocumentNumber
