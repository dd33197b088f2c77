/*
 * Registers two page factories with the main window, "custForm" and "gysForm"; each lambda keeps
 * the context and builds a PartyListPage of the matching kind, with the parent the window gives.
 */
#include "ui/masterdata/CustomerScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/masterdata/PartyListPage.h"

namespace CustomerScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerPage(QStringLiteral("custForm"), [context](QWidget *parent) {
        return new PartyListPage(context, PartyListPage::Kind::Customers, parent);
    });
    window->registerPage(QStringLiteral("gysForm"), [context](QWidget *parent) {
        return new PartyListPage(context, PartyListPage::Kind::Suppliers, parent);
    });
}

} // namespace CustomerScreens
