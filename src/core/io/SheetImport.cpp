/*
 * Runs an import in slices of 500 rows, reporting progress after each slice, and turns the
 * unreadable cells of chosen columns into one ImportRefused message.
 */
#include "core/io/SheetImport.h"

namespace {

constexpr int MaxNamedCells = 20;

} // namespace

QString SheetImport::failureMessage()
{
    return QStringLiteral("无效的数据文件,\n请检查EXCEL数据格式是否正确\n是否跟要求一致");
}

void SheetImport::importAll(const std::function<void(int, int)> &progress)
{
    while (!atEnd()) {
        importNext(500);
        if (progress)
            progress(done(), total());
    }
}

void refuseUnreadableCells(const SheetTable &table, const QList<int> &columns)
{
    const QStringList cells = table.unreadableCells(columns);
    if (cells.isEmpty())
        return;
    // At most 20 cells are named. A longer list ends with one line giving the full count, so 35
    // cells give 20 names and a count of 35.
    QStringList lines = cells.mid(0, MaxNamedCells);
    if (cells.size() > MaxNamedCells)
        lines.append(QStringLiteral("……共 %1 个单元格").arg(cells.size()));
    throw ImportRefused(QStringLiteral("这些单元格读不出值（公式出错或没有保存计算结果），没有导入任何数据。"
                                       "请在表格中改正后再导入：\n%1")
                            .arg(lines.join(u'\n')));
}
