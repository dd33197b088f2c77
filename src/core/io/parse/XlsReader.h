#pragma once

#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

// Excel 97-2003 workbooks through freexl, with the formula results freexl leaves out read from the
// records themselves (XlsCellResults). Parses untrusted bytes: call it only inside the sheet-reader
// helper process or a fuzz target, never in the program itself.
namespace XlsReader {

// The sheet whose name equals wantedSheet (any case), or the first one when wantedSheet is empty.
SheetTable read(const QString &path, const QString &wantedSheet, const SheetLimits &limits, bool keepOrigin = false);

} // namespace XlsReader
