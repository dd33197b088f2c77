#include "ui/delivery/DeliveryScreens.h"

#include "core/app/AppContext.h"
#include "ui/app/MainWindow.h"
#include "ui/delivery/EntryPage.h"
#include "ui/masterdata/CustomerTreePanel.h"

namespace DeliveryScreens {

EntryPage *install(MainWindow *window, AppContext *context)
{
    auto *page = new EntryPage(context);
    window->setEntryPage(page);
    window->registerGrid(page->grid(), QStringLiteral("h"), MainWindow::GridRole::LineGrid);

    // The customer group shows the search and the new-customer button above the tree trv.
    auto *panel = new CustomerTreePanel(context, window->customerTree());
    window->setCustomerPanel(panel);

    // The tree's click and search are news for every screen: they go out through the context.
    QObject::connect(panel, &CustomerTreePanel::customerClicked, context,
                     [context](const QVariant &psid) { emit context->customerSelected(psid); });
    QObject::connect(panel, &CustomerTreePanel::customerSearched, context,
                     [context](const QVariant &psid, const QString &name) { emit context->customerSearched(psid, name); });

    // The entry page works on the tree's customer; the context keeps which one for the other screens.
    auto showCustomer = [page, context](const QVariant &psid) {
        page->setCustomer(psid);
        context->setCurrentCustomer(psid, page->customerName());
    };
    QObject::connect(panel, &CustomerTreePanel::customerSelected, page, showCustomer);
    QObject::connect(context, &AppContext::customerSearched, page, [showCustomer](const QVariant &psid) { showCustomer(psid); });
    QObject::connect(context, &AppContext::customerSelected, page, [window, page, showCustomer](const QVariant &psid) {
        showCustomer(psid);
        page->showCustomerBalance();
        // The register page may stay in front; any other page gives way to the entry page.
        if (!window->isInFront(MainWindow::FixedPage::Register))
            window->bringToFront(MainWindow::FixedPage::Entry);
    });
    // Working lines changed elsewhere (a copied note): the page shows them afresh.
    QObject::connect(context, &AppContext::linesChanged, page, [page, showCustomer] { showCustomer(page->customerPsid()); });
    // Options of the settings row read by the page: the note number and whether it is typed by hand.
    QObject::connect(context, &AppContext::settingsChanged, page, &EntryPage::refreshNumber);
    QObject::connect(page, &EntryPage::customerRenamed, panel, [panel, context](const QVariant &psid, const QString &name) {
        panel->renameNode(psid, name);
        context->setCurrentCustomer(psid, name);
    });

    QObject::connect(window, &MainWindow::startingUp, panel, [panel, page] {
        page->refreshNumber();
        panel->rebuild();
    });
    QObject::connect(window, &MainWindow::dateRefreshed, page, &EntryPage::setDate);
    QObject::connect(context, &AppContext::databaseReplaced, panel, [panel, page, showCustomer] {
        const QVariant customer = panel->selectedPsid();
        page->refreshNumber();
        panel->rebuild();
        panel->selectCustomer(customer); // kept when the restored data still has it
        showCustomer(panel->selectedPsid());
    });
    return page;
}

} // namespace DeliveryScreens
