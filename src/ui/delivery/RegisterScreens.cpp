#include "ui/delivery/RegisterScreens.h"

#include "core/app/AppContext.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/RegisterPage.h"
#include "ui/masterdata/CustomerTreePanel.h"

namespace RegisterScreens {

void install(MainWindow *window, AppContext *context)
{
    auto *page = new RegisterPage(context);
    window->setRegisterPage(page);
    window->registerGrid(page->notesGrid(), QStringLiteral("shd"), MainWindow::GridRole::RegisterGrid);
    window->registerGrid(page->linesGrid(), QStringLiteral("cp"), MainWindow::GridRole::RegisterLineGrid);
    QObject::connect(context, &AppContext::databaseReplaced, page, &RegisterPage::reload);

    // "复制送货单" fills the working lines of the customer shown on the entry page, which then comes to the front.
    if (auto *entry = window->findChild<EntryPage *>()) {
        page->setEntryCustomerSource([entry] { return entry->customerName(); });
        QObject::connect(page, &RegisterPage::workingLinesCopied, window, [window, entry] {
            entry->setCustomer(entry->customerPsid());
            window->pages()->setCurrentIndex(0);
        });
    }
    if (auto *panel = window->findChild<CustomerTreePanel *>()) {
        QObject::connect(panel, &CustomerTreePanel::customerSearched, page,
                         [page](const QVariant &, const QString &name) { page->showCustomer(QLatin1Char('%') + name + QLatin1Char('%'), true); });
    }
}

} // namespace RegisterScreens
