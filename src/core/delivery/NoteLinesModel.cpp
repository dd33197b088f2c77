/*
 * Holds one stored note's shdsp lines as maps keyed by column name, with a set of changed row
 * positions. load reads the rows afresh and forgets all changes; setData, appendLine and dropRow
 * edit only in memory and keep the changed set aligned with row positions. changedLines then hands
 * the caller each changed row split into its spid and its values; nothing here writes to the
 * database.
 */
#include "core/delivery/NoteLinesModel.h"

#include "core/common/MoneyText.h"
#include "core/db/Sql.h"
#include "core/delivery/LineColumns.h"

#include <QSqlRecord>

NoteLinesModel::NoteLinesModel(const QSqlDatabase &db, StoredLineArithmetic::Rules rules, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_rules(rules)
{
}

void NoteLinesModel::load(const QString &noteNo)
{
    beginResetModel();
    m_noteNo = noteNo;
    m_rows.clear();
    m_changed.clear();
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT * FROM shdsp WHERE 送货单号 = :no ORDER BY spid"),
                                {{":no", noteNo}});
    // The column list is taken from the record of the first load only; later loads reuse it.
    if (m_fields.isEmpty()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            m_fields << record.fieldName(i);
    }
    m_rows = Sql::rowMaps(query);
    endResetModel();
}

void NoteLinesModel::setEditable(bool editable)
{
    m_editable = editable;
}

int NoteLinesModel::appendLine(const Register::Line &line)
{
    const int row = m_rows.size();
    beginInsertRows(QModelIndex(), row, row);
    // A new line is marked changed at once, so changedLines returns it even if it is never edited.
    m_rows.append(line.values);
    m_changed.insert(row);
    endInsertRows();
    return row;
}

void NoteLinesModel::dropRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    // Later positions move up by one: changed {1, 3, 5} with row 3 dropped becomes {1, 4}; the
    // dropped row's own change goes with it.
    QSet<int> shifted;
    for (int changed : std::as_const(m_changed)) {
        if (changed != row)
            shifted.insert(changed > row ? changed - 1 : changed);
    }
    m_changed = shifted;
    endRemoveRows();
}

QList<Register::Line> NoteLinesModel::changedLines() const
{
    QList<Register::Line> lines;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!m_changed.contains(row))
            continue;
        QVariantMap values = m_rows.at(row);
        // spid becomes the Line's id and 送货单号 is dropped, so values holds only the line's columns;
        // a row without spid gives a null id.
        const QVariant id = values.take(QStringLiteral("spid"));
        values.remove(QStringLiteral("送货单号"));
        lines.append({id, values});
    }
    return lines;
}

QVariant NoteLinesModel::value(int row, const QString &field) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(field) : QVariant();
}

double NoteLinesModel::sum(const QString &field) const
{
    double total = 0;
    for (const QVariantMap &row : m_rows)
        total += Sql::toDouble(row.value(field));
    return total;
}

int NoteLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int NoteLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant NoteLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QString field = m_fields.value(index.column());
    const QVariant cell = value(index.row(), field);
    if (role == Qt::EditRole)
        return cell;
    if (role == Qt::DisplayRole) {
        // Number columns are shown with two decimals; a null cell stays empty.
        if (LineColumns::isNumber(field) && !cell.isNull())
            return MoneyText::twoDecimals(cell.toDouble());
        return cell;
    }
    if (role == Qt::TextAlignmentRole && LineColumns::isNumber(field))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant NoteLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags NoteLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const QString field = m_fields.value(index.column());
    // spid and 送货单号 are never editable; every other column only after setEditable(true).
    if (m_editable && field != QStringLiteral("spid") && field != QStringLiteral("送货单号"))
        result |= Qt::ItemIsEditable;
    return result;
}

bool NoteLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = m_fields.value(index.column());
    QVariant stored = value;
    // Text typed into a number column is parsed after trimming: " 12.5 " stores 12.5, while "abc"
    // stores a null.
    if (LineColumns::isNumber(field) && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        stored = ok ? QVariant(number) : QVariant();
    }
    // The arithmetic may rewrite other columns of the row, which is why the signal below covers
    // the whole row.
    StoredLineArithmetic::apply(m_rows[index.row()], field, stored, m_rules);
    m_changed.insert(index.row());
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), m_fields.size() - 1));
    return true;
}
