#pragma once

class AppContext;
class MainWindow;

// Puts backup and restore into the main window: the windows "数据备份", "数据恢复" and
// "数据备份及恢复", the automatic backup when the window closes, and the warning at the next start
// when that backup failed.
namespace MaintenanceScreens {

void install(MainWindow *window, AppContext *context);

} // namespace MaintenanceScreens
