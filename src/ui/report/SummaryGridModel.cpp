/*
 * A table model over a SummaryQuery::Reader that the grid reads in batches, in one of two shapes.
 * Plain mode shows rows of group, an optional product name, quantity and amount; month mode shows
 * a MonthCrosstab whose columns come from the table itself. show resets the model and reads the
 * first batch. After that, the view's fetchMore pulls batches of at least 200 rows until the
 * reader reports the end; a read error drops the reader and emits readFailed. m_fields holds the
 * column titles, which serve both as headers and, through kindOf, to choose each cell's number
 * format.
 */
#include "ui/report/SummaryGridModel.h"

#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/io/SheetCell.h"
#include "ui/widgets/DataGrid.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

void SummaryGridModel::setMonthColumns(const QString &groupTitle)
{
    // m_fields mirrors the crosstab's column titles, which headerData and kindOf read.
    m_columns = m_table.gridColumns(groupTitle);
    m_fields.clear();
    for (const MonthCrosstab::Column &column : std::as_const(m_columns))
        m_fields << column.title;
}

void SummaryGridModel::show(std::unique_ptr<SummaryQuery::Reader> reader, const QString &groupTitle, bool byMonth, bool product)
{
    beginResetModel();
    m_reader = std::move(reader);
    m_groupTitle = groupTitle;
    m_months = byMonth;
    m_product = product;
    m_plain = {};
    m_table = {};
    // The totals come from the reader once, before any rows are read.
    m_quantitySum = m_reader->quantitySum();
    m_amountSum = m_reader->amountSum();
    if (byMonth) {
        // The first batch is read here rather than in fetchMore, so a CoreError from it is not
        // caught by this model and reaches the caller.
        m_table = m_reader->nextMonths();
        setMonthColumns(groupTitle);
    } else {
        // With product, a 名称 column comes right after the group column.
        m_fields = product ? QStringList{groupTitle, QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")}
                           : QStringList{groupTitle, QStringLiteral("数量"), QStringLiteral("金额")};
        m_plain.rows = m_reader->nextPlain();
    }
    endResetModel();
    // A first run that found nothing (no group of it in the months asked) must not look like the end.
    if (rowCount() == 0 && canFetchMore())
        fetchMore();
}

void SummaryGridModel::clear()
{
    beginResetModel();
    m_reader.reset();
    m_plain = {};
    m_table = {};
    m_columns.clear();
    m_quantitySum = m_amountSum = 0;
    endResetModel();
}

bool SummaryGridModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level has rows. With no reader, after clear or after a failed read, nothing
    // more is fetched.
    return !parent.isValid() && m_reader && !m_reader->atEnd();
}

void SummaryGridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        readMore();
    } catch (const CoreError &e) {
        // Dropping the reader makes canFetchMore false from now on; the rows already shown stay.
        m_reader.reset();
        emit readFailed(e.userMessage());
    }
}

void SummaryGridModel::readMore()
{
    const int before = rowCount();
    if (m_months) {
        MonthCrosstab more = m_reader->nextMonths();
        // Batches are merged until there are at least 200 rows or the reader ends. Batches of 80
        // rows take three reads and give 240 rows.
        while (more.rowCount() < 200 && !m_reader->atEnd())
            more.append(m_reader->nextMonths());
        // An empty batch inserts nothing, since beginInsertRows needs last ≥ first.
        if (more.rowCount() == 0)
            return;
        const QStringList &known = m_table.months();
        const bool newMonth = std::any_of(more.months().cbegin(), more.months().cend(),
                                          [&known](const QString &month) { return !known.contains(month); });
        if (newMonth) {
            // A month no earlier row had: the columns change, so the grid starts over.
            beginResetModel();
            m_table.append(more);
            setMonthColumns(m_groupTitle);
            endResetModel();
            return;
        }
        // The new rows go after the last existing row; before was taken from rowCount before the
        // append.
        beginInsertRows({}, before, before + more.rowCount() - 1);
        m_table.append(more);
        endInsertRows();
        return;
    }
    QList<SummaryQuery::PlainRow> more = m_reader->nextPlain();
    while (more.size() < 200 && !m_reader->atEnd())
        more += m_reader->nextPlain();
    if (more.isEmpty())
        return;
    beginInsertRows({}, before, before + int(more.size()) - 1);
    m_plain.rows += more;
    endInsertRows();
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
    // Column 0 is always the group. In plain mode with product, column 1, the name, is text as
    // well.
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
    // Without product, columns 1 and 2 skip the product case: column 1 maps to 2 (quantity) and
    // column 2 to 3 (amount).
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
        // A null value is shown as an empty cell rather than formatted as zero.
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
        // Only month mode has total columns, and each of the two totals gets its own background.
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
    // Vertical headers and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // DataGrid::FieldNameRole gets the same title as DisplayRole.
    if (role == Qt::DisplayRole || role == DataGrid::FieldNameRole)
        return m_fields.at(section);
    return {};
}

QVariant SummaryGridModel::firstGroupValue() const
{
    // An empty model gives a null QVariant.
    return rowCount() > 0 ? value(0, 0) : QVariant();
}
