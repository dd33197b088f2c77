#pragma once

#include "core/io/SheetCell.h"

#include <QList>
#include <QString>
#include <QStringList>

using SheetRow = QList<SheetCell>;

// The used range of one worksheet: the first row holds the column titles.
class SheetTable
{
public:
    QString sheetName;
    QList<SheetRow> rows; // leading and trailing empty rows removed
    // Where rows[0][0] sits in the file (0-based), so cells can be named as the spreadsheet names them.
    int originRow = 0;
    int originColumn = 0;

    int dataRowCount() const { return rows.isEmpty() ? 0 : int(rows.size()) - 1; }
    // Titles compare trimmed and without regard to case, as the old spreadsheet driver did.
    int columnOf(const QString &title) const;
    // Cell of a data row (0 = first row after the titles); outside the range it is empty.
    SheetCell cell(int dataRow, int column) const;
    // The cell's name in the file, e.g. "H3".
    QString cellName(int dataRow, int column) const;
    // The unreadable cells of these columns in the data rows, each as "售价2 H3（#DIV/0!）".
    QStringList unreadableCells(const QList<int> &columns) const;
};

// True when no cell of the row holds anything.
bool isEmptyRow(const SheetRow &row);
