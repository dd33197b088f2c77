#pragma once

class AppContext;
class MainWindow;

// Puts the statement group's own screens into the main window: the customer statement, profit and
// stock alarm (the summary tables register themselves beside them).
namespace AccountScreens {

void install(MainWindow *window, AppContext *context);

} // namespace AccountScreens
