/*
 * Turns the rows of a sheet into lines of one document. The constructor first asks Documents
 * whether lines may change at all. It then finds 订单数量, which is required, 单价, which is optional,
 * and whichever text columns exist, and refuses unreadable cells in those columns. importNext
 * inserts one slice per transaction through Documents::insertLine, resuming at m_next and counting
 * added lines.
 */
#include "core/orders/DocumentLineImport.h"

#include "core/common/CoreError.h"
#include "core/common/Rounding.h"
#include "core/db/TransactionGuard.h"
#include "core/orders/Documents.h"

DocumentLineImport::DocumentLineImport(const QSqlDatabase &db, const DocumentTables &tables, const QString &number,
                                       SheetTable table)
    : m_db(db), m_tables(tables), m_number(number), m_table(std::move(table))
{
    if (const std::optional<QString> refused = Documents(db, tables).refusal(number, Documents::Change::Lines))
        throw ImportRefused(*refused);
    m_quantity = m_table.columnOf(QStringLiteral("订单数量"));
    if (m_quantity < 0)
        throw CoreError(QStringLiteral("表中缺少列“订单数量”"));
    m_price = m_table.columnOf(QStringLiteral("单价"));
    QList<int> taken{m_quantity};
    if (m_price >= 0)
        taken << m_price;
    QStringList texts{QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格"),
                      QStringLiteral("单位"), QStringLiteral("备注")};
    // Documents whose lines carry a date take that column as well, when the sheet has it.
    if (!tables.lineDate.isEmpty())
        texts.prepend(tables.lineDate);
    for (const QString &column : texts) {
        const int index = m_table.columnOf(column);
        if (index >= 0) {
            m_textColumns.append({column, index});
            taken << index;
        }
    }
    refuseUnreadableCells(m_table, taken);
}

void DocumentLineImport::importNext(int maxRows)
{
    Documents documents(m_db, m_tables);
    TransactionGuard guard(m_db);
    const int end = std::min(total(), m_next + maxRows);
    for (; m_next < end; ++m_next) {
        double quantity = 0;
        const SheetCell quantityCell = m_table.cell(m_next, m_quantity);
        // An empty quantity skips the row without counting it anywhere.
        if (quantityCell.isEmpty())
            continue;
        if (!quantityCell.toNumber(&quantity)) {
            // Lines already inserted in this slice are kept. m_next still points at this row.
            guard.commit();
            throw CoreError(QStringLiteral("%1 的订单数量不是数字").arg(m_table.cellName(m_next, m_quantity)));
        }
        // Written this way so zero, negatives and NaN are all skipped.
        if (!(quantity > 0))
            continue;
        QVariantMap values{{QStringLiteral("数量"), quantity}};
        for (const auto &[column, index] : std::as_const(m_textColumns)) {
            const SheetCell cell = m_table.cell(m_next, index);
            if (!cell.isEmpty())
                values.insert(column, cell.toText());
        }
        // Without a price the line gets no 单价 or 金额. With one, 金额 is rounded to two decimals: 4 ×
        // 0.125 gives 0.5.
        if (m_price >= 0 && !m_table.cell(m_next, m_price).isEmpty()) {
            double price = 0;
            if (!m_table.cell(m_next, m_price).toNumber(&price)) {
                guard.commit();
                throw CoreError(QStringLiteral("%1 的单价不是数字").arg(m_table.cellName(m_next, m_price)));
            }
            values.insert(QStringLiteral("单价"), price);
            values.insert(QStringLiteral("金额"), round2(quantity * price));
        }
        documents.insertLine(m_number, values);
        ++m_added;
    }
    guard.commit();
}
