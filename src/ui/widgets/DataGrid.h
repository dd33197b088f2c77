#pragma once

#include "core/common/GridLayoutFile.h"

#include <QBrush>
#include <QHash>
#include <QWidget>
#include <functional>

class DataGridFooter;
class DataGridProxy;
class DataGridView;
class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;

// The grid every list screen uses: source model -> sort/filter proxy -> table view, with
//  - title-click sorting with the sort marker (on by default);
//  - a footer row of sums and texts under the columns, following their widths, order and scroll;
//  - row colours from a provider (e.g. by status);
//  - Enter moving to the next visible cell (then to the first cell of the next row);
//  - pick lists (editable drop-downs) per column;
//  - the column layout (order, width, visibility, sort marker) saved to and restored from a
//    section of qvjxc.ini, keyed by field name.
// Columns are named by field: the source's header FieldNameRole when it gives one, else the
// field name of a QSqlQueryModel record, else the header text the model had when it was set.
// Titles, visibility and widths set here survive a reset of the model (a new query).
//
//   auto *grid = new DataGrid(this);
//   grid->setObjectName("shdgrid");
//   grid->setSourceModel(model);
//   grid->setColumnTitle("送货车牌", "车牌");
//   grid->setFooterSum("金额");
//   grid->restoreLayout(context->filePath(GridLayoutFile::fileName()), "shd");
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    // A source model may answer this role on its horizontal header with the column's field name.
    static constexpr int FieldNameRole = Qt::UserRole + 500;
    using RowBrush = std::function<QBrush(int sourceRow)>; // a brush with Qt::NoBrush keeps the default

    explicit DataGrid(QWidget *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    QAbstractItemModel *sourceModel() const;
    QSortFilterProxyModel *proxy() const;
    QTableView *view() const;

    // Columns, by field name; column() is -1 for an unknown field. Column numbers are the source's.
    QStringList fieldNames() const;
    int column(const QString &field) const;
    QString fieldName(int column) const;
    void setColumnTitle(const QString &field, const QString &title);
    QString columnTitle(const QString &field) const;
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(const QString &field) const;
    // Shows exactly these fields, first and in this order; every other column is hidden.
    void showOnlyColumns(const QStringList &fields);
    void setColumnWidth(const QString &field, int width);
    void setColumnAlignment(const QString &field, Qt::Alignment alignment);
    // Money columns show fixed decimals (12.50, not 12.5); the model keeps the value.
    void setColumnDecimals(const QString &field, int decimals);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Whether a cell's editor is open (the clerk is typing into it).
    bool isEditing() const;

    // Current row, as a row of the source model (-1: none).
    int currentSourceRow() const;
    void setCurrentSourceRow(int sourceRow, const QString &field = {});

    void setSortingEnabled(bool enabled);

    // Footer: a sum of the shown rows with fixed decimals, or a fixed text (also for values the
    // screen computed itself, e.g. from an aggregate query). The footer shows once one is set.
    // A column is never narrower than its footer text when the text, the width or the layout is
    // set; one the clerk drags narrower shows the text elided, never cut.
    void setFooterSum(const QString &field, int decimals = 2);
    void setFooterText(const QString &field, const QString &text);
    void clearFooter();
    QString footerText(const QString &field) const;

    void setRowBackground(RowBrush provider);
    void setRowForeground(RowBrush provider);

    // An editable drop-down for the column's cells; an empty list removes it.
    void setPickList(const QString &field, const QStringList &items);
    QStringList pickList(const QString &field) const;

    void setEnterMovesToNextCell(bool enabled);

    // The layout as shown now, and applying one (unknown fields are skipped; columns the
    // layout does not name keep their place after the named ones).
    GridLayout columnLayout() const;
    void applyColumnLayout(const GridLayout &layout);
    // From/to the section of an ini file; a missing or damaged file or section changes nothing.
    bool restoreLayout(const QString &iniPath, const QString &section);
    bool saveLayout(const QString &iniPath, const QString &section) const;

signals:
    void currentSourceRowChanged(int sourceRow);
    // A left double-click anywhere among the rows: on a row or on the empty part of the grid (an
    // empty grid too), unlike the view's doubleClicked, which needs a row under the mouse.
    void viewportDoubleClicked();

private:
    void readFieldNames();
    void recalculateFooter();
    void fitToFooter(int column);
    void keepLayoutAcrossReset();

    DataGridProxy *m_proxy;
    DataGridView *m_view;
    DataGridFooter *m_footer;
    QStringList m_fields;
    GridLayout m_layoutBeforeReset;
    QHash<QString, int> m_sumDecimals;
    QHash<QString, QString> m_footerTexts;
    QHash<QString, int> m_hiddenWidths;
    QMetaObject::Connection m_currentRowConnection;
};
