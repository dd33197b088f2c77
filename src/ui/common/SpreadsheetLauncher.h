#pragma once

#include <QString>

// Opens a written spreadsheet file with the desktop's spreadsheet program, or with WPS
// Spreadsheets (et / wps) when asked and installed. Returns false when nothing could open it.
namespace SpreadsheetLauncher {

bool open(const QString &path, bool preferWps);
// Tests and headless runs set QINGHE_NO_LAUNCH so exports do not start programs.
bool launchingDisabled();

} // namespace SpreadsheetLauncher
