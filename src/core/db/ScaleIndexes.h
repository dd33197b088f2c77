#pragma once

#include "core/db/StepProgress.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What keeps the register and the quick input quick at a million notes: indexes that serve the
// register's customer and date filters in number order, per-customer note totals for its footer,
// and indexes of the one- and two-character pieces of the quick-input columns of sp and of the
// register's free-text columns of shd. SQLite only; the tables follow every change through triggers.
namespace ScaleIndexes {

// The schema step: creates whatever is missing and fills it from the rows already there. Runs inside
// the caller's transaction; seconds once on a big file, told through progress.
void add(const QSqlDatabase &db, const StepProgress &progress = {});

// The register's indexes alone (list order, look-up lists); plain SQL, which a server takes too.
void addRegisterIndexes(const QSqlDatabase &db);

// One row per customer name of shd ('' for notes without one): the number of notes (单数) and the
// sums of 总金额 and 本次收款. A name with no notes left has no row.
inline const QString customerTotals = QStringLiteral("shd_customer_totals");
// Whether the file keeps them (SQLite files of this version; not a server database).
bool hasCustomerTotals(const QSqlDatabase &db);

// Contentless full-text table over sp: every piece of one or two characters of the columns below.
inline const QString shortProductSearch = QStringLiteral("sp_short_search");
const QStringList &shortSearchColumns();

// The same over the register's twelve free-text columns of shd.
inline const QString shortNoteSearch = QStringLiteral("shd_short_search");
const QStringList &shortNoteColumns();

// The MATCH text selecting the rows whose indexed columns may contain text (one or two characters),
// or an empty string when a short index cannot answer for it.
QString shortMatch(const QString &text);
// Whether the rows of shortMatch(text) are exactly the rows whose indexed columns contain text, so no
// further test is needed: digits and ideographs only.
bool shortMatchIsExact(const QString &text);

} // namespace ScaleIndexes
