/*
 * Looks up cells of a table whose first row holds the titles, names cells the way the spreadsheet
 * does from the stored origin, and lists unreadable cells by title, name and text.
 */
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
    // Data rows start after the title row, so dataRow 0 is rows[1]. A negative row, a row past the
    // end or a column beyond a short row gives an empty cell.
    const int r = dataRow + 1;
    if (column < 0 || r < 1 || r >= rows.size())
        return {};
    const SheetRow &row = rows.at(r);
    return column < row.size() ? row.at(column) : SheetCell();
}

QString SheetTable::cellName(int dataRow, int column) const
{
    // Spreadsheet column letters: A..Z, AA..ZZ, AAA.. (bijective base 26).
    QString letters;
    // With originColumn 0, column 27 gives c = 28: (28 - 1) % 26 = 1 is B, then c = 1 gives A, so
    // the letters are AB. The row number adds 2: one for the title row and one because spreadsheet
    // rows count from 1.
    for (qint64 c = qint64(originColumn) + column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + int((c - 1) % 26)));
    return letters + QString::number(qint64(originRow) + dataRow + 2);
}

QStringList SheetTable::unreadableCells(const QList<int> &columns) const
{
    QStringList found;
    for (int r = 0; r < dataRowCount(); ++r) {
        for (int column : columns) {
            const SheetCell value = cell(r, column);
            if (value.isUnreadable()) {
                // value() returns an empty cell when the title row is shorter than this column, so
                // the title can be empty.
                const QString title = rows.first().value(column).toText().trimmed();
                found.append(QStringLiteral("%1 %2（%3）").arg(title, cellName(r, column), value.toText()));
            }
        }
    }
    return found;
}

bool isEmptyRow(const SheetRow &row)
{
    for (const SheetCell &cell : row) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}
