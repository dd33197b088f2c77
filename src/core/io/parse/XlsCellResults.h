#pragma once

#include "core/io/SheetCell.h"
#include "core/io/SheetLimits.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The values of the cells freexl passes over in an Excel 97-2003 (BIFF5/BIFF8) worksheet: formula
// cells, read from the result the file stores with each formula (a number in the FORMULA record,
// a text in the STRING record after it, a boolean or an error), and constant booleans and errors.
// Parses untrusted bytes: every record is checked against the stream, and a broken structure ends
// in SheetError (Unreadable). A cell whose result is missing or an error becomes an unreadable cell.
namespace XlsCellResults {

struct Cell
{
    int row = 0;
    int column = 0;
    SheetCell value;
};

// The cells of the worksheet named sheetName (exactly as freexl names it; empty = the first sheet)
// in the .xls file held in file.
QList<Cell> read(const QByteArray &file, const QString &sheetName, const SheetLimits &limits);

} // namespace XlsCellResults
