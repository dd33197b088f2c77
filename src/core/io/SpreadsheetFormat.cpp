/*
 * Chooses the reader from a file's first bytes. Anything that matches neither prefix, an empty
 * file included, is read as CSV.
 */
#include "core/io/SpreadsheetFormat.h"

SpreadsheetFormat detectSpreadsheetFormat(const QByteArray &firstBytes)
{
    static const QByteArray ole("\xD0\xCF\x11\xE0", 4);
    if (firstBytes.startsWith(ole))
        return SpreadsheetFormat::Xls;
    if (firstBytes.startsWith("PK"))
        return SpreadsheetFormat::Xlsx;
    return SpreadsheetFormat::Csv;
}
