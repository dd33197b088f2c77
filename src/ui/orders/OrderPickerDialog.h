#pragma once

#include "core/delivery/WorkingLines.h"
#include "core/orders/OrderPicker.h"

#include <QHash>

#include <QDialog>

class AppContext;
class DataGrid;
class PickerModel;
class QLineEdit;

// How the sales-order picker and the receipt picker differ: source, names and captions.
struct DocumentPickerSetup
{
    const OrderPicker::Source *source = nullptr;
    QString objectName;      // xzspform
    QString caption;         // 选择销售订单产品
    QString headerGridName;  // xdmgrid
    QString lineGridName;    // ddgrid
    QString layoutSection;   // xzsp
    QStringList headerColumns;
    QHash<QString, QString> headerTitles;
    QStringList lineColumns;
    QHash<QString, QString> lineTitles;

    static DocumentPickerSetup salesOrders();
    static DocumentPickerSetup goodsReceipts();
};

// "选择销售订单产品" (xzspform): the customer's orders with something left to deliver, the lines of the
// current one, ticked by the clerk and copied into the customer's working lines on "确定"; and the
// same for goods receipts of any supplier, "选择入库单产品" (xzrkform). The ticks live in this dialog only.
class OrderPickerDialog : public QDialog
{
    Q_OBJECT

public:
    OrderPickerDialog(AppContext *context, QWidget *parent = nullptr,
                      DocumentPickerSetup setup = DocumentPickerSetup::salesOrders());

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
    DocumentPickerSetup m_setup;
    WorkingLines::Owner m_owner{QString(), QVariant(), QString()};
    QString m_level;
    PickerModel *m_orders;
    PickerModel *m_lines;
    DataGrid *m_orderGrid;
    DataGrid *m_lineGrid; // ddgrid
    QLineEdit *m_search;  // ledit
    bool m_allTicked = false;
};
