#pragma once

class AppContext;
class EntryPage;
class MainWindow;

// Puts the sales orders into the main window: the page "销售订单" (xsddForm), and the pickers the
// entry page opens from its line grid (product picker, order picker).
namespace OrderScreens {

void install(MainWindow *window, AppContext *context, EntryPage *entryPage);

} // namespace OrderScreens
