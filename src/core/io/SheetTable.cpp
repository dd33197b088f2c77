#include "core/io/SheetTable.h"

int SheetTable::columnOf(const QString &title) const
{
    if (rows.isEmpty())
        return -1;
    const QString wanted = title.trimmed();
    const SheetRow &titles = rows.first();
    for (int i = 0; i < titles.size(); ++i) {
        if (titles.at(i).toText().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

SheetCell SheetTable::cell(int dataRow, int column) const
{
    const int r = dataRow + 1;
    if (column < 0 || r < 1 || r >= rows.size())
        return {};
    const SheetRow &row = rows.at(r);
    return column < row.size() ? row.at(column) : SheetCell();
}

bool isEmptyRow(const SheetRow &row)
{
    for (const SheetCell &cell : row) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}
