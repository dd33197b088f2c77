/*
 * Opens the file, applies the size limit and picks a reader from the first eight bytes. It then
 * hands that reader the path, the open device or the raw bytes. Every failure is a thrown
 * SheetError.
 */
#include "core/io/parse/SheetReader.h"

#include "core/io/parse/CsvReader.h"
#include "core/io/SheetError.h"
#include "core/io/SpreadsheetFormat.h"
#include "core/io/parse/XlsReader.h"
#include "core/io/parse/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

SheetTable SheetReader::readFile(const QString &path, const QString &wantedSheet, const SheetLimits &limits,
                                 bool keepOrigin)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("文件无法打开"));
    if (file.size() > limits.maxFileBytes)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("文件太大"));
    // peek leaves the read position at 0, so the xlsx and csv readers still see the whole file.
    switch (detectSpreadsheetFormat(file.peek(8))) {
    case SpreadsheetFormat::Xls:
        file.close();
        return XlsReader::read(path, wantedSheet, limits, keepOrigin);
    case SpreadsheetFormat::Xlsx:
        return XlsxReader::read(&file, wantedSheet, limits, keepOrigin);
    case SpreadsheetFormat::Csv:
        break;
    }
    SheetTable table = CsvReader::read(file.read(limits.maxFileBytes), limits, keepOrigin);
    // The name comes from the file: "sales.q1.csv" becomes "sales.q1".
    table.sheetName = QFileInfo(path).completeBaseName();
    return table;
}
