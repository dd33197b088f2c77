/*
 * Reads an .xls worksheet in two passes. First freexl fills every cell within the sheet's
 * dimensions. Then XlsCellResults parses the same file's records for formula results, booleans and
 * errors, and these are set into the same builder afterward. The sheet is chosen
 * case-insensitively, and the exact name freexl reports is passed to the second pass, which
 * matches names exactly.
 */
#include "core/io/parse/XlsReader.h"

#include "core/io/SheetError.h"
#include "core/io/SheetTableBuilder.h"
#include "core/io/parse/XlsCellResults.h"

#include <QFile>

#include <freexl.h>

namespace {

// freexl wants its handle closed even after a failed open.
class XlsHandle
{
public:
    // Runs on every exit path, including each throw below.
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    // freexl_open stores its handle through this address.
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

// Converts one freexl value. A null text gives an empty cell, and a date or date-time text that
// does not parse in the expected layout is kept as text rather than dropped.
SheetCell cellOf(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return SheetCell::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetCell::number(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return value.value.text_value ? SheetCell::text(QString::fromUtf8(value.value.text_value)) : SheetCell();
    case FREEXL_CELL_DATE: {
        const QDate date = QDate::fromString(QString::fromLatin1(value.value.text_value), Qt::ISODate);
        return date.isValid() ? SheetCell::date(date) : SheetCell::text(QString::fromLatin1(value.value.text_value));
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromLatin1(value.value.text_value);
        const QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return when.isValid() ? SheetCell::dateTime(when) : SheetCell::text(text);
    }
    // Times stay as the text freexl produced.
    case FREEXL_CELL_TIME:
        return value.value.text_value ? SheetCell::text(QString::fromLatin1(value.value.text_value)) : SheetCell();
    default:
        return {};
    }
}

} // namespace

SheetTable XlsReader::read(const QString &path, const QString &wantedSheet, const SheetLimits &limits, bool keepOrigin)
{
    XlsHandle handle;
    if (freexl_open(QFile::encodeName(path).constData(), handle.out()) != FREEXL_OK)
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("不是有效的 Excel 97-2003 文件"));

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("文件中没有工作表"));

    int chosen = -1;
    QString chosenName;
    // The index is passed as unsigned short, so at most 0xFFFF sheets are tried; a sheet whose
    // name cannot be read is skipped.
    for (unsigned int i = 0; i < sheetCount && i < 0xFFFF; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            continue;
        const QString sheetName = QString::fromUtf8(name);
        if (wantedSheet.isEmpty() || sheetName.compare(wantedSheet, Qt::CaseInsensitive) == 0) {
            chosen = int(i);
            chosenName = sheetName;
            break;
        }
    }
    if (chosen < 0)
        throw SheetError(SheetError::Kind::SheetMissing, QStringLiteral("找不到工作表“%1”").arg(wantedSheet));
    if (freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(chosen)) != FREEXL_OK)
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("工作表无法读取"));

    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("工作表无法读取"));
    // Checked before the loops, so an oversized sheet fails before any cell is read.
    if (rows > unsigned(limits.maxRows) || columns > limits.maxColumns)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("工作表太大"));

    SheetTableBuilder builder(limits);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // Example: a 3×2 sheet asks for six cells, (0,0) through (2,1); one failed lookup ends
            // the whole read.
            if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK)
                throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("单元格无法读取"));
            builder.set(r, c, cellOf(value));
        }
    }

    // freexl passes over formula cells (and constant booleans and errors): their values come from
    // the records themselves, read again from the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("文件无法打开"));
    // The record pass reads the whole file into memory, so the size limit is checked again here.
    if (file.size() > limits.maxFileBytes)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("文件太大"));
    // These set calls come after the freexl loop, so for any cell both passes give, this value is
    // set last.
    for (const XlsCellResults::Cell &cell : XlsCellResults::read(file.readAll(), chosenName, limits))
        builder.set(cell.row, cell.column, cell.value);
    return builder.finish(chosenName, keepOrigin);
}
