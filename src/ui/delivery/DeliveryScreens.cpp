#include "ui/delivery/DeliveryScreens.h"

#include "core/app/AppContext.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/delivery/EntryPage.h"
#include "ui/masterdata/CustomerTreePanel.h"

#include <QToolBox>
#include <QTreeWidget>

namespace DeliveryScreens {

void install(MainWindow *window, AppContext *context)
{
    auto *page = new EntryPage(context);
    window->setEntryPage(page);
    window->registerGrid(page->grid(), QStringLiteral("hgrid"), MainWindow::GridRole::LineGrid);

    // The customer group shows the search and the new-customer button above the tree trv.
    QTreeWidget *tree = window->customerTree();
    auto *groupBar = window->findChild<QToolBox *>(QStringLiteral("groupBar"));
    CustomerTreePanel *panel = nullptr;
    if (groupBar && groupBar->indexOf(tree) >= 0) {
        const int index = groupBar->indexOf(tree);
        const QIcon icon = groupBar->itemIcon(index);
        const QString text = groupBar->itemText(index);
        const bool current = groupBar->currentIndex() == index;
        groupBar->blockSignals(true);
        groupBar->removeItem(index);
        panel = new CustomerTreePanel(context, tree);
        groupBar->insertItem(index, panel, icon, text);
        if (current)
            groupBar->setCurrentIndex(index);
        groupBar->blockSignals(false);
    } else {
        panel = new CustomerTreePanel(context, tree);
    }

    QObject::connect(window, &MainWindow::startingUp, panel, [panel, page] {
        page->refreshNumber();
        panel->rebuild();
    });
    QObject::connect(window, &MainWindow::dateRefreshed, page, &EntryPage::setDate);
    QObject::connect(context, &AppContext::databaseReplaced, panel, [panel, page] {
        const QVariant customer = panel->selectedPsid();
        page->refreshNumber();
        panel->rebuild();
        panel->selectCustomer(customer); // kept when the restored data still has it
        page->setCustomer(panel->selectedPsid());
    });
    QObject::connect(panel, &CustomerTreePanel::customerSelected, page, &EntryPage::setCustomer);
    QObject::connect(panel, &CustomerTreePanel::customerSearched, page, [page](const QVariant &psid) { page->setCustomer(psid); });
    QObject::connect(panel, &CustomerTreePanel::customerClicked, window, [window, page, context](const QVariant &psid) {
        page->setCustomer(psid);
        page->showCustomerBalance();
        emit context->customerSelected(psid);
        // The register page may stay in front; any other page gives way to the entry page.
        if (window->pages()->currentIndex() != 1)
            window->pages()->setCurrentIndex(0);
    });
    QObject::connect(page, &EntryPage::customerRenamed, panel, &CustomerTreePanel::renameNode);
}

} // namespace DeliveryScreens
