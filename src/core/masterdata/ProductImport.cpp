/*
 * Adds the rows of a sheet to sp as new products. The constructor maps each sheet caption in
 * columnPairs to its sp column and finds its sheet position, so a missing caption or an unreadable
 * cell is refused before anything is written. importNext then works through one slice of data rows
 * at a time, resuming at m_next. For each row it looks the code up in sp, skips known codes and
 * empty rows, converts every cell, and inserts the row with the initials of its name. The added
 * and skipped counters grow across calls.
 */
#include "core/masterdata/ProductImport.h"

#include "core/common/CoreError.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QStringList>

namespace {

// One sheet caption, the sp column it fills, and whether its cells must convert to a number.
struct ColumnPair
{
    const char *sheet;
    const char *sp;
    bool numeric;
};

// The first entry must stay the product code: the constructor takes its column as the lookup key.
const ColumnPair columnPairs[] = {
    {"产品编号", "商品编号", false}, {"产品名称", "名称", false}, {"规格型号", "规格型号", false},
    {"单位", "单位", false},         {"进价", "进价", true},       {"特价进价", "特价进价", true},
    {"售价1", "售价", true},         {"售价2", "售价2", true},     {"售价3", "售价3", true},
    {"售价4", "售价4", true},        {"售价5", "售价5", true},     {"售价6", "售价6", true},
    {"售价7", "售价7", true},        {"售价8", "售价8", true},     {"售价9", "售价9", true},
    {"售价10", "售价10", true},      {"折扣", "折扣", true},       {"库存", "库存", true},
    {"库存下限", "库存下限", true},  {"库存上限", "库存上限", true},
};

} // namespace

ProductImport::ProductImport(const QSqlDatabase &db, SheetTable table)
    : m_db(db), m_table(std::move(table))
{
    for (const ColumnPair &pair : columnPairs) {
        Mapping mapping{QString::fromUtf8(pair.sheet), QString::fromUtf8(pair.sp), pair.numeric};
        mapping.index = m_table.columnOf(mapping.sheetColumn);
        if (mapping.index < 0)
            throw CoreError(QStringLiteral("表中缺少列“%1”").arg(mapping.sheetColumn));
        m_mappings.append(mapping);
    }
    // m_mappings follows columnPairs, so the first mapping is 产品编号.
    m_codeIndex = m_mappings.first().index;
    QList<int> columns;
    for (const Mapping &mapping : std::as_const(m_mappings))
        columns.append(mapping.index);
    refuseUnreadableCells(m_table, columns);
}

void ProductImport::importNext(int maxRows)
{
    QStringList columns;
    QStringList binds;
    for (int i = 0; i < m_mappings.size(); ++i) {
        columns.append(m_mappings.at(i).spColumn);
        binds.append(QStringLiteral(":v%1").arg(i));
    }
    // Imported names are found by the initials of their readings at once; 拼音码 still waits for the grid.
    columns.append(QStringLiteral("拼音首字母"));
    binds.append(QStringLiteral(":pyr"));
    // Kept apart so the lookup by code uses the index on 商品编号.
    QSqlQuery exists = Sql::prepare(m_db, QStringLiteral("SELECT 1 FROM sp WHERE 商品编号 = :code LIMIT 1"));
    QSqlQuery existsEmpty = Sql::prepare(m_db, QStringLiteral("SELECT 1 FROM sp WHERE 商品编号 IS NULL OR 商品编号 = '' LIMIT 1"));
    QSqlQuery insert = Sql::prepare(m_db, QStringLiteral("INSERT INTO sp (%1) VALUES (%2)")
                                              .arg(columns.join(u','), binds.join(u',')));
    TransactionGuard guard(m_db);
    // The slice ends at the table's end, whichever comes first: with 250 rows, m_next 200 and
    // maxRows 100, end is 250.
    const int end = std::min(total(), m_next + maxRows);
    for (; m_next < end; ++m_next) {
        // The row is read from rows at m_next + 1, while cell() below takes m_next itself.
        const SheetRow &row = m_table.rows.at(m_next + 1);
        if (isEmptyRow(row)) {
            ++m_skipped;
            continue;
        }
        const QString code = m_table.cell(m_next, m_codeIndex).toText();
        // An empty code cannot be bound to "= :code", so it has its own query: such a row counts
        // as known when any product has a null or empty 商品编号.
        QSqlQuery &lookup = code.isEmpty() ? existsEmpty : exists;
        if (!code.isEmpty())
            lookup.bindValue(QStringLiteral(":code"), code);
        Sql::execPrepared(lookup);
        const bool known = lookup.next();
        // Releases the result so the same prepared lookup can run again for the next row.
        lookup.finish();
        if (known) {
            ++m_skipped;
            continue;
        }
        // A null string until the 名称 cell gives a value, so an empty name leaves 拼音首字母 null.
        QVariant name(QMetaType(QMetaType::QString));
        for (int i = 0; i < m_mappings.size(); ++i) {
            const Mapping &mapping = m_mappings.at(i);
            const SheetCell cell = m_table.cell(m_next, mapping.index);
            QVariant value;
            if (cell.isEmpty()) {
                // An empty cell is stored as a typed null, not as 0 or an empty string.
                value = QVariant(mapping.numeric ? QMetaType(QMetaType::Double) : QMetaType(QMetaType::QString));
            } else if (mapping.numeric) {
                double number = 0;
                if (!cell.toNumber(&number)) {
                    // m_next is not advanced, so a later call starts again at this row. The
                    // reported row is m_next + 2: the first data row, m_next 0, is 第 2 行.
                    guard.commit(); // the rows before this one stay written
                    throw CoreError(QStringLiteral("第 %1 行“%2”不是数字").arg(m_next + 2).arg(mapping.sheetColumn));
                }
                value = number;
            } else {
                value = cell.toText();
            }
            insert.bindValue(binds.at(i), value);
            if (mapping.spColumn == QStringLiteral("名称"))
                name = value;
        }
        insert.bindValue(QStringLiteral(":pyr"), name.isNull() ? name : QVariant(ReadingInitials::of(name.toString())));
        Sql::execPrepared(insert);
        ++m_added;
    }
    guard.commit();
}
