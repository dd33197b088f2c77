#pragma once

class AppContext;
class EntryPage;
class MainWindow;

// Puts the delivery-note entry page and the customer tree into the main window.
namespace DeliveryScreens {

// Returns the entry page, for the screens that add to it (its pickers).
EntryPage *install(MainWindow *window, AppContext *context);

} // namespace DeliveryScreens
