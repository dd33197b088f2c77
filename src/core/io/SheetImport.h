#pragma once

#include "core/common/CoreError.h"
#include "core/io/SheetTable.h"

#include <functional>

// An import of sheet rows that runs in slices, so a screen can show progress between them.
class SheetImport
{
public:
    virtual ~SheetImport() = default;

    // The message every import failure shows (caption "错误提示").
    static QString failureMessage();

    virtual int total() const = 0;
    virtual int done() const = 0;
    bool atEnd() const { return done() >= total(); }
    // Imports up to maxRows more rows; throws CoreError on a row it cannot take (rows before stay).
    virtual void importNext(int maxRows) = 0;
    // The whole sheet at once; progress(done, total) after each slice.
    void importAll(const std::function<void(int, int)> &progress = {});
};

// An import refused as a whole before anything is written, with a message the user needs to mend
// the file; screens show it below their usual failure text.
class ImportRefused : public CoreError
{
public:
    using CoreError::CoreError;
};

// Throws ImportRefused naming every cell of these columns that holds no readable value (an error
// result such as #DIV/0!, or a formula stored without its result). An import calls it before it
// writes anything, so such a cell is never stored as empty.
void refuseUnreadableCells(const SheetTable &table, const QList<int> &columns);
