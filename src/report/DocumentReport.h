#pragma once

#include "core/orders/DocumentTables.h"
#include "report/ReportDocument.h"

#include <QSqlDatabase>
#include <optional>

// An order or receipt on its own format ("销售单"): the header and lines as the format's two data
// sets, the firm's texts, and the party's phone and fax in gystel/gysfax when they are given.
namespace DocumentReport {

// Nothing when there is no format of that name (compared without case) or it is empty.
std::optional<ReportDocument> load(const QSqlDatabase &db, const DocumentTables &tables, const QString &number);

} // namespace DocumentReport
