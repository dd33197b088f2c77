#pragma once

// An import of sheet rows that runs in slices, so a screen can show progress between them.
class SheetImport
{
public:
    virtual ~SheetImport() = default;

    virtual int total() const = 0;
    virtual int done() const = 0;
    bool atEnd() const { return done() >= total(); }
    // Imports up to maxRows more rows; throws CoreError on a row it cannot take (rows before stay).
    virtual void importNext(int maxRows) = 0;
};
