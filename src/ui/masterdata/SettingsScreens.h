#pragma once

class AppContext;
class MainWindow;

// Puts the settings screen "系统设置" (xhdwform) into the main window as a page.
namespace SettingsScreens {

void install(MainWindow *window, AppContext *context);

} // namespace SettingsScreens
