/*
 * Builder stores each group's cells with a month id in first-seen order. finish merges the given
 * and seen months into one sorted column list, maps ids to columns, and turns each group's cells
 * into column-sorted entries with row totals and table sums. append joins a later run onto these
 * columns, and the readers find a cell by binary search over its row's entries.
 */
#include "core/accounts/MonthCrosstab.h"

#include <algorithm>

void MonthCrosstab::Builder::add(const QVariant &group, const QString &month, double quantity, double amount,
                                 bool hasQuantity, bool hasAmount)
{
    // A new row starts only when the group differs from the last one added, by null-ness or by
    // text; a value met again after another group starts a second row.
    if (m_groups.isEmpty() || m_groups.last().isNull() != group.isNull() || m_groups.last().toString() != group.toString()) {
        m_groups.append(group);
        m_cells.append(QList<Pending>());
    }
    // Months get ids in the order first seen, so cells can be stored before the sorted column list
    // exists.
    auto id = m_monthIds.constFind(month);
    if (id == m_monthIds.cend()) {
        id = m_monthIds.insert(month, int(m_seen.size()));
        m_seen << month;
    }
    m_cells.last().append({id.value(), quantity, amount, hasQuantity, hasAmount});
}

MonthCrosstab MonthCrosstab::Builder::finish(const std::function<void(qint64, qint64)> &progress, const QStringList &columns)
{
    MonthCrosstab table;
    // The given columns come first, then months only the rows have, and the whole list is sorted
    // as strings, e.g. 2023/12 before 2024/01.
    table.m_months = columns;
    for (const QString &month : std::as_const(m_seen)) {
        if (!columns.contains(month))
            table.m_months << month;
    }
    std::sort(table.m_months.begin(), table.m_months.end());
    // columnOf[id] is the id's position in the final list; e.g. seen {2024/02, 2024/01} with no
    // given columns gives [1, 0].
    QList<int> columnOf(m_seen.size());
    for (int i = 0; i < m_seen.size(); ++i)
        columnOf[i] = int(table.m_months.indexOf(m_seen.at(i)));

    const qint64 total = m_groups.size();
    if (progress)
        progress(0, total);
    table.m_rows.reserve(m_groups.size());
    for (qint64 r = 0; r < total; ++r) {
        Row row;
        row.group = m_groups.at(r);
        const QList<Pending> &cells = m_cells.at(r);
        row.entries.reserve(cells.size());
        for (const Pending &cell : cells) {
            // The same month twice (from two sources) adds up.
            const int column = columnOf.at(cell.month);
            // The search covers only this row's entries, so a month repeated in the row's cells
            // merges into one entry.
            auto at = std::find_if(row.entries.begin(), row.entries.end(), [column](const Entry &e) { return e.month == column; });
            if (at == row.entries.end())
                at = row.entries.insert(row.entries.end(), {column, 0, 0, false, false});
            // A cell without a quantity leaves the entry and row flags unset, so a month with only
            // empty values still reads as null rather than 0.
            if (cell.hasQuantity) {
                at->quantity += cell.quantity;
                at->hasQuantity = true;
                row.quantityTotal += cell.quantity;
                row.hasQuantity = true;
            }
            if (cell.hasAmount) {
                at->amount += cell.amount;
                at->hasAmount = true;
                row.amountTotal += cell.amount;
                row.hasAmount = true;
            }
        }
        // Sorting by column here is what lets entry() use a binary search.
        std::sort(row.entries.begin(), row.entries.end(), [](const Entry &a, const Entry &b) { return a.month < b.month; });
        table.m_quantitySum += row.quantityTotal;
        table.m_amountSum += row.amountTotal;
        table.m_rows.append(std::move(row));
        // Progress is reported every 2000 rows and once more at the end, so 4500 rows report 0,
        // 2000, 4000, 4500.
        if (progress && (r + 1) % 2000 == 0)
            progress(r + 1, total);
    }
    if (progress)
        progress(total, total);
    return table;
}

bool MonthCrosstab::append(const MonthCrosstab &more)
{
    QStringList months = m_months;
    for (const QString &month : more.m_months) {
        if (!months.contains(month))
            months << month;
    }
    std::sort(months.begin(), months.end());
    // Both lists are sorted, so a plain comparison tells whether the run added a month; unchanged
    // months leave this side's numbers as they are.
    const bool changed = months != m_months;
    // Entries hold column numbers: renumber both sides onto the joined months.
    const auto renumber = [&months](const QStringList &from) {
        QList<int> to(from.size());
        for (int i = 0; i < from.size(); ++i)
            to[i] = int(months.indexOf(from.at(i)));
        return to;
    };
    if (changed) {
        const QList<int> mine = renumber(m_months);
        for (Row &row : m_rows) {
            for (Entry &entry : row.entries)
                entry.month = mine.at(entry.month);
        }
    }
    const QList<int> theirs = renumber(more.m_months);
    m_rows.reserve(m_rows.size() + more.m_rows.size());
    for (Row row : more.m_rows) {
        for (Entry &entry : row.entries)
            entry.month = theirs.at(entry.month);
        m_rows.append(std::move(row));
    }
    m_months = months;
    m_quantitySum += more.m_quantitySum;
    m_amountSum += more.m_amountSum;
    return changed;
}

const MonthCrosstab::Entry *MonthCrosstab::entry(int row, int month) const
{
    const QList<Entry> &entries = m_rows.at(row).entries;
    // The binary search relies on entries sorted by column, as finish and the order-keeping
    // renumbering leave them; a month the row lacks gives null.
    const auto at = std::lower_bound(entries.cbegin(), entries.cend(), month, [](const Entry &e, int m) { return e.month < m; });
    return at != entries.cend() && at->month == month ? &*at : nullptr;
}

QVariant MonthCrosstab::quantity(int row, int month) const
{
    const Entry *e = entry(row, month);
    return e && e->hasQuantity ? QVariant(e->quantity) : QVariant();
}

QVariant MonthCrosstab::amount(int row, int month) const
{
    const Entry *e = entry(row, month);
    return e && e->hasAmount ? QVariant(e->amount) : QVariant();
}

QVariant MonthCrosstab::quantityTotal(int row) const
{
    const Row &r = m_rows.at(row);
    return r.hasQuantity ? QVariant(r.quantityTotal) : QVariant();
}

QVariant MonthCrosstab::amountTotal(int row) const
{
    const Row &r = m_rows.at(row);
    return r.hasAmount ? QVariant(r.amountTotal) : QVariant();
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
    // Each half holds width fields: group, months, total. With 3 months width is 5; field 7 is in
    // the amount half with i = 2, so the amount of column 1.
    const int width = int(m_months.size()) + 2;
    const bool isAmount = field >= width;
    const int i = field % width;
    if (i == 0)
        return group(row);
    if (i == width - 1)
        return isAmount ? amountTotal(row) : quantityTotal(row);
    return isAmount ? amount(row, i - 1) : quantity(row, i - 1);
}

QList<MonthCrosstab::Column> MonthCrosstab::gridColumns(const QString &groupTitle) const
{
    const int width = int(m_months.size()) + 2;
    QList<Column> columns = {{groupTitle, 0}};
    for (int i = 1; i < width; ++i) {
        // The last pair is the totals; every other i names month i - 1, whose quantity field is i
        // and amount field width + i.
        const QString over = i == width - 1 ? QStringLiteral("合计") : m_months.at(i - 1);
        columns.append({over + QStringLiteral("|数量"), i});
        columns.append({over + QStringLiteral("|金额"), width + i});
    }
    return columns;
}
