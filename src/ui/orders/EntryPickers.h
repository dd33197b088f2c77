#pragma once

#include <QObject>
#include <QString>

class AppContext;
class EntryPage;
class OrderPickerDialog;
class ProductPickerDialog;

// The pickers of the entry page's line grid: a double-click opens the product picker beside the page,
// "选择产品" opens it modally, "选择销售订单" and "选择入库单" open the order and receipt pickers. Whatever they copy shows at once.
class EntryPickers : public QObject
{
    Q_OBJECT

public:
    EntryPickers(AppContext *context, EntryPage *page);

    ProductPickerDialog *productPicker() const { return m_products; }
    OrderPickerDialog *orderPicker() const { return m_orders; }
    OrderPickerDialog *receiptPicker() const { return m_receipts; }

    // kind: "shd" (double-click), "product" (menu), "order" and "receipt" (menu).
    void open(const QString &kind);

private:
    AppContext *m_context;
    EntryPage *m_page;
    ProductPickerDialog *m_products;
    OrderPickerDialog *m_orders;
    OrderPickerDialog *m_receipts;
};
