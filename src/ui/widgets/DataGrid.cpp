/*
 * Wraps a QTableView over a DataGridProxy so screens address columns by field name instead of
 * index. readFieldNames builds m_fields from the source model, and every column call maps a name
 * through it, ignoring unknown names. A footer under the view shows fixed texts or live sums; it
 * is recomputed on each proxy change and widens columns until their footer text fits. Column
 * order, widths, visibility and sort can be read as a GridLayout, saved to or restored from an ini
 * section, and are put back after a model reset when the field list is unchanged.
 */
#include "ui/widgets/DataGrid.h"

#include "ui/widgets/DataGridFooter.h"
#include "ui/widgets/DataGridProxy.h"
#include "ui/widgets/DataGridView.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/PickListDelegate.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    m_proxy = new DataGridProxy(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortLocaleAware(true);
    m_view = new DataGridView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setHorizontalHeader(new GridHeader(m_view));
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setMinimumWidth(24);
    m_view->setAlternatingRowColors(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // No sort until the user clicks a title: the rows keep the query's order.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // sort(-1) returns the proxy to the source model's order.
    m_proxy->sort(-1);

    m_footer = new DataGridFooter(m_view, this);
    m_footer->setObjectName(QStringLiteral("footer"));
    // Shown by recalculateFooter once a sum or fixed text is registered.
    m_footer->hide();

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_view, 1);
    box->addWidget(m_footer);
    setFocusProxy(m_view);
    connect(m_view, &DataGridView::viewportDoubleClicked, this, &DataGrid::viewportDoubleClicked);

    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_proxy, signal, this, &DataGrid::recalculateFooter);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::recalculateFooter);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::recalculateFooter);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::recalculateFooter);
    // Captured before the reset, while the old columns still exist, so keepLayoutAcrossReset can
    // reapply it to the new ones.
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_layoutBeforeReset = columnLayout(); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::keepLayoutAcrossReset);
}

void DataGrid::setSourceModel(QAbstractItemModel *model)
{
    m_proxy->setSourceModel(model);
    // Read before the footer is recalculated, so footer entries map to the new model's columns.
    readFieldNames();
    // The view keeps one selection model for the proxy; connect to it once.
    if (!m_currentRowConnection)
        m_currentRowConnection = connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                         [this] { emit currentSourceRowChanged(currentSourceRow()); });
    recalculateFooter();
}

QAbstractItemModel *DataGrid::sourceModel() const { return m_proxy->sourceModel(); }
QSortFilterProxyModel *DataGrid::proxy() const { return m_proxy; }
QTableView *DataGrid::view() const { return m_view; }
QStringList DataGrid::fieldNames() const { return m_fields; }

void DataGrid::readFieldNames()
{
    m_fields.clear();
    QAbstractItemModel *model = m_proxy->sourceModel();
    if (!model)
        return;
    const auto *sqlModel = qobject_cast<const QSqlQueryModel *>(model);
    for (int column = 0; column < model->columnCount(); ++column) {
        QString field = model->headerData(column, Qt::Horizontal, FieldNameRole).toString();
        if (field.isEmpty() && sqlModel)
            field = sqlModel->record().fieldName(column);
        if (field.isEmpty())
            field = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        m_fields << field;
    }
}

// -1 for a name not in m_fields; if a name repeats, the first column wins.
int DataGrid::column(const QString &field) const { return m_fields.indexOf(field); }
QString DataGrid::fieldName(int column) const { return m_fields.value(column); }

void DataGrid::setColumnTitle(const QString &field, const QString &title)
{
    if (const int c = column(field); c >= 0)
        m_proxy->setTitle(c, title);
}

QString DataGrid::columnTitle(const QString &field) const
{
    const int c = column(field);
    // Read back through the proxy, so a title set with setColumnTitle is what comes back.
    return c >= 0 ? m_proxy->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    if (const int c = column(field); c >= 0) {
        // A hidden column reports width 0: remember the width it had for the saved layout.
        if (!visible && !m_view->isColumnHidden(c))
            m_hiddenWidths.insert(field, m_view->columnWidth(c));
        m_view->setColumnHidden(c, !visible);
        // Showing a column may widen it to fit its footer text.
        fitToFooter(c);
    }
    m_footer->update();
}

bool DataGrid::isColumnVisible(const QString &field) const
{
    const int c = column(field);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DataGrid::showOnlyColumns(const QStringList &fields)
{
    // Hides each field not listed, then moves the listed ones to the front in list order: listing
    // B then A puts B at visual place 0 and A at 1.
    for (const QString &field : m_fields)
        setColumnVisible(field, fields.contains(field));
    QHeaderView *header = m_view->horizontalHeader();
    for (int i = 0; i < fields.size(); ++i) {
        if (const int logical = column(fields.at(i)); logical >= 0)
            header->moveSection(header->visualIndex(logical), i);
    }
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    if (const int c = column(field); c >= 0) {
        m_view->setColumnWidth(c, width);
        // The footer can widen the column past the requested width, so 60 becomes 72 when the
        // footer text needs 72.
        fitToFooter(c);
    }
}

void DataGrid::setColumnAlignment(const QString &field, Qt::Alignment alignment)
{
    if (const int c = column(field); c >= 0)
        m_proxy->setAlignment(c, alignment);
}

void DataGrid::setColumnDecimals(const QString &field, int decimals)
{
    if (const int c = column(field); c >= 0)
        m_proxy->setDecimals(c, decimals);
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::isReadOnly() const
{
    // Read-only exactly when the view has no edit triggers.
    return m_view->editTriggers() == QAbstractItemView::NoEditTriggers;
}

bool DataGrid::isEditing() const
{
    return m_view->isEditing();
}

int DataGrid::currentSourceRow() const
{
    const QModelIndex current = m_view->currentIndex();
    // Mapped through the proxy, so after a sort it still names the model's row; -1 when no cell is
    // current.
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

void DataGrid::setCurrentSourceRow(int sourceRow, const QString &field)
{
    QAbstractItemModel *model = m_proxy->sourceModel();
    if (!model || sourceRow < 0 || sourceRow >= model->rowCount())
        return;
    // An empty or unknown field keeps the current column, or else uses the first visual column.
    // qMax guards the -1 that logicalIndex gives when there are no columns.
    int c = field.isEmpty() ? -1 : column(field);
    if (c < 0) {
        const QModelIndex current = m_view->currentIndex();
        c = current.isValid() ? current.column() : m_view->horizontalHeader()->logicalIndex(0);
    }
    m_view->setCurrentIndex(m_proxy->mapFromSource(model->index(sourceRow, qMax(0, c))));
}

void DataGrid::setSortingEnabled(bool enabled)
{
    m_view->setSortingEnabled(enabled);
    // Turning sorting off also drops any sort, so the rows go back to the model's order.
    if (!enabled) {
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
    }
}

void DataGrid::setFooterSum(const QString &field, int decimals)
{
    // A field holds either a sum or a fixed text, never both: each setter removes the field from
    // the other map.
    m_footerTexts.remove(field);
    m_sumDecimals.insert(field, decimals);
    recalculateFooter();
}

void DataGrid::setFooterText(const QString &field, const QString &text)
{
    m_sumDecimals.remove(field);
    m_footerTexts.insert(field, text);
    recalculateFooter();
}

void DataGrid::clearFooter()
{
    m_sumDecimals.clear();
    m_footerTexts.clear();
    recalculateFooter();
}

QString DataGrid::footerText(const QString &field) const
{
    return m_footer->text(column(field));
}

void DataGrid::recalculateFooter()
{
    // Sums add up the proxy's rows, so only the rows the proxy shows count, using their EditRole
    // values. For values 1.5 and 2 with 2 decimals, the footer reads "3.50". A field not in
    // m_fields maps to -1 and is removed before the texts are handed over.
    QHash<int, QString> texts;
    for (auto it = m_footerTexts.cbegin(); it != m_footerTexts.cend(); ++it)
        texts.insert(column(it.key()), it.value());
    for (auto it = m_sumDecimals.cbegin(); it != m_sumDecimals.cend(); ++it) {
        const int sourceColumn = column(it.key());
        if (sourceColumn < 0)
            continue;
        // The column is mapped through row 0. With no rows the index is invalid, the source column
        // is used and the sum stays 0.
        const int proxyColumn = m_proxy->mapFromSource(m_proxy->sourceModel()->index(0, sourceColumn)).column();
        double sum = 0;
        for (int row = 0; row < m_proxy->rowCount(); ++row)
            sum += m_proxy->index(row, proxyColumn < 0 ? sourceColumn : proxyColumn).data(Qt::EditRole).toDouble();
        texts.insert(sourceColumn, QString::number(sum, 'f', it.value()));
    }
    texts.remove(-1);
    m_footer->setTexts(texts);
    // Visible whenever anything is registered, even with no rows.
    m_footer->setVisible(!m_sumDecimals.isEmpty() || !m_footerTexts.isEmpty());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        fitToFooter(it.key());
}

// Only ever widens, never narrows, so a width chosen by the user survives unless the footer text
// needs more.
void DataGrid::fitToFooter(int column)
{
    // A hidden column is fitted when it is shown again.
    if (column < 0 || column >= m_view->horizontalHeader()->count() || m_view->isColumnHidden(column))
        return;
    const int needed = m_footer->widthToShow(column);
    if (m_view->columnWidth(column) < needed)
        m_view->setColumnWidth(column, needed);
}

void DataGrid::setRowBackground(RowBrush provider) { m_proxy->setRowBackground(std::move(provider)); }
void DataGrid::setRowForeground(RowBrush provider) { m_proxy->setRowForeground(std::move(provider)); }

void DataGrid::setPickList(const QString &field, const QStringList &items)
{
    const int c = column(field);
    if (c < 0)
        return;
    QAbstractItemDelegate *old = m_view->itemDelegateForColumn(c);
    // An empty list removes the pick list. The old delegate is deleted only when this grid owns
    // it, and deleteLater waits until current events are done.
    m_view->setItemDelegateForColumn(c, items.isEmpty() ? nullptr : new PickListDelegate(items, this));
    if (old && old->parent() == this)
        old->deleteLater();
}

QStringList DataGrid::pickList(const QString &field) const
{
    const int c = column(field);
    const auto *delegate = c >= 0 ? qobject_cast<PickListDelegate *>(m_view->itemDelegateForColumn(c)) : nullptr;
    return delegate ? delegate->items() : QStringList();
}

void DataGrid::setEnterMovesToNextCell(bool enabled) { m_view->setEnterMovesToNextCell(enabled); }

GridLayout DataGrid::columnLayout() const
{
    GridLayout result;
    const QHeaderView *header = m_view->horizontalHeader();
    // Walks the columns in visual order. A hidden column reports the width it had before it was
    // hidden, and a width of 0 becomes the header's default size.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const bool hidden = header->isSectionHidden(logical);
        const int width = hidden ? m_hiddenWidths.value(fieldName(logical)) : header->sectionSize(logical);
        result.columns.append({fieldName(logical), width > 0 ? width : header->defaultSectionSize(), !hidden});
    }
    const int sorted = header->sortIndicatorSection();
    // The sort is recorded only when the proxy is really sorted by the indicated column, so an
    // indicator left over after sort(-1) is not saved.
    if (header->isSortIndicatorShown() && sorted >= 0 && sorted < header->count() && m_proxy->sortColumn() == sorted) {
        result.sortField = fieldName(sorted);
        result.sortDescending = header->sortIndicatorOrder() == Qt::DescendingOrder;
    }
    return result;
}

void DataGrid::applyColumnLayout(const GridLayout &layout)
{
    QHeaderView *header = m_view->horizontalHeader();
    int place = 0;
    // Each saved field moves to the next visual place; fields missing from the grid are skipped,
    // and grid columns not in the layout end up after the saved ones. Each column is shown while
    // its width is set, then hidden again if it was saved hidden, with that width kept for the
    // next save.
    for (const GridLayout::Column &saved : layout.columns) {
        const int logical = column(saved.field);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), place++);
        m_view->setColumnHidden(logical, false);
        if (saved.width > 0)
            header->resizeSection(logical, saved.width);
        if (!saved.visible)
            m_hiddenWidths.insert(saved.field, saved.width);
        m_view->setColumnHidden(logical, !saved.visible);
    }
    // An empty or unknown sort field clears the sort and restores the model's order.
    const int sortColumn = column(layout.sortField);
    if (sortColumn >= 0) {
        const Qt::SortOrder order = layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
        header->setSortIndicator(sortColumn, order);
        m_proxy->sort(sortColumn, order);
    } else {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
    }
    for (const int c : m_footer->columns())
        fitToFooter(c);
    m_footer->update();
}

void DataGrid::keepLayoutAcrossReset()
{
    const QStringList before = m_fields;
    readFieldNames();
    // A new query with the same columns keeps what the user arranged.
    if (m_fields == before && !m_layoutBeforeReset.columns.isEmpty())
        applyColumnLayout(m_layoutBeforeReset);
}

bool DataGrid::restoreLayout(const QString &iniPath, const QString &section)
{
    const std::optional<GridLayout> saved = GridLayoutFile::load(iniPath, section);
    // Without a saved section the grid is left as it is.
    if (!saved)
        return false;
    applyColumnLayout(*saved);
    return true;
}

bool DataGrid::saveLayout(const QString &iniPath, const QString &section) const
{
    return GridLayoutFile::save(iniPath, section, columnLayout());
}
