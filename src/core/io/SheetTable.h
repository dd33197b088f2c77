#pragma once

#include "core/io/SheetCell.h"

#include <QList>
#include <QString>

using SheetRow = QList<SheetCell>;

// The used range of one worksheet: the first row holds the column titles.
class SheetTable
{
public:
    QString sheetName;
    QList<SheetRow> rows; // leading and trailing empty rows removed

    int dataRowCount() const { return rows.isEmpty() ? 0 : int(rows.size()) - 1; }
    // Titles compare trimmed and without regard to case, as the old spreadsheet driver did.
    int columnOf(const QString &title) const;
    // Cell of a data row (0 = first row after the titles); outside the range it is empty.
    SheetCell cell(int dataRow, int column) const;
};

// True when no cell of the row holds anything.
bool isEmptyRow(const SheetRow &row);
