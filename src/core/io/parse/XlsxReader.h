#pragma once

#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

class QIODevice;

// Office Open XML workbooks: QuaZip for the package, QXmlStreamReader for the parts.
// Parses untrusted bytes: call it only inside the sheet-reader helper process or a fuzz target.
namespace XlsxReader {

// The sheet whose name equals wantedSheet (any case), or the first one when wantedSheet is empty.
// keepOrigin keeps empty leading rows and columns, so row 0 column 0 is cell A1.
SheetTable read(QIODevice *device, const QString &wantedSheet, const SheetLimits &limits, bool keepOrigin = false);

} // namespace XlsxReader
