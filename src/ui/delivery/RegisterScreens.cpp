#include "ui/delivery/RegisterScreens.h"

#include "core/app/AppContext.h"
#include "ui/app/MainWindow.h"
#include "ui/delivery/RegisterPage.h"

namespace RegisterScreens {

void install(MainWindow *window, AppContext *context)
{
    auto *page = new RegisterPage(context);
    window->setRegisterPage(page);
    window->registerGrid(page->notesGrid(), QStringLiteral("shd"), MainWindow::GridRole::RegisterGrid);
    window->registerGrid(page->linesGrid(), QStringLiteral("cp"), MainWindow::GridRole::RegisterLineGrid);
    QObject::connect(context, &AppContext::databaseReplaced, page, &RegisterPage::reload);

    // "复制送货单" fills the working lines of the customer shown on the entry page (the page learns
    // of it through linesChanged), which then comes to the front.
    page->setEntryCustomerSource([context] { return context->currentCustomerName(); });
    QObject::connect(page, &RegisterPage::workingLinesCopied, window,
                     [window] { window->bringToFront(MainWindow::FixedPage::Entry); });
    // A customer found by the tree's search lists the notes of every customer whose name holds it.
    QObject::connect(context, &AppContext::customerSearched, page,
                     [page](const QVariant &, const QString &name) { page->showCustomer(QLatin1Char('%') + name + QLatin1Char('%'), true); });
}

} // namespace RegisterScreens
