/*
 * Holds the current owner's working lines as one field map per row, with columns in
 * LineColumns::gridOrder. Nothing shows until setCustomer gives a name; a null name loads an empty
 * list. An edit goes straight to the database through WorkingLines and is followed by a full
 * reload, so the grid shows the stored values together with anything the write recomputed. Errors
 * are never thrown to the view: they go out as failed messages, and setData returns false.
 */
#include "ui/delivery/WorkingLinesModel.h"

#include "core/common/CoreError.h"
#include "core/delivery/LineColumns.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/WorkingLines.h"
#include "ui/widgets/DataGrid.h"

WorkingLinesModel::WorkingLinesModel(const QSqlDatabase &db, const QString &desk, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_desk(desk)
{
}

const QStringList &WorkingLinesModel::fields()
{
    return LineColumns::gridOrder();
}

void WorkingLinesModel::setCustomer(const QString &customerName, const QVariant &customerPsid)
{
    m_customerName = customerName;
    m_customerPsid = customerPsid;
    reload();
}

void WorkingLinesModel::reload()
{
    // A null customer name, as before the first setCustomer, loads nothing instead of querying.
    const QList<QVariantMap> rows = m_customerName.isNull() ? QList<QVariantMap>() : WorkingLines::load(m_db, owner());
    // With an unchanged row count the rows are swapped in place and a single dataChanged covers
    // the whole table, keeping the view's current cell and scroll position; a different count
    // needs a full reset.
    if (rows.size() == m_rows.size()) {
        m_rows = rows;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // Emitted on every reload, even when no value changed.
    emit linesChanged();
}

QVariant WorkingLinesModel::lineId(int row) const
{
    // A row out of range, such as -1 for no current row, gives a null QVariant.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(QStringLiteral("id")) : QVariant();
}

int WorkingLinesModel::rowOfLine(const QVariant &lineId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // Compares the ids as QVariants and returns the first match; -1 when the id is not loaded.
        if (m_rows.at(i).value(QStringLiteral("id")) == lineId)
            return i;
    }
    return -1;
}

int WorkingLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WorkingLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fields().size());
}

QVariant WorkingLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A field missing from a row's map gives an invalid QVariant, shown as empty text.
    const QVariant value = m_rows.at(index.row()).value(fields().at(index.column()));
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::DisplayRole) {
        if (value.isNull())
            return QString();
        // Numbers are shown through NoteTotals::plainText; Int, LongLong and Double are all
        // converted to double first.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return NoteTotals::plainText(value.toDouble());
        return value;
    }
    // Only Double and LongLong values are right-aligned; Int values keep the default alignment.
    if (role == Qt::TextAlignmentRole && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant WorkingLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString field = fields().at(section);
    // FieldNameRole gives the raw field behind a column, while DisplayRole gives its title.
    if (role == DataGrid::FieldNameRole)
        return field;
    if (role == Qt::DisplayRole)
        return LineColumns::title(field);
    return {};
}

Qt::ItemFlags WorkingLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const QString field = fields().value(index.column());
    // These two columns are the only editable ones; every other column is read-only.
    if (field == QStringLiteral("数量") || field == QStringLiteral("其它1"))
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorkingLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString field = fields().at(index.column());
    const QVariant id = lineId(index.row());
    try {
        if (field == QStringLiteral("其它1")) {
            // A change to 其它1 goes through changePriceLevel rather than the plain setValue used
            // for numbers.
            WorkingLines::changePriceLevel(m_db, id, value.toString());
        } else {
            bool ok = true;
            // A text that does not parse is refused before anything is written; a parse with no
            // number is written as a typed null Double, which clears the value.
            const std::optional<double> number = NoteTotals::parseBox(value.toString(), &ok);
            if (!ok) {
                emit failed(QStringLiteral("“%1”不是有效的数量。").arg(value.toString()));
                return false;
            }
            WorkingLines::setValue(m_db, id, field, number ? QVariant(*number) : QVariant(QMetaType(QMetaType::Double)));
        }
    } catch (const CoreError &e) {
        emit failed(QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
    // Reloading after the write brings in whatever the database now holds for the lines.
    reload();
    return true;
}
