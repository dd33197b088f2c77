/*
 * Exports a model's rows to a new .xlsx. write first fetches every row so rowCount is complete,
 * then sets column widths and writes the leading cells sorted by position. It then writes the
 * header row, one row per model row through writeValue, and the trailing cells placed from the row
 * after the data, before closing the writer. newExportPath picks an unused file name for the
 * export.
 */
#include "core/io/SheetExport.h"

#include "core/common/CoreError.h"
#include "core/io/XlsxWriter.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

void writeValue(XlsxWriter &writer, int row, int column, const QVariant &value)
{
    // A null value leaves the cell blank.
    if (value.isNull())
        return;
    switch (value.typeId()) {
    // Every integer and floating type is written as a number; booleans, dates and everything else,
    // codes included, go out as text.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        writer.writeNumber(row, column, value.toDouble());
        break;
    case QMetaType::Bool:
        writer.writeText(row, column, value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        break;
    case QMetaType::QDate:
        writer.writeText(row, column, value.toDate().toString(Qt::ISODate));
        break;
    case QMetaType::QDateTime:
        writer.writeText(row, column, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
    default:
        writer.writeText(row, column, value.toString());
        break;
    }
}

} // namespace

QString SheetExport::withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Removes every whitespace character, inside the text as well as at its ends.
    for (QChar ch : text) {
        if (!ch.isSpace())
            out.append(ch);
    }
    return out;
}

QString SheetExport::newExportPath(const QString &programFolder, const QString &title)
{
    QDir folder(programFolder);
    const QString sub = QStringLiteral("导出");
    // mkpath also succeeds when the folder already exists.
    if (!folder.mkpath(sub))
        throw CoreError(QStringLiteral("无法创建文件夹 %1").arg(folder.filePath(sub)));
    folder.cd(sub);
    QString safeTitle = title;
    // Characters that Windows forbids in file names become '_'.
    for (QChar bad : QStringLiteral("/\\:*?\"<>|"))
        safeTitle.replace(bad, u'_');
    const QString stem = safeTitle + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".xlsx"));
    // On a clash within the same second, the names tried are stem-2.xlsx, stem-3.xlsx and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1-%2.xlsx").arg(stem).arg(n));
    return path;
}

int SheetExport::write(const QString &path, const SheetExportLayout &layout, QAbstractItemModel *model,
                       const QList<Column> &columns, const Progress &progress)
{
    // Models that load lazily would otherwise report only the rows fetched so far.
    while (model->canFetchMore({}))
        model->fetchMore({});
    const int rows = model->rowCount();
    // Returns before the writer is created, so no file appears.
    if (rows == 0 && layout.nothingWhenEmpty)
        return -1;

    XlsxWriter writer(path);
    QStringList titles;
    for (int i = 0; i < columns.size(); ++i) {
        titles.append(layout.removeBlanksFromTitles ? withoutBlanks(columns.at(i).title) : columns.at(i).title);
        // The width is twice the title length plus 2, clamped to 8–40: a 4-character title gives
        // 10, and a 1-character title gives 8.
        writer.setColumnWidth(i + 1, qBound(8, int(titles.last().size()) * 2 + 2, 40));
    }
    // Cells go out in ascending rows, as the writer streams them.
    QList<SheetExportLayout::Cell> leading = layout.leadingCells;
    std::stable_sort(leading.begin(), leading.end(), [](const auto &a, const auto &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const auto &cell : leading)
        writer.writeText(cell.row, cell.column, cell.text);

    // With titlesOnlyWithRows an empty list gets no header row.
    if (rows > 0 || !layout.titlesOnlyWithRows) {
        for (int i = 0; i < titles.size(); ++i)
            writer.writeText(layout.headerRow, i + 1, titles.at(i));
    }
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < columns.size(); ++i)
            writeValue(writer, layout.firstDataRow + r, i + 1, model->index(r, columns.at(i).modelColumn).data(Qt::EditRole));
        // Progress is reported for the first row, every 500th row and the last row; false from the
        // callback ends the data loop.
        if (progress && (r % 500 == 0 || r + 1 == rows) && !progress(r + 1, rows))
            break;
    }

    // Example: data from row 4 with 10 rows fills rows 4–13, L is 14, and a trailing offset of 1
    // lands on row 15.
    const int last = layout.firstDataRow + rows;
    QList<SheetExportLayout::TrailingCell> trailing = layout.trailingCells;
    std::stable_sort(trailing.begin(), trailing.end(), [](const auto &a, const auto &b) {
        return a.rowOffset != b.rowOffset ? a.rowOffset < b.rowOffset : a.column < b.column;
    });
    for (const auto &cell : trailing)
        writer.writeText(last + cell.rowOffset, cell.column, cell.text);
    writer.close();
    return rows;
}
