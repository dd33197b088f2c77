#pragma once

#include "core/db/StepProgress.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A substring index over the searched columns of sp (code, barcode, name, both pinyin codes,
// five-stroke), so a quick input finds its product among a hundred thousand without reading them all.
namespace ProductSearch {

// The columns a quick input matches; the index covers exactly these.
const QStringList &quickColumns();

// Creates the index and the triggers that keep it current when they are missing or were made for
// other columns, and fills it. Only on SQLite; returns whether the index is there to use.
// A schema step (seconds on a big product list): searches only ask hasIndex.
bool ensureIndex(const QSqlDatabase &db, const StepProgress &progress = {});

// Whether the index is there, made for exactly quickColumns; reads only.
bool hasIndex(const QSqlDatabase &db);

// The MATCH text selecting rows whose searched columns contain text, or an empty string when the
// index cannot narrow it down (shorter than three characters, or holding LIKE wildcards).
QString matchPhrase(const QString &text);

} // namespace ProductSearch
