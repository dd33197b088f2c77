#pragma once

#include <QSqlDatabase>
#include <QString>

// The report formats a new database starts with, kept as resources of the program.
namespace ShippedFormats {

// Adds the shipped formats to bbmc and makes the two-per-page note the default format.
void insert(const QSqlDatabase &db);

// Writes the default label page sptm.fr3 into the program folder when it is missing.
// Returns false only when it was missing and could not be written.
bool ensureLabelTemplate(const QString &programFolder);

} // namespace ShippedFormats
