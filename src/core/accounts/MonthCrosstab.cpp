#include "core/accounts/MonthCrosstab.h"

#include <QHash>

#include <algorithm>

MonthCrosstab MonthCrosstab::build(const QList<Cell> &cells, const std::function<void(qint64, qint64)> &progress)
{
    MonthCrosstab table;
    // A few hundred months at most among up to millions of cells: gather them apart, then sort.
    QHash<QString, int> column;
    for (const Cell &cell : cells)
        column.insert(cell.month, 0);
    QStringList months = column.keys();
    std::sort(months.begin(), months.end());
    table.m_months = months;
    for (int i = 0; i < months.size(); ++i)
        column.insert(months.at(i), i);

    const qint64 total = cells.size();
    qint64 done = 0;
    if (progress)
        progress(0, total);
    const auto add = [](QVariant &sum, double value) { sum = sum.isNull() ? value : sum.toDouble() + value; };
    bool open = false;
    for (const Cell &cell : cells) {
        // A null group and an empty one are different groups, as in the grouped query.
        if (!open || table.m_rows.last().group.isNull() != cell.group.isNull()
            || table.m_rows.last().group.toString() != cell.group.toString()) {
            Row row;
            row.group = cell.group;
            row.quantity.resize(months.size());
            row.amount.resize(months.size());
            table.m_rows.append(row);
            open = true;
        }
        Row &row = table.m_rows.last();
        const int c = column.value(cell.month);
        if (cell.hasQuantity) {
            add(row.quantity[c], cell.quantity);
            add(row.quantityTotal, cell.quantity);
            table.m_quantitySum += cell.quantity;
        }
        if (cell.hasAmount) {
            add(row.amount[c], cell.amount);
            add(row.amountTotal, cell.amount);
            table.m_amountSum += cell.amount;
        }
        if (progress && ++done % 20000 == 0)
            progress(done, total);
    }
    if (progress)
        progress(total, total);
    return table;
}

QStringList MonthCrosstab::fields() const
{
    QStringList names;
    for (const QString &table : {QStringLiteral("数量"), QStringLiteral("金额")}) {
        names << table + QStringLiteral(".客户名称");
        for (const QString &month : m_months)
            names << table + u'.' + month;
        names << table + QStringLiteral(" 合计");
    }
    return names;
}

QVariant MonthCrosstab::value(int row, int field) const
{
    const Row &r = m_rows.at(row);
    const int width = int(m_months.size()) + 2;
    const bool amount = field >= width;
    const int i = field % width;
    if (i == 0)
        return r.group;
    if (i == width - 1)
        return amount ? r.amountTotal : r.quantityTotal;
    return amount ? r.amount.at(i - 1) : r.quantity.at(i - 1);
}

QList<MonthCrosstab::Column> MonthCrosstab::gridColumns(const QString &groupTitle) const
{
    const int width = int(m_months.size()) + 2;
    QList<Column> columns = {{groupTitle, 0}};
    for (int i = 1; i < width; ++i) {
        const QString over = i == width - 1 ? QStringLiteral("合计") : m_months.at(i - 1);
        columns.append({over + QStringLiteral("|数量"), i});
        columns.append({over + QStringLiteral("|金额"), width + i});
    }
    return columns;
}
