#pragma once

#include <QtGlobal>

// Bounds on what one import may read, so a hostile or broken file cannot exhaust the machine.
struct SheetLimits
{
    qint64 maxFileBytes = 100LL * 1024 * 1024;
    qint64 maxPartBytes = 256LL * 1024 * 1024; // one unpacked part of an .xlsx
    int maxRows = 1000000;
    int maxColumns = 1024;
    int maxCellChars = 32767; // the most a spreadsheet program itself keeps in a cell
    int timeoutMs = 120000;
};
