#pragma once

#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

#include <QByteArray>

// Comma-separated text as saved by spreadsheet programs: UTF-8 with or without BOM, UTF-16 with BOM,
// else GBK; the separator is the commonest of , ; and tab in the first line. Every cell is text.
namespace CsvReader {

SheetTable read(const QByteArray &data, const SheetLimits &limits, bool keepOrigin = false);
QString decode(const QByteArray &data);

} // namespace CsvReader
