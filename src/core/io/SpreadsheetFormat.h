#pragma once

#include <QByteArray>

// Which reader a file needs, told by its first bytes and never by its name.
enum class SpreadsheetFormat { Xls, Xlsx, Csv };

SpreadsheetFormat detectSpreadsheetFormat(const QByteArray &firstBytes);
