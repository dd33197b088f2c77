#include "ui/report/SummaryGridModel.h"

#include "core/common/MoneyText.h"
#include "core/io/SheetCell.h"
#include "ui/widgets/DataGrid.h"

#include <QBrush>
#include <QColor>

void SummaryGridModel::showPlain(const SummaryQuery::Plain &plain, const QString &groupField, bool product)
{
    beginResetModel();
    m_months = false;
    m_plain = plain;
    m_product = product;
    m_fields = product ? QStringList{groupField, QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")}
                       : QStringList{groupField, QStringLiteral("数量"), QStringLiteral("金额")};
    m_quantitySum = plain.quantitySum;
    m_amountSum = plain.amountSum;
    endResetModel();
}

void SummaryGridModel::showMonths(const MonthCrosstab &table, const QString &groupTitle)
{
    beginResetModel();
    m_months = true;
    m_table = table;
    m_columns = table.gridColumns(groupTitle);
    m_fields.clear();
    for (const MonthCrosstab::Column &column : std::as_const(m_columns))
        m_fields << column.title;
    m_quantitySum = table.quantitySum();
    m_amountSum = table.amountSum();
    endResetModel();
}

void SummaryGridModel::clear()
{
    beginResetModel();
    m_plain = {};
    m_table = {};
    m_columns.clear();
    m_quantitySum = m_amountSum = 0;
    endResetModel();
}

int SummaryGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_months ? m_table.rowCount() : int(m_plain.rows.size());
}

int SummaryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

SummaryGridModel::Kind SummaryGridModel::kindOf(int column) const
{
    if (column == 0 || (!m_months && m_product && column == 1))
        return Kind::Text;
    if (m_months)
        return m_fields.at(column).endsWith(QStringLiteral("|金额")) ? Kind::Amount : Kind::Quantity;
    return m_fields.at(column) == QStringLiteral("金额") ? Kind::Amount : Kind::Quantity;
}

QVariant SummaryGridModel::value(int row, int column) const
{
    if (m_months)
        return m_table.value(row, m_columns.at(column).field);
    const SummaryQuery::PlainRow &r = m_plain.rows.at(row);
    const int at = m_product ? column : (column == 0 ? 0 : column + 1);
    switch (at) {
    case 0:
        return r.group;
    case 1:
        return r.product;
    case 2:
        return r.quantity;
    default:
        return r.amount;
    }
}

QVariant SummaryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), index.column());
        if (v.isNull())
            return QString();
        switch (kindOf(index.column())) {
        case Kind::Amount:
            return MoneyText::twoDecimals(v.toDouble());
        case Kind::Quantity:
            return SheetCell::formatNumber(v.toDouble());
        case Kind::Text:
            return v.toString();
        }
        return {};
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (m_months && m_fields.at(index.column()) == MonthCrosstab::quantityTotalTitle())
            return QBrush(QColor(0xc0, 0xdc, 0xc0)); // money green
        if (m_months && m_fields.at(index.column()) == MonthCrosstab::amountTotalTitle())
            return QBrush(Qt::yellow);
        return {};
    default:
        return {};
    }
}

QVariant SummaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == DataGrid::FieldNameRole)
        return m_fields.at(section);
    return {};
}

QVariant SummaryGridModel::firstGroupValue() const
{
    return rowCount() > 0 ? value(0, 0) : QVariant();
}
