#include "ui/masterdata/ProductScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/masterdata/SpForm.h"

namespace ProductScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerPage(QStringLiteral("SpForm"), [context](QWidget *parent) { return new SpForm(context, parent); });
    // The page and the window are separate instances; the window's lives until the program ends.
    window->registerDialog(QStringLiteral("xzcpForm"),
                           [context, window](QWidget *) { return SpForm::createModalWindow(context, window); });
}

} // namespace ProductScreens
