#pragma once

class AppContext;
class MainWindow;

// Puts the customer list "客户资料" (custForm) and the supplier list "供应商资料" (gysForm) into the
// main window as pages; the navigation checks the right 管理 before either opens.
namespace CustomerScreens {

void install(MainWindow *window, AppContext *context);

} // namespace CustomerScreens
