#pragma once

#include <QSqlDatabase>
#include <QString>

// The stock effect of a goods receipt, run inside the approval's transaction. Lines are taken in
// line order (ID), so that with two lines of one product the later line's price is the 进价 left.
// A line's product is found and updated by one code, trimmed of spaces; an empty code changes no
// product. Approving adds a product not yet known (name, specification, colour, unit, remark, the
// line price as 售价) and raises 库存 by 数量 with 进价 = 单价; reversing lowers 库存 by 数量 and
// leaves 进价 and added products as they are.
namespace ReceiptPosting {

void post(const QSqlDatabase &db, const QString &number, bool approved);

} // namespace ReceiptPosting
