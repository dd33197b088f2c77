#pragma once

#include "core/orders/ProductPicker.h"

#include <QDialog>

class AppContext;
class DataGrid;
class PickerModel;
class QLabel;
class QLineEdit;

// "选择产品" (xzcpForm): the products at a price level, ticked by the clerk and copied into the target's
// lines on "确定"; a double-click takes one product into the target's current line. The ticks live in
// this dialog only. The opener sets the mode and target each time it opens it.
class ProductPickerDialog : public QDialog
{
    Q_OBJECT

public:
    ProductPickerDialog(AppContext *context, QWidget *parent = nullptr);

    // Sets the mode, the target and the level, and shows the rows afresh (ticks of an earlier use go).
    // An empty level is told ("客户价格不能为空") and leaves the list empty.
    void open(const ProductPicker::Target &target, const QString &levelName);

    DataGrid *grid() const { return m_grid; }
    PickerModel *rows() const { return m_rows; }
    ProductPicker::Mode mode() const { return m_target.mode; }

    // "全选"/"反选" on the tick column's title.
    void toggleAll();
    // "确定": copies the ticked rows; true when the dialog closed.
    bool confirm();
    // Double-click on a row.
    void chooseRow(int sourceRow);

signals:
    // The target's lines changed in the database (Entry, SalesOrder, GoodsReceipt modes).
    void copied();
    // Double-click in a document or amendment mode: the line values for the target's current line.
    void lineChosen(const QVariantMap &values);
    // "确定" in the Amendment mode: the lines the amendment appends and saves with the note.
    void linesPicked(const QList<QVariantMap> &values);

private:
    void search(const QString &text);
    QList<ProductPicker::Pick> ticked() const;
    void saveLayout();
    void applyLevelCaption();

    AppContext *m_context;
    ProductPicker::Target m_target;
    QString m_level;
    PickerModel *m_rows;
    DataGrid *m_grid;
    QLineEdit *m_search;  // cploc
    QLabel *m_status;
};
