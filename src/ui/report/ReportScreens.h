#pragma once

class AppContext;
class MainWindow;

// Registers the report-format window (design mode, "送货单设计") and the eight summary tables with the
// main window.
namespace ReportScreens {

void install(MainWindow *window, AppContext *context);

} // namespace ReportScreens
