/*
 * Registers three pages with the main window under string keys. Each factory captures the shared
 * context and builds a new page under the parent it is given each time it is called.
 */
#include "ui/accounts/AccountScreens.h"

#include "ui/accounts/KcbjForm.h"
#include "ui/accounts/LrForm.h"
#include "ui/accounts/TjForm.h"
#include "ui/app/MainWindow.h"

namespace AccountScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerPage(QStringLiteral("tj_Form"), [context](QWidget *parent) { return new TjForm(context, parent); });
    window->registerPage(QStringLiteral("lrform"), [context](QWidget *parent) { return new LrForm(context, parent); });
    window->registerPage(QStringLiteral("kcbjForm"), [context](QWidget *parent) { return new KcbjForm(context, parent); });
}

} // namespace AccountScreens
