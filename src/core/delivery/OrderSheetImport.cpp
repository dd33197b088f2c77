/*
 * The constructor resolves the four column indices once and refuses unreadable cells before any
 * database work. importNext then walks m_next forward in slices, one transaction per slice. For
 * each row it looks up a product by trimmed name, unit and owner, and inserts a cust_sp line owned
 * by m_customer. Each row processed adds to exactly one of m_added or m_skipped, except a row
 * whose 数量 fails, which ends the slice.
 */
#include "core/delivery/OrderSheetImport.h"

#include "core/common/CoreError.h"
#include "core/common/Rounding.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QSqlRecord>

OrderSheetImport::OrderSheetImport(const QSqlDatabase &db, SheetTable table, const WorkingLines::Owner &customer)
    : m_db(db), m_table(std::move(table)), m_customer(customer)
{
    // A missing title throws CoreError naming it, so a sheet lacking any of the four columns fails
    // before a row is read.
    const auto require = [this](const QString &title) {
        const int index = m_table.columnOf(title);
        if (index < 0)
            throw CoreError(QStringLiteral("表中缺少列“%1”").arg(title));
        return index;
    };
    m_name = require(QStringLiteral("名称"));
    m_unit = require(QStringLiteral("单位"));
    m_owner = require(QStringLiteral("客户名称"));
    m_quantity = require(QStringLiteral("数量"));
    // Only these four columns are checked for unreadable cells; other columns of the sheet are
    // never read.
    refuseUnreadableCells(m_table, {m_name, m_unit, m_owner, m_quantity});
}

void OrderSheetImport::importNext(int maxRows)
{
    // Both statements are prepared once per slice and reused for every row. ORDER BY 编号 LIMIT 1
    // takes the lowest 编号 when several products match.
    QSqlQuery product = Sql::prepare(m_db, QStringLiteral("SELECT 商品编号, 名称, 单位, 规格型号, 售价, 类别 FROM sp "
                                                          "WHERE 名称 = :smc AND 单位 = :sdw AND 客户名称 = :skh "
                                                          "ORDER BY 编号 LIMIT 1"));
    QSqlQuery insert = Sql::prepare(m_db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, desk, 商品编号, 名称, 规格型号, 单位, "
                                                         "数量, 售价, 金额, 类别) "
                                                         "VALUES (:psid, :kmc, :desk, :bh, :mc, :gg, :dw, :sl, :sj, :je, :lb)"));
    TransactionGuard guard(m_db);
    // The end is clamped to the row count; for example, total 450, m_next 400 and maxRows 100 give
    // end 450, so the slice covers 50 rows.
    const int end = std::min(total(), m_next + maxRows);
    for (; m_next < end; ++m_next) {
        product.bindValue(QStringLiteral(":smc"), m_table.cell(m_next, m_name).toText().trimmed());
        product.bindValue(QStringLiteral(":sdw"), m_table.cell(m_next, m_unit).toText().trimmed());
        product.bindValue(QStringLiteral(":skh"), m_table.cell(m_next, m_owner).toText().trimmed());
        Sql::execPrepared(product);
        // With no matching product the row is counted as skipped, and the loop still advances
        // m_next.
        if (!product.next()) {
            // finish releases the result set before the same query runs for the next row.
            product.finish();
            ++m_skipped;
            continue;
        }
        const QSqlRecord found = product.record();
        product.finish();

        const SheetCell quantityCell = m_table.cell(m_next, m_quantity);
        double quantity = 0;
        // An empty 数量 cell leaves quantity 0 without error; only a non-empty cell that is not a
        // number fails.
        if (!quantityCell.isEmpty() && !quantityCell.toNumber(&quantity)) {
            // m_next still points at the bad row, so done() counts only the rows before it. m_next
            // + 2 reports data index 0 as 第 2 行.
            guard.commit(); // the lines before this row stay
            throw CoreError(QStringLiteral("第 %1 行“数量”不是数字").arg(m_next + 2));
        }
        const QVariant price = found.value(QStringLiteral("售价"));
        // Quantity 0 (or none) leaves the line without a quantity, its amount 0.
        const QVariant amount = price.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(round2(price.toDouble() * quantity));
        // Blank names and units are stored as a typed NULL rather than an empty string.
        const auto textOrNull = [](const QVariant &value) {
            return value.toString().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : value;
        };
        insert.bindValue(QStringLiteral(":psid"), m_customer.psid);
        insert.bindValue(QStringLiteral(":kmc"), m_customer.name);
        insert.bindValue(QStringLiteral(":desk"), m_customer.desk);
        insert.bindValue(QStringLiteral(":bh"), found.value(QStringLiteral("商品编号")));
        insert.bindValue(QStringLiteral(":mc"), textOrNull(found.value(QStringLiteral("名称"))));
        insert.bindValue(QStringLiteral(":gg"), found.value(QStringLiteral("规格型号")));
        insert.bindValue(QStringLiteral(":dw"), textOrNull(found.value(QStringLiteral("单位"))));
        // Quantity 0, whether typed or from an empty cell, is stored as NULL.
        insert.bindValue(QStringLiteral(":sl"), quantity != 0 ? QVariant(quantity) : QVariant(QMetaType(QMetaType::Double)));
        insert.bindValue(QStringLiteral(":sj"), price);
        insert.bindValue(QStringLiteral(":je"), amount);
        insert.bindValue(QStringLiteral(":lb"), found.value(QStringLiteral("类别")));
        Sql::execPrepared(insert);
        // The counter moves only after the insert has executed.
        ++m_added;
    }
    guard.commit();
}
