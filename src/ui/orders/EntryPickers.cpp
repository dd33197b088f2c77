/*
 * Routes the entry page's picker requests to three dialogs it creates once and keeps: a product
 * picker, a sales-order picker and a goods-receipt picker. On each request, open builds the
 * working-lines owner from the page's customer and the desk, and hands it, with the page's price
 * level, to the dialog that matches the kind. Each dialog's copied signal makes the page reload
 * its lines.
 */
#include "ui/orders/EntryPickers.h"

#include "core/app/AppContext.h"
#include "ui/delivery/EntryPage.h"
#include "ui/orders/OrderPickerDialog.h"
#include "ui/orders/ProductPickerDialog.h"

// Parented to the page, so the page owns this object and its dialogs' connections.
EntryPickers::EntryPickers(AppContext *context, EntryPage *page)
    : QObject(page), m_context(context), m_page(page)
{
    m_products = new ProductPickerDialog(context, page);
    m_orders = new OrderPickerDialog(context, page);
    m_receipts = new OrderPickerDialog(context, page, DocumentPickerSetup::goodsReceipts());
    connect(m_page, &EntryPage::pickerRequested, this, &EntryPickers::open);
    connect(m_products, &ProductPickerDialog::copied, m_page, &EntryPage::reloadLines);
    connect(m_orders, &OrderPickerDialog::copied, m_page, &EntryPage::reloadLines);
    connect(m_receipts, &OrderPickerDialog::copied, m_page, &EntryPage::reloadLines);
}

void EntryPickers::open(const QString &kind)
{
    const WorkingLines::Owner owner(m_page->customerName(), m_page->customerPsid(), m_context->desk());
    // Without a customer name no picker opens, whatever the kind.
    if (owner.name.isEmpty())
        return;
    if (kind == QStringLiteral("order") || kind == QStringLiteral("receipt")) {
        OrderPickerDialog *picker = kind == QStringLiteral("order") ? m_orders : m_receipts;
        picker->open(owner, m_page->priceLevel());
        picker->exec();
        return;
    }
    // Kinds other than these four are ignored.
    if (kind != QStringLiteral("shd") && kind != QStringLiteral("product"))
        return;
    ProductPicker::Target target;
    target.mode = ProductPicker::Mode::Entry;
    target.owner = owner;
    // Only the double-click fills the grid's current line; the menu pick passes an empty id.
    target.currentLine = kind == QStringLiteral("shd") ? m_page->currentLineId() : QVariant();
    m_products->open(target, m_page->priceLevel());
    // The menu pick blocks until the picker closes; the double-click shows it non-modally beside
    // the page.
    if (kind == QStringLiteral("product"))
        m_products->exec();
    else
        m_products->show();
}
