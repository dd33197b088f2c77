/*
 * Edits look-up entries in memory for one list view. m_rows keeps every entry of every category
 * with a changed flag, and m_shown maps each visible row to its index in m_rows for the chosen
 * category. Edits, additions and removals only mark rows. save() writes the marked rows through
 * LookupLists::saveEntries and reloads the model from what that returns, which clears every flag.
 */
#include "core/masterdata/LookupEntriesModel.h"

#include <algorithm>

namespace {

// An entry added and removed again, or added and left empty, leaves nothing to write.
template<typename Row>
bool toWrite(const Row &row)
{
    // Example: an entry added and never named has a null id and a blank name, so it is not
    // written; a stored entry emptied to blank still has an id and is written.
    return row.changed && !(row.entry.id.isNull() && (row.entry.removed || row.entry.name.trimmed().isEmpty()));
}

} // namespace

LookupEntriesModel::LookupEntriesModel(const QSqlDatabase &db, QObject *parent)
    : QAbstractListModel(parent), m_db(db)
{
}

void LookupEntriesModel::reload()
{
    show(LookupLists::allEntries(m_db));
}

void LookupEntriesModel::show(const QList<LookupLists::Entry> &stored)
{
    beginResetModel();
    m_rows.clear();
    for (const LookupLists::Entry &entry : stored)
        m_rows.append({entry, false});
    // Switching category rebuilds only m_shown, so unsaved edits in other categories stay in
    // m_rows.
    showCategory();
    endResetModel();
}

void LookupEntriesModel::setCategory(const QVariant &zid)
{
    beginResetModel();
    m_category = zid;
    showCategory();
    endResetModel();
}

void LookupEntriesModel::showCategory()
{
    m_shown.clear();
    // With no category chosen the list is empty.
    if (m_category.isNull())
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        const LookupLists::Entry &entry = m_rows.at(i).entry;
        // Removed entries stay in m_rows so save() can pass them on, but they are never shown;
        // category ids are compared as numbers.
        if (!entry.removed && entry.zid.toLongLong() == m_category.toLongLong())
            m_shown.append(i);
    }
}

int LookupEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant LookupEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(m_shown.at(index.row())).entry.name;
}

bool LookupEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_shown.size() || role != Qt::EditRole)
        return false;
    Row &row = m_rows[m_shown.at(index.row())];
    // Writing the same text marks nothing as changed.
    if (row.entry.name == value.toString())
        return true;
    row.entry.name = value.toString();
    row.changed = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags LookupEntriesModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant LookupEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("选择项");
    return QAbstractListModel::headerData(section, orientation, role);
}

int LookupEntriesModel::addEntry()
{
    // Without a category there is nowhere to add an entry, so the result is -1.
    if (m_category.isNull())
        return -1;
    // The new entry is appended to both lists, so it shows as the last row and takes the last
    // index in m_rows.
    const int row = int(m_shown.size());
    beginInsertRows({}, row, row);
    m_rows.append({LookupLists::Entry{QVariant(), m_category, QString()}, true});
    m_shown.append(int(m_rows.size()) - 1);
    endInsertRows();
    return row;
}

void LookupEntriesModel::removeEntry(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    beginRemoveRows({}, row, row);
    Row &removed = m_rows[m_shown.at(row)];
    // The entry is only flagged: it leaves m_shown but stays in m_rows for save().
    removed.entry.removed = true;
    removed.changed = true;
    m_shown.removeAt(row);
    endRemoveRows();
}

bool LookupEntriesModel::isDirty() const
{
    // True as soon as one row passes toWrite, so it agrees exactly with what save() would send.
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return toWrite(row); });
}

void LookupEntriesModel::save()
{
    QList<LookupLists::Entry> edited;
    for (const Row &row : m_rows) {
        if (toWrite(row))
            edited.append(row.entry);
    }
    // show() replaces every row with what saveEntries returns, so all changed flags start out
    // false again.
    show(LookupLists::saveEntries(m_db, edited));
}
