#pragma once

#include "core/db/StepProgress.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Totals of the delivered lines of every note that is not void, kept so the summary tables never
// read the lines: per group value (customer, vehicle, salesman) per month and over all time, per
// customer and product name per month, and per product name per month. Triggers on shd and shdsp keep them current inside whatever
// statement changes a note or a line, so every path (posting, status changes, amendment, batch work,
// deletions, initialisation) is covered. SQLite only; the same rows can always be derived from the
// lines (derivedMonths, derivedProducts), which is what a server without the triggers reads.
//
// Groups are joined the way the summaries join them: a note takes every line bearing its number. A
// note without lines still forms its groups (with no sums); a null value is a group of its own.
namespace SummaryTotals {

enum class Kind { Customer = 1, Vehicle = 2, Salesman = 3 };

// (分组, 空值, 分组值, 月份) → 单数 (notes), 数量, 金额 (sums, 0 when none), 数量个数, 金额个数 (how many
// lines had a value: 0 means the sum is empty).
inline const QString monthTable = QStringLiteral("summary_month_totals");
// The same without 月份: one row per group value over all time.
inline const QString totalTable = QStringLiteral("summary_totals");
// (客户空值, 客户名称, 名称空值, 名称, 月份) → 行数 (joined rows: lines, or 1 for a note without lines,
// whose 名称 is null), 数量, 金额, 数量个数, 金额个数.
inline const QString productTable = QStringLiteral("summary_product_months");
// The same per product name alone: (名称空值, 名称, 月份) → 行数, 数量, 金额, 数量个数, 金额个数.
inline const QString nameTable = QStringLiteral("summary_name_months");

// shd's column for a kind.
QString column(Kind kind);

// 月份 of a note: four-digit year, "/", two-digit month of 日期2; '' without a date.
QString monthOf(const QString &dateColumn);

// The schema step: creates the tables and triggers when missing and fills them from the notes there.
// Runs inside the caller's transaction; tells progress per table.
void add(const QSqlDatabase &db, const StepProgress &progress = {});

// The upgrade of files whose line trigger predates lines stored before their note; nothing when the
// tables are not there.
void skipLinesBeforeTheirNote(const QSqlDatabase &db, const StepProgress &progress = {});

// Whether the tables are there (they are not on a server).
bool available(const QSqlDatabase &db);

// SELECT giving the rows of monthTable for one kind straight from the notes and lines, limited by the
// extra condition on shd h / shdsp l when not empty.
QString derivedMonths(Kind kind, const QString &condition = {});
// The same for productTable; inner joined lines only when linesOnly.
QString derivedProducts(const QString &condition = {}, bool linesOnly = false);

// Every difference between the kept totals and a recomputation from the lines, as readable lines;
// empty when they agree.
QStringList differences(const QSqlDatabase &db);

} // namespace SummaryTotals
