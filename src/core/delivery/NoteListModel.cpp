/*
 * Lists shd notes for a BoundSql, one page at a time, asking one row more than a page to learn
 * whether more follow, and sorts the fetched rows in memory by the chosen column. Rows are value
 * vectors in m_fields order, which comes from the first page's record after each new query. The 选择
 * column's check state combines this desk's stored marks, read again at each reset, with pending
 * ticks kept in memory until the caller takes them. Header edits of unprinted notes go straight
 * through Register and reload only that row.
 */
#include "core/delivery/NoteListModel.h"

#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterQuery.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Nulls sort first: a null is less than any value, and two nulls are equal.
bool lessThan(const QVariant &left, const QVariant &right)
{
    if (left.isNull() || right.isNull())
        return left.isNull() && !right.isNull();
    // Two numbers compare by value (9 < 10); anything else compares as text, so 10 against "9"
    // gives "10" < "9".
    if (isNumber(left) && isNumber(right))
        return left.toDouble() < right.toDouble();
    return left.toString() < right.toString();
}

} // namespace

NoteListModel::NoteListModel(const QSqlDatabase &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db)
{
}

void NoteListModel::setQuery(const BoundSql &query)
{
    // The fields are cleared so that loadPage reads them from the new statement; the marks are
    // loaded before the first page so check states are ready when the view paints.
    beginResetModel();
    m_query = query;
    m_rows.clear();
    m_fetched = 0;
    m_atEnd = false;
    m_fields.clear();
    loadMarks();
    m_rows = loadPage(0, m_pageSize);
    m_fetched = m_rows.size();
    sortRows();
    endResetModel();
}

void NoteListModel::refresh()
{
    // At least as many rows as already fetched are read again: with 300 fetched and a smaller page
    // size, all 300 come back, so the view does not shrink to one page.
    const int keep = std::max(m_pageSize, m_fetched);
    beginResetModel();
    loadMarks();
    m_rows = loadPage(0, keep);
    m_fetched = m_rows.size();
    sortRows();
    endResetModel();
}

void NoteListModel::loadMarks()
{
    // Without a desk no stored marks are shown.
    m_marked = m_desk.isNull() ? QSet<qint64>() : NoteMarks::of(m_db, m_desk);
}

QVector<QVector<QVariant>> NoteListModel::loadPage(int offset, int rows)
{
    // The limit caps the whole list: with limit 250 and offset 200 a page asks at most 50 rows; at
    // offset 250 it asks none and the list ends.
    if (m_query.limit > 0)
        rows = std::min(rows, m_query.limit - offset);
    QVector<QVector<QVariant>> page;
    if (rows <= 0) {
        m_atEnd = true;
        return page;
    }
    // One extra row tells whether more follow.
    const BoundSql paged = RegisterQuery::page(m_query, offset, rows + 1);
    QSqlQuery query = RegisterQuery::run(m_db, paged);
    if (m_fields.isEmpty()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            m_fields << record.fieldName(i);
    }
    const int width = m_fields.size();
    while (query.next()) {
        // The extra row means the page is full and more follow; it is not kept and comes back as
        // the first row of the next page.
        if (page.size() == rows) {
            m_atEnd = false;
            return page;
        }
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = query.value(i);
        page.append(row);
    }
    m_atEnd = true;
    return page;
}

bool NoteListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void NoteListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    // The next page starts at the count fetched in query order; sorting in memory changes no
    // offset.
    const QVector<QVector<QVariant>> page = loadPage(m_fetched, m_pageSize);
    if (page.isEmpty())
        return;
    m_fetched += page.size();
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + page.size() - 1);
    m_rows += page;
    endInsertRows();
    // After an append the whole list is sorted again, so new rows take their place among the old.
    if (m_sortColumn >= 0) {
        emit layoutAboutToBeChanged();
        sortRows();
        emit layoutChanged();
    }
}

void NoteListModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
    emit layoutChanged();
}

void NoteListModel::sortRows()
{
    // Column -1 (no sort chosen) or one past the fields leaves the query's order.
    if (m_sortColumn < 0 || m_sortColumn >= m_fields.size())
        return;
    const int column = m_sortColumn;
    // The sort is stable, so rows with equal keys keep their query order.
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [column](const auto &a, const auto &b) { return lessThan(a[column], b[column]); });
    else
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [column](const auto &a, const auto &b) { return lessThan(b[column], a[column]); });
}

int NoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int NoteListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant NoteListModel::value(int row, const QString &column) const
{
    const int index = m_fields.indexOf(column);
    if (row < 0 || row >= m_rows.size() || index < 0)
        return QVariant();
    return m_rows.at(row).at(index);
}

qint64 NoteListModel::psid(int row) const
{
    return value(row, QStringLiteral("psid")).toLongLong();
}

int NoteListModel::rowOf(qint64 psid) const
{
    const int index = m_fields.indexOf(QStringLiteral("psid"));
    for (int row = 0; index >= 0 && row < m_rows.size(); ++row) {
        if (m_rows.at(row).at(index).toLongLong() == psid)
            return row;
    }
    return -1;
}

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return QVariant();
    const QVariant &cell = m_rows.at(index.row()).at(index.column());
    // The mark column shows no text, only its check state.
    const bool markColumn = m_fields.at(index.column()) == QStringLiteral("选择");
    switch (role) {
    case Qt::DisplayRole:
        if (markColumn)
            return QVariant();
        // Only doubles are shown as money and right-aligned; integers stay as they are.
        if (cell.typeId() == QMetaType::Double)
            return MoneyText::twoDecimals(cell.toDouble());
        return cell;
    case Qt::EditRole:
        return cell;
    case Qt::CheckStateRole: {
        if (!markColumn)
            return QVariant();
        const qint64 key = psid(index.row());
        // A pending tick overrides the stored mark either way: a note marked in the table but
        // unticked here shows unchecked.
        return m_pendingMarks.value(key, m_marked.contains(key)) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        // Every cell of a row takes the colour of its status; an invalid colour leaves the default
        // background.
        const QColor colour = NoteStatus::colour(value(index.row(), QStringLiteral("状态")).toString());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (cell.typeId() == QMetaType::Double)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant NoteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags NoteListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    const QString field = m_fields.value(index.column());
    // 选择 is checkable only while marking; a header cell is editable only with header editing on, a
    // column Register allows, and a note still unprinted.
    if (m_marking && field == QStringLiteral("选择"))
        return result | Qt::ItemIsUserCheckable;
    if (m_headerEditing && Register::isHeaderEditable(field)
        && value(index.row(), QStringLiteral("状态")).toString() == NoteStatus::unprinted)
        return result | Qt::ItemIsEditable;
    return result;
}

bool NoteListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const QString field = m_fields.value(index.column());
    const qint64 id = psid(index.row());
    if (role == Qt::CheckStateRole && m_marking && field == QStringLiteral("选择")) {
        // A tick is only kept in memory here; the stored marks stay as they are.
        m_pendingMarks.insert(id, value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // A CoreError becomes an editFailed signal with its message and the edit is refused; any other
    // exception passes on.
    try {
        Register(m_db).editHeader(id, field, value);
    } catch (const CoreError &error) {
        emit editFailed(error.userMessage());
        return false;
    }
    // Only this row is read again from shd, so the edit shows without fetching the pages again.
    reloadRow(index.row());
    return true;
}

void NoteListModel::clearPendingMarks()
{
    m_pendingMarks.clear();
    // With no rows, index(-1, …) would be meaningless, so no signal is sent.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, m_fields.size() - 1), {Qt::CheckStateRole});
}

void NoteListModel::reloadRow(int row)
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT * FROM shd WHERE psid = :id"), {{":id", psid(row)}});
    // A note that is gone meanwhile leaves the row as it was.
    if (!query.next())
        return;
    const QSqlRecord record = query.record();
    for (int i = 0; i < m_fields.size(); ++i) {
        // Columns are matched by name, so a field missing from the fresh record keeps its old
        // value.
        const int source = record.indexOf(m_fields.at(i));
        if (source >= 0)
            m_rows[row][i] = query.value(source);
    }
    emit dataChanged(index(row, 0), index(row, m_fields.size() - 1));
}
