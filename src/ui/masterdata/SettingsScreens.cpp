/*
 * Registers the settings page with the main window; each request builds a new XhdwForm on the
 * shared context.
 */
#include "ui/masterdata/SettingsScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/masterdata/XhdwForm.h"

namespace SettingsScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerPage(QStringLiteral("xhdwform"), [context](QWidget *parent) { return new XhdwForm(context, parent); });
}

} // namespace SettingsScreens
