#pragma once

#include "core/db/StepProgress.h"
#include "core/delivery/BoundSql.h"
#include "core/delivery/RegisterFilter.h"

#include <QDate>
#include <QSqlDatabase>

// The register's statements, built from the query panel with bound values.
namespace RegisterQuery {

// Every column of shd, those the register grid shows first and in its order (the firm's
// captions address that grid's columns by position); prefix qualifies each name.
QString noteColumns(const QString &prefix = QString());

// The customer list of the query panel: every customer name the notes carry, sorted. Read from the
// per-customer totals where the file keeps them, instead of going through every note.
QStringList customerNames(const QSqlDatabase &db);

// The twelve columns the free text is looked for in, in the panel's order.
QStringList freeTextColumns();

// Notes matching the panel, newest number first (no row limit; the list loads in pages).
// With a SQLite db the free text goes through the substring index; without one, a plain LIKE scan.
BoundSql filter(const RegisterFilter &filter, const QSqlDatabase &db = QSqlDatabase());

// Notes with a line whose code, name or specification holds the text, once per matching line.
BoundSql productSearch(const QString &text, const QSqlDatabase &db = QSqlDatabase());

// The list shown when a customer is chosen elsewhere.
BoundSql customerNotes(const QString &customerName, bool partialName = false);

// The list before any query: the latest 200 notes.
BoundSql latest();

// The condition shared by the filter, the footer sums and the select-all mark. everyMatch: the
// free text goes through its index however many notes it is in (for reading all of them).
BoundSql where(const RegisterFilter &filter, const QSqlDatabase &db = QSqlDatabase(), bool everyMatch = false);

// Creates the substring indexes of the free-text and product searches when missing (SQLite only;
// seconds once on a big database). Returns whether they are there to use. A schema step: the
// searches use the indexes when they are there and scan without them otherwise.
bool ensureIndexes(const QSqlDatabase &db, const StepProgress &progress = {});

// Reads a range edit's text as a date; an invalid QDate when it holds none.
QDate parseDate(const QString &text);

struct Totals
{
    int notes = 0;
    double delivered = 0;  // 总金额 ("本次发货")
    double received = 0;   // 本次收款
};

// Footer sums of everything a query lists, from one aggregate statement.
Totals totals(const QSqlDatabase &db, const BoundSql &listQuery);
// The statement totals() runs: COUNT, SUM(总金额), SUM(本次收款).
BoundSql totalsStatement(const QSqlDatabase &db, const BoundSql &listQuery);

// rows of a list from offset on, in its order; a list with keys picks the page among its keys first.
BoundSql page(const BoundSql &list, int offset, int rows);

QSqlQuery run(const QSqlDatabase &db, const BoundSql &statement);

} // namespace RegisterQuery
