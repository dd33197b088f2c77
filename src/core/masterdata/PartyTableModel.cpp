/*
 * Edits cust or gys as a manually submitted QSqlTableModel and keeps the rules of customers inside
 * Qt's write hooks. setSearchText puts the pattern in a temp table and filters with an EXISTS over
 * it. removeRows, revertRow and select keep m_pendingDeletes in step with the rows marked for
 * deletion. savePending runs checkPending, which throws before anything is written, then runs
 * submitAll in one transaction. There the insert, update and delete hooks clean names, fill
 * initials and send customer renames and deletions through CustomerTree; a hook that fails sets
 * lastError, which savePending raises as a CoreError.
 */
#include "core/masterdata/PartyTableModel.h"

#include "core/common/CoreError.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/masterdata/CustomerNames.h"
#include "core/masterdata/CustomerTree.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

namespace {

bool isCustomers(PartyTableModel::Kind kind)
{
    return kind == PartyTableModel::Kind::Customers;
}

} // namespace

PartyTableModel::PartyTableModel(const QSqlDatabase &db, Kind kind, QObject *parent)
    : QSqlTableModel(parent, db), m_kind(kind)
{
    setTable(isCustomers(kind) ? QStringLiteral("cust") : QStringLiteral("gys"));
    setEditStrategy(OnManualSubmit);
    // initials: the pattern, or null when the text cannot be in 拼音首字母 (LIKE null is no match, quickly).
    Sql::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (pattern TEXT, initials TEXT)").arg(searchTable()));
    // With empty text the filter stays empty and setFilter is not called, so this only clears the
    // search table and sets the sort; rows are read at the first select().
    setSearchText({});
}

QString PartyTableModel::searchTable() const
{
    return isCustomers(m_kind) ? QStringLiteral("cust_search") : QStringLiteral("gys_search");
}

QString PartyTableModel::nameColumn() const
{
    return isCustomers(m_kind) ? QStringLiteral("客户名称") : QStringLiteral("名称");
}

QStringList PartyTableModel::searchColumns(Kind kind)
{
    if (isCustomers(kind))
        return {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("送货地址"), QStringLiteral("联系电话"),
                QStringLiteral("手机"),     QStringLiteral("QQ"),       QStringLiteral("EMAIL"),    QStringLiteral("拼音")};
    return {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("联系人"), QStringLiteral("地址"),
            QStringLiteral("电话"), QStringLiteral("手机"), QStringLiteral("QQ"),     QStringLiteral("网址"),
            QStringLiteral("EMAIL"), QStringLiteral("拼音")};
}

QString PartyTableModel::orderByClause() const
{
    // Rows without a code first, on a server as in the file.
    return Dialect::nullsFirst(database(), QSqlTableModel::orderByClause());
}

void PartyTableModel::setSearchText(const QString &text)
{
    m_searchText = text;
    const QSqlDatabase db = database();
    // Emptying the table first keeps it at one row at most, so the EXISTS never matches through an
    // older pattern.
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(searchTable()));
    setSort(fieldIndex(isCustomers(m_kind) ? QStringLiteral("客户编号") : QStringLiteral("编号")), Qt::AscendingOrder);
    QString filter;
    if (!text.isEmpty()) {
        // The text is not trimmed: "%" + text + "%" as typed.
        const QString pattern = u'%' + text + u'%';
        Sql::exec(db, QStringLiteral("INSERT INTO %1 (pattern, initials) VALUES (:p, :i)").arg(searchTable()),
                  {{":p", pattern}, {":i", ReadingInitials::canContain(text) ? QVariant(pattern) : QVariant()}});
        QStringList tests;
        for (const QString &column : searchColumns(m_kind))
            tests << QStringLiteral("%1.%2 LIKE p.pattern").arg(tableName(), column);
        // 拼音首字母 beside 拼音: a name is found by the initials of its readings too.
        tests << QStringLiteral("%1.拼音首字母 LIKE p.initials").arg(tableName());
        filter = QStringLiteral("EXISTS (SELECT 1 FROM %1 p WHERE %2)").arg(searchTable(), tests.join(QStringLiteral(" OR ")));
    }
    // setFilter reads the list again at once; the filter text only changes between searching and
    // not searching (the pattern is in the search table), so a keystroke reads it once, in select().
    if (filter != this->filter())
        setFilter(filter);
}

QString PartyTableModel::deleteRefusal(const QSqlDatabase &db, const QVariant &psid)
{
    if (psid.isNull())
        return {};
    // With LIMIT 1 the scalar is null only when no customer has this psid as its father.
    const bool hasChildren = !Sql::scalar(db, QStringLiteral("SELECT 1 FROM cust WHERE fatherid = :psid LIMIT 1"),
                                          {{":psid", psid}}).isNull();
    return hasChildren ? CustomerTree::deleteRefused : QString();
}

bool PartyTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (isCustomers(m_kind)) {
        for (int r = row; r < row + count; ++r) {
            // Only stored rows have a psid, so a row added and removed before saving puts nothing
            // on the list.
            const QVariant psid = record(r).value(QStringLiteral("psid"));
            if (!psid.isNull())
                m_pendingDeletes.insert(psid.toInt());
        }
    }
    return QSqlTableModel::removeRows(row, count, parent);
}

void PartyTableModel::revertRow(int row)
{
    // Reverting a row that was marked for deletion takes its psid off the list, so checkPending no
    // longer tests it.
    m_pendingDeletes.remove(record(row).value(QStringLiteral("psid")).toInt());
    QSqlTableModel::revertRow(row);
}

bool PartyTableModel::select()
{
    // select() rereads the rows and drops pending edits, so the marked deletions go with them.
    m_pendingDeletes.clear();
    return QSqlTableModel::select();
}

void PartyTableModel::checkPending() const
{
    if (!isCustomers(m_kind))
        return;
    const QSqlDatabase db = database();
    // Every marked deletion is tested before any write; the first customer that still has
    // sub-customers throws its refusal.
    for (int psid : m_pendingDeletes) {
        const QString refusal = deleteRefusal(db, psid);
        if (!refusal.isEmpty())
            throw CoreError(refusal);
    }
    // New and changed names: none blank, none twice in the batch, none another customer's.
    const int nameField = fieldIndex(nameColumn());
    QHash<QString, int> batchNames;
    for (int row = 0; row < rowCount(); ++row) {
        const QSqlRecord rec = record(row);
        const QVariant psid = rec.value(QStringLiteral("psid"));
        // Only rows whose name cell was edited are tested, and rows marked for deletion are passed
        // over. For example, if rows 2 and 5 (0-based) are both typed "A", the message names rows
        // 3 and 6.
        if (!isDirty(index(row, nameField)) || (!psid.isNull() && m_pendingDeletes.contains(psid.toInt())))
            continue;
        const QString name = CustomerNames::cleaned(rec.value(nameField).toString());
        if (name.isEmpty())
            throw CoreError(QStringLiteral("客户名称不能为空，请填写第 %1 行的客户名称。").arg(row + 1));
        if (batchNames.contains(name))
            throw CoreError(QStringLiteral("第 %1 行和第 %2 行的客户名称都是“%3”，客户名称不能重复。")
                                .arg(batchNames.value(name) + 1).arg(row + 1).arg(name));
        batchNames.insert(name, row);
        // A new row has no psid, so self is empty; a stored row passes its own psid along with the
        // name.
        const std::optional<int> self = psid.isNull() ? std::nullopt : std::optional<int>(psid.toInt());
        CustomerNames::requireFree(db, name, self);
    }
}

void PartyTableModel::savePending()
{
    // With nothing pending there is no check and no transaction.
    if (!isDirty())
        return;
    checkPending();
    TransactionGuard guard(database());
    // A hook returning false ends the submit. The guard is then left uncommitted and the error
    // text is passed on under the fixed message.
    if (!submitAll()) {
        const QString detail = lastError().text();
        throw CoreError(QStringLiteral("数据保存不成功！") + (detail.isEmpty() ? QString() : u'\n' + detail));
    }
    guard.commit();
}

void PartyTableModel::fillInitials(QSqlRecord &record) const
{
    const int name = record.indexOf(nameColumn());
    // A record without the name column, or with a null name, keeps its initials unchanged.
    if (name < 0 || record.isNull(name))
        return;
    const QString text = record.value(name).toString();
    for (const auto &[column, initials] : {std::pair{QStringLiteral("拼音"), PinyinInitials::of(text)},
                                           std::pair{QStringLiteral("拼音首字母"), ReadingInitials::of(text)}}) {
        const int field = record.indexOf(column);
        if (field >= 0) {
            record.setValue(field, initials);
            // Marking the field generated makes the initials part of the INSERT or UPDATE,
            // although those columns were never edited.
            record.setGenerated(field, true);
        }
    }
}

bool PartyTableModel::insertRowIntoTable(const QSqlRecord &values)
{
    QSqlRecord record = values;
    if (isCustomers(m_kind)) {
        const int name = record.indexOf(nameColumn());
        // The name is cleaned before the insert, as checkPending compared it.
        record.setValue(name, CustomerNames::cleaned(record.value(name).toString()));
        record.setGenerated(name, true);
        const int father = record.indexOf(QStringLiteral("fatherid"));
        // A new customer with no father is stored with fatherid 0.
        if (record.isNull(father)) {
            record.setValue(father, 0); // a new customer of the list starts at the top of the tree
            record.setGenerated(father, true);
        }
    }
    fillInitials(record);
    return QSqlTableModel::insertRowIntoTable(record);
}

bool PartyTableModel::updateRowInTable(int row, const QSqlRecord &values)
{
    QSqlRecord record = values;
    const int name = record.indexOf(nameColumn());
    // A generated name field means the name was edited in this row.
    if (isCustomers(m_kind) && record.isGenerated(name)) {
        // A new name goes through the tree's rename, so the customer's working lines follow it.
        const QVariant psid = this->record(row).value(QStringLiteral("psid"));
        try {
            CustomerTree::rename(database(), psid.toInt(), record.value(name).toString());
        } catch (const CoreError &e) {
            // The CoreError's message becomes lastError, which savePending shows after its fixed
            // text.
            setLastError(QSqlError(QString(), e.userMessage(), QSqlError::StatementError));
            return false;
        }
        record.setValue(name, CustomerNames::cleaned(record.value(name).toString()));
    }
    // For example, when only 电话 changed, the stored name is put back in so that fillInitials
    // computes the initials from it.
    if (name >= 0 && !record.isGenerated(name)) {
        // The initials follow the stored name, also when only another column changed.
        record.setValue(name, this->record(row).value(name));
    }
    fillInitials(record);
    // A customer's name is left out of this UPDATE because the edited name went through
    // CustomerTree::rename above; a supplier's edited name is written here.
    record.setGenerated(name, record.isGenerated(name) && !isCustomers(m_kind));
    return QSqlTableModel::updateRowInTable(row, record);
}

bool PartyTableModel::deleteRowFromTable(int row)
{
    if (!isCustomers(m_kind))
        return QSqlTableModel::deleteRowFromTable(row);
    // The customer's prices and working lines go with it, in the save's transaction.
    const QVariant psid = record(row).value(QStringLiteral("psid"));
    bool removed = false;
    try {
        // A throw and a false return both end the submit with lastError set; false gets the
        // deleteRefused text.
        removed = CustomerTree::remove(database(), psid.toInt());
    } catch (const CoreError &e) {
        setLastError(QSqlError(QString(), e.userMessage(), QSqlError::StatementError));
        return false;
    }
    if (!removed)
        setLastError(QSqlError(QString(), CustomerTree::deleteRefused, QSqlError::StatementError));
    return removed;
}
