/*
 * Lays per-column titles, alignments, decimal counts and per-row brushes over the source model's
 * data without changing the source. Each setter stores its value and emits headerDataChanged or
 * dataChanged, so attached views repaint the affected cells at once. data() answers the brush
 * roles first, then formats DisplayRole and TextAlignmentRole, and passes everything else on to
 * QSortFilterProxyModel. Alignments and decimals are looked up by source column through
 * mapToSource; titles are looked up by the header section asked for.
 */
#include "ui/widgets/DataGridProxy.h"

void DataGridProxy::setTitle(int column, const QString &title)
{
    m_titles.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataGridProxy::setAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    // With no rows, index(0, column) would be invalid, so there is nothing to signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void DataGridProxy::setDecimals(int column, int decimals)
{
    m_decimals.insert(column, decimals);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void DataGridProxy::setRowBackground(RowBrush provider)
{
    m_background = std::move(provider);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void DataGridProxy::setRowForeground(RowBrush provider)
{
    m_foreground = std::move(provider);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QVariant DataGridProxy::data(const QModelIndex &index, int role) const
{
    if (index.isValid()) {
        // Roles other than the two brush roles get an empty function, which the next check skips.
        const RowBrush &provider = role == Qt::BackgroundRole ? m_background
                                   : role == Qt::ForegroundRole ? m_foreground
                                                                : RowBrush();
        if (provider) {
            const QBrush brush = provider(mapToSource(index).row());
            // A brush with Qt::NoBrush falls through, so the source's own colour or the view's
            // default is used.
            if (brush.style() != Qt::NoBrush)
                return brush;
        }
        if (role == Qt::DisplayRole) {
            const auto found = m_decimals.constFind(mapToSource(index).column());
            if (found != m_decimals.constEnd()) {
                const QVariant value = QSortFilterProxyModel::data(index, role);
                bool isNumber = false;
                const double number = value.toDouble(&isNumber);
                // Only non-blank numeric values are reformatted: 12.5 with 2 decimals shows
                // "12.50", while null or blank cells are returned as they are.
                if (!value.isNull() && isNumber && value.toString().trimmed() != QString())
                    return QString::number(number, 'f', found.value());
                return value;
            }
        }
        if (role == Qt::TextAlignmentRole) {
            const auto found = m_alignments.constFind(mapToSource(index).column());
            if (found != m_alignments.constEnd())
                return QVariant::fromValue(found.value());
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant DataGridProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto found = m_titles.constFind(section);
        if (found != m_titles.constEnd())
            return found.value();
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}
