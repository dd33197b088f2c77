#pragma once

class AppContext;
class MainWindow;

// Puts the product screen into the main window: the page "产品资料" and the window "商品资料".
namespace ProductScreens {

void install(MainWindow *window, AppContext *context);

} // namespace ProductScreens
