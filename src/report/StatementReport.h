#pragma once

#include "core/accounts/Statement.h"
#include "report/ReportDocument.h"

#include <QSqlDatabase>
#include <optional>

// The printed customer statement on the formats "客户对账单" (1) and "客户对账单2" (2): the lines
// as data set dzdbdst, the account totals as skdbt, and the named objects gsmc, dzdh, yf, kfmc, dh,
// cz and (statement 1) lxr filled from the settings row and the customer.
namespace StatementReport {

inline const QString firstFormat = QStringLiteral("客户对账单");
inline const QString secondFormat = QStringLiteral("客户对账单2");

// Nothing when the format has no template. A template that cannot be read throws CoreError.
std::optional<ReportDocument> build(const QSqlDatabase &db, bool second, const StatementFilter &filter);

} // namespace StatementReport
