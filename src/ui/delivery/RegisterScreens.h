#pragma once

class AppContext;
class MainWindow;

// Puts the register page "送货单记录" into the main window, tied to the entry page and the customer tree.
namespace RegisterScreens {

void install(MainWindow *window, AppContext *context);

} // namespace RegisterScreens
