/*
 * Opens a sheet file, refuses it when it is larger than the limit, and hands it to the .xls, .xlsx
 * or CSV reader chosen from its first eight bytes. A CSV table takes its name from the file.
 */
#include "core/io/SheetReader.h"

#include "core/io/CsvReader.h"
#include "core/io/SheetError.h"
#include "core/io/SpreadsheetFormat.h"
#include "core/io/XlsReader.h"
#include "core/io/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

SheetTable SheetReader::readFile(const QString &path, const QString &wantedSheet, const SheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("文件无法打开"));
    if (file.size() > limits.maxFileBytes)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("文件太大"));
    // peek does not consume the bytes, so the .xlsx reader and the CSV read both start from the
    // beginning of the file.
    switch (detectSpreadsheetFormat(file.peek(8))) {
    case SpreadsheetFormat::Xls:
        file.close();
        return XlsReader::read(path, wantedSheet, limits);
    case SpreadsheetFormat::Xlsx:
        return XlsxReader::read(&file, wantedSheet, limits);
    case SpreadsheetFormat::Csv:
        break;
    }
    SheetTable table = CsvReader::read(file.read(limits.maxFileBytes), limits);
    // completeBaseName drops only the last suffix, so "prices.v2.csv" becomes "prices.v2".
    table.sheetName = QFileInfo(path).completeBaseName();
    return table;
}

QString SheetReader::sheetNameForFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}
