#pragma once

#include "core/delivery/WorkingLines.h"

#include <QDialog>

class AppContext;
class DataGrid;
class PickerModel;
class QLineEdit;

// "选择销售订单产品" (xzspform): the customer's orders with something left to deliver, the lines of the
// current one, ticked by the clerk and copied into the customer's working lines on "确定". The ticks
// live in this dialog only.
class OrderPickerDialog : public QDialog
{
    Q_OBJECT

public:
    OrderPickerDialog(AppContext *context, QWidget *parent = nullptr);

    // Lists the owner's open orders afresh (ticks of an earlier use go).
    void open(const WorkingLines::Owner &owner, const QString &levelName);

    DataGrid *orderGrid() const { return m_orderGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    PickerModel *lines() const { return m_lines; }
    QString currentOrder() const;
    void setCurrentOrder(int sourceRow);

    // A title click of the line grid: "全选" ticks the current order's lines, "反选" clears every tick.
    void toggleAll();
    bool confirm();

signals:
    void copied();

private:
    void searchOrders(const QString &text);
    void showLines();

    AppContext *m_context;
    WorkingLines::Owner m_owner{QString()};
    QString m_level;
    PickerModel *m_orders;
    PickerModel *m_lines;
    DataGrid *m_orderGrid;
    DataGrid *m_lineGrid; // ddgrid
    QLineEdit *m_search;  // ledit
    bool m_allTicked = false;
};
