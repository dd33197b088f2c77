#pragma once

#include <QBrush>
#include <QHash>
#include <QSortFilterProxyModel>
#include <functional>

// DataGrid's proxy: sorts and filters, and lays the grid's own titles, alignments and row
// colours over the source model without changing it.
class DataGridProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using RowBrush = std::function<QBrush(int sourceRow)>;
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setTitle(int column, const QString &title);
    void setAlignment(int column, Qt::Alignment alignment);
    // Numbers of the column are shown with this many decimals; sorting and editing keep the value.
    void setDecimals(int column, int decimals);
    void setRowBackground(RowBrush provider);
    void setRowForeground(RowBrush provider);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QHash<int, QString> m_titles;
    QHash<int, Qt::Alignment> m_alignments;
    QHash<int, int> m_decimals;
    RowBrush m_background;
    RowBrush m_foreground;
};
