#pragma once

#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

// Reads a spreadsheet file in this process, choosing the reader by the file's first bytes.
// Parses untrusted bytes: the program calls it only inside the sheet-reader helper process
// (SheetFileReader runs that); fuzz targets and the helper itself call it directly.
namespace SheetReader {

// wantedSheet names the worksheet of an .xls/.xlsx (any case; empty = the first); a .csv has one.
// keepOrigin anchors the table at cell A1 instead of trimming it to the used range.
SheetTable readFile(const QString &path, const QString &wantedSheet, const SheetLimits &limits,
                    bool keepOrigin = false);

} // namespace SheetReader
