/*
 * Collects the cells a reader reports at their absolute row and column, then cuts the result down
 * to the used range. set refuses positions outside the limits and shortens text that is too long.
 * finish removes empty rows at both ends and empty columns on the left, unless keepOrigin is set,
 * and records where the range started.
 */
#include "core/io/SheetTableBuilder.h"

#include "core/io/SheetError.h"

#include <algorithm>

void SheetTableBuilder::set(qint64 row, qint64 column, const SheetCell &cell)
{
    // Empty cells never grow the rows, so m_rows ends at the last row that holds something.
    if (cell.isEmpty())
        return;
    if (row < 0 || column < 0)
        throw SheetError(SheetError::Kind::Unreadable, QStringLiteral("单元格位置无效"));
    // Positions past the limits throw TooLarge instead of being dropped, so a table is never
    // silently cut short.
    if (row >= m_limits.maxRows)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("行数超过 %1").arg(m_limits.maxRows));
    if (column >= m_limits.maxColumns)
        throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("列数超过 %1").arg(m_limits.maxColumns));
    SheetCell stored = cell;
    // Text and unreadable cells that are too long are shortened rather than refused; other types
    // are stored as they are.
    if (cell.type() == SheetCell::Type::Text && cell.textValue().size() > m_limits.maxCellChars)
        stored = SheetCell::text(cell.textValue().left(m_limits.maxCellChars));
    else if (cell.type() == SheetCell::Type::Unreadable && cell.textValue().size() > m_limits.maxCellChars)
        stored = SheetCell::unreadable(cell.textValue().left(m_limits.maxCellChars));
    if (m_rows.size() <= row)
        m_rows.resize(row + 1);
    SheetRow &target = m_rows[row];
    if (target.size() <= column)
        target.resize(column + 1);
    target[column] = stored;
}

SheetTable SheetTableBuilder::finish(const QString &sheetName, bool keepOrigin)
{
    SheetTable table;
    table.sheetName = sheetName;
    qsizetype first = 0;
    // keepOrigin keeps leading empty rows, but trailing empty rows are removed in either case.
    while (!keepOrigin && first < m_rows.size() && isEmptyRow(m_rows.at(first)))
        ++first;
    qsizetype last = m_rows.size();
    while (last > first && isEmptyRow(m_rows.at(last - 1)))
        --last;
    // The used range starts at the leftmost column holding anything.
    qsizetype firstColumn = -1;
    for (qsizetype r = first; r < last; ++r) {
        const SheetRow &row = m_rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (!row.at(c).isEmpty()) {
                // The leftmost non-empty cell over all kept rows: if one row first holds something
                // in column 3 and another in column 1, the result is 1. If every row is empty it
                // stays -1.
                firstColumn = firstColumn < 0 ? c : std::min(firstColumn, c);
                break;
            }
        }
    }
    for (qsizetype r = first; r < last; ++r) {
        SheetRow row = m_rows.at(r);
        if (firstColumn > 0 && !keepOrigin)
            row.remove(0, std::min(firstColumn, row.size()));
        table.rows.append(row);
    }
    if (!keepOrigin) {
        // Leading empty rows and columns are counted in the origin, so cellName still names the
        // cell's place in the file; with keepOrigin both stay 0.
        table.originRow = int(first);
        table.originColumn = int(std::max<qsizetype>(firstColumn, 0));
    }
    m_rows.clear();
    return table;
}
