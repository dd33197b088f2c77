/*
 * Registers the sales-order and goods-receipt page factories with the main window under their
 * object names and, when there is an entry page, attaches its pickers.
 */
#include "ui/orders/OrderScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/orders/CginForm.h"
#include "ui/orders/EntryPickers.h"
#include "ui/orders/XsddForm.h"

namespace OrderScreens {

void install(MainWindow *window, AppContext *context, EntryPage *entryPage)
{
    window->registerPage(QStringLiteral("xsddForm"), [context](QWidget *parent) { return XsddForm::create(context, parent); });
    window->registerPage(QStringLiteral("cginForm"), [context](QWidget *parent) { return CginForm::create(context, parent); });
    if (entryPage)
        new EntryPickers(context, entryPage);
}

} // namespace OrderScreens
