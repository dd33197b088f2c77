/*
 * Imports sheet rows into cust or gys in slices. The constructor maps each expected title to its
 * sheet column, refusing a missing one, and loads the keys already stored into m_taken. Each
 * importNext call then inserts up to maxRows further rows in its own transaction. It skips blank
 * rows, nameless customers and taken keys, and adds each written key to m_taken. m_next, m_added
 * and m_skipped carry the progress from one call to the next.
 */
#include "core/masterdata/PartyImport.h"

#include "core/common/CoreError.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/masterdata/CustomerNames.h"

namespace {

const QStringList &columnsOf(PartyImport::Kind kind)
{
    static const QStringList customers = {
        QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("送货地址"), QStringLiteral("联系人"),
        QStringLiteral("联系电话"), QStringLiteral("手机"),     QStringLiteral("传真"),     QStringLiteral("QQ"),
        QStringLiteral("网址"),     QStringLiteral("EMAIL"),    QStringLiteral("备注")};
    static const QStringList suppliers = {
        QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("联系人"),
        QStringLiteral("电话"), QStringLiteral("手机"), QStringLiteral("传真"), QStringLiteral("EMAIL"),
        QStringLiteral("QQ"),   QStringLiteral("网址"), QStringLiteral("备注")};
    // Order matters here: the constructor takes the key from position 1 for customers and 0 for
    // suppliers, and the name from position 1 for both.
    return kind == PartyImport::Kind::Customers ? customers : suppliers;
}

QSet<QString> storedCodes(const QSqlDatabase &db)
{
    // A null code is read as an empty string, so a sheet row with an empty code matches a stored
    // supplier without one and is skipped.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT COALESCE(编号, '') FROM gys"));
    QSet<QString> codes;
    while (query.next())
        codes.insert(query.value(0).toString());
    return codes;
}

} // namespace

PartyImport::PartyImport(const QSqlDatabase &db, Kind kind, SheetTable table)
    : m_db(db), m_kind(kind), m_table(std::move(table)), m_columns(columnsOf(kind))
{
    for (const QString &column : std::as_const(m_columns)) {
        const int index = m_table.columnOf(column);
        if (index < 0)
            throw CoreError(QStringLiteral("表中缺少列“%1”").arg(column));
        m_indexes.append(index);
    }
    // Customers are keyed by 客户名称 (position 1), suppliers by 编号 (position 0).
    m_keyIndex = m_indexes.at(kind == Kind::Customers ? 1 : 0);
    m_nameIndex = m_indexes.at(1);
    refuseUnreadableCells(m_table, m_indexes);
    // One read of the keys: thousands of rows are then tested in memory, not by a scan each.
    m_taken = kind == Kind::Customers ? CustomerNames::takenNames(db) : storedCodes(db);
}

QString PartyImport::successMessage(Kind kind)
{
    return kind == Kind::Customers ? QStringLiteral("导入客户操作成功！") : QStringLiteral("导入操作成功！");
}

QString PartyImport::keyOf(int dataRow) const
{
    const QString text = m_table.cell(dataRow, m_keyIndex).toText();
    return m_kind == Kind::Customers ? CustomerNames::cleaned(text) : text;
}

void PartyImport::importNext(int maxRows)
{
    QStringList columns = m_columns;
    QStringList binds;
    for (int i = 0; i < m_columns.size(); ++i)
        binds.append(QStringLiteral(":v%1").arg(i));
    columns << QStringLiteral("拼音") << QStringLiteral("拼音首字母");
    binds << QStringLiteral(":py") << QStringLiteral(":pyr");
    if (m_kind == Kind::Customers) {
        columns << QStringLiteral("fatherid"); // a top-level customer, so the tree shows it
        binds << QStringLiteral("0");
    }
    const QString table = m_kind == Kind::Customers ? QStringLiteral("cust") : QStringLiteral("gys");
    QSqlQuery insert = Sql::prepare(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, columns.join(u','), binds.join(u',')));
    TransactionGuard guard(m_db);
    // The slice stops at total(), so a maxRows running past the end is harmless; rows committed by
    // earlier slices stay whatever this one does.
    const int end = std::min(total(), m_next + maxRows);
    for (; m_next < end; ++m_next) {
        const QString key = keyOf(m_next);
        // A customer needs a name to be reached by; a blank row is no supplier either.
        const bool unusable = isEmptyRow(m_table.rows.at(m_next + 1)) || (m_kind == Kind::Customers && key.isEmpty());
        if (unusable || m_taken.contains(key)) {
            ++m_skipped;
            continue;
        }
        for (int i = 0; i < m_columns.size(); ++i) {
            const SheetCell cell = m_table.cell(m_next, m_indexes.at(i));
            const bool isKey = m_indexes.at(i) == m_keyIndex;
            // An empty cell other than the key is bound as a null string. The key is bound as
            // keyOf returned it, cleaned for customers, so the stored name is the one compared
            // against m_taken; every other cell keeps its text.
            insert.bindValue(binds.at(i), cell.isEmpty() && !isKey ? QVariant(QMetaType(QMetaType::QString))
                                          : isKey                 ? QVariant(key)
                                                                  : QVariant(cell.toText()));
        }
        // Initials come from the cleaned customer name or from the supplier's 名称 cell.
        const QString name = m_kind == Kind::Customers ? key : m_table.cell(m_next, m_nameIndex).toText();
        insert.bindValue(QStringLiteral(":py"), PinyinInitials::of(name));
        insert.bindValue(QStringLiteral(":pyr"), ReadingInitials::of(name));
        Sql::execPrepared(insert);
        // Adding the key at once means a second row with the same key later in this sheet, in this
        // slice or a later one, is counted as skipped.
        m_taken.insert(key);
        ++m_added;
    }
    guard.commit();
}
