/*
 * Backs a picker grid: rows come from a bound statement run through QSqlQueryModel, while the tick
 * column and the typed columns are answered from in-memory sets keyed by each row's first column.
 * setStatement swaps the rows without touching the tick set, tick order or typed map, so a key
 * ticked before a new search is still ticked when it reappears. data, setData and flags send the
 * tick column to the tick set and the editable columns to the typed map; every other cell falls
 * through to the query result.
 */
#include "core/orders/PickerModel.h"

#include "core/db/Sql.h"

#include <QSqlRecord>

PickerModel::PickerModel(const QSqlDatabase &db, const QStringList &editableColumns, QObject *parent)
    : QSqlQueryModel(parent), m_db(db), m_editable(editableColumns)
{
}

void PickerModel::setStatement(const std::optional<BoundSql> &statement)
{
    if (!statement) {
        clear();
        return;
    }
    // Values are bound by name, so the builder's placeholders are matched whatever order they were
    // added in.
    QSqlQuery query = Sql::prepareForModel(m_db, statement->fullText());
    for (const auto &[name, value] : statement->values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    setQuery(std::move(query));
}

qint64 PickerModel::key(int row) const
{
    // Reads the base model, not the overridden data(): data() calls key() for every cell, and
    // going through the override would recurse if column 0 were the tick column.
    return QSqlQueryModel::data(index(row, 0)).toLongLong();
}

QVariant PickerModel::value(int row, const QString &column) const
{
    const int c = record().indexOf(column);
    // Goes through the overridden data() with EditRole, so a typed value wins over the stored one
    // and the tick column reads as a bool; an unknown column gives a null QVariant.
    return c < 0 ? QVariant() : data(index(row, c), Qt::EditRole);
}

void PickerModel::setTicked(qint64 key, bool ticked)
{
    // Returning when nothing changes keeps m_tickOrder free of duplicates and spares a
    // ticksChanged.
    if (ticked == m_ticks.contains(key))
        return;
    if (ticked) {
        m_ticks.insert(key);
        m_tickOrder.append(key);
    } else {
        m_ticks.remove(key);
        m_tickOrder.removeOne(key);
    }
    emit ticksChanged();
}

void PickerModel::tick(const QList<qint64> &keys)
{
    for (const qint64 key : keys) {
        if (!m_ticks.contains(key)) {
            m_ticks.insert(key);
            m_tickOrder.append(key);
        }
    }
    // Any shown row may hold one of the keys, so the whole tick column is refreshed; ticksChanged
    // is sent even when every key was already ticked.
    if (rowCount() > 0 && tickColumn() >= 0)
        emit dataChanged(index(0, tickColumn()), index(rowCount() - 1, tickColumn()));
    emit ticksChanged();
}

void PickerModel::clearTicks()
{
    m_ticks.clear();
    m_tickOrder.clear();
    m_typed.clear();
    // Typed cells can sit in any editable column, so the whole grid is repainted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit ticksChanged();
}

QVariant PickerModel::typed(qint64 key, const QString &column) const
{
    return m_typed.value(key).value(column);
}

int PickerModel::tickColumn() const
{
    // Without a tick column (a plain list) no index matches it, not even an invalid one.
    const int column = record().indexOf(QStringLiteral("选择"));
    return column < 0 ? -2 : column;
}

QVariant PickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString column = record().fieldName(index.column());
    // The query's own value in this column is never shown: CheckStateRole and EditRole come from
    // the tick set, and DisplayRole is empty so no digit is drawn beside the box.
    if (index.column() == tickColumn()) {
        const bool ticked = m_ticks.contains(key(index.row()));
        if (role == Qt::CheckStateRole)
            return ticked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return ticked;
        if (role == Qt::DisplayRole)
            return QVariant();
        return QSqlQueryModel::data(index, role);
    }
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && m_editable.contains(column)) {
        const auto typedRow = m_typed.constFind(key(index.row()));
        if (typedRow != m_typed.constEnd() && typedRow->contains(column))
            return typedRow->value(column);
    }
    return QSqlQueryModel::data(index, role);
}

bool PickerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const qint64 rowKey = key(index.row());
    if (index.column() == tickColumn() && (role == Qt::CheckStateRole || role == Qt::EditRole)) {
        // A check box sends Qt::Checked as an int through CheckStateRole; an editor sends a bool
        // through EditRole.
        const bool ticked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        setTicked(rowKey, ticked);
        emit dataChanged(index, index);
        return true;
    }
    const QString column = record().fieldName(index.column());
    if (role == Qt::EditRole && m_editable.contains(column)) {
        m_typed[rowKey].insert(column, value);
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

Qt::ItemFlags PickerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSqlQueryModel::flags(index);
    if (!index.isValid())
        return f;
    if (index.column() == tickColumn())
        f |= Qt::ItemIsUserCheckable;
    else if (m_editable.contains(record().fieldName(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}
