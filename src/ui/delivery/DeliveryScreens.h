#pragma once

class AppContext;
class MainWindow;

// Puts the delivery-note entry page and the customer tree into the main window.
namespace DeliveryScreens {

void install(MainWindow *window, AppContext *context);

} // namespace DeliveryScreens
