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
    // Options of the settings row read by the page (the customer details, the note number and whether
    // it is typed by hand) and the look-up lists follow every save.
    QObject::connect(context, &AppContext::settingsChanged, page, &EntryPage::applySettings);
    QObject::connect(context, &AppContext::lookupListsChanged, page, &EntryPage::refreshLookups);
    QObject::connect(page, &EntryPage::customerRenamed, panel, [panel, context](const QVariant &psid, const QString &name) {
        panel->renameNode(psid, name);
        context->setCurrentCustomer(psid, name);
    });

    // A pick in the chooser beside the customer name is a click on that customer in the tree.
    QObject::connect(page, &EntryPage::customerChosen, panel, [panel, context](const QVariant &psid) {
        panel->selectCustomer(psid);
        emit context->customerSelected(psid);
    });
    // Customers changed on the customer list: the tree is built afresh, keeping the chosen customer.
    QObject::connect(context, &AppContext::customersChanged, panel, [panel, showCustomer] {
        const QVariant customer = panel->selectedPsid();
        panel->rebuild();
        panel->selectCustomer(customer);
        showCustomer(panel->selectedPsid());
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
