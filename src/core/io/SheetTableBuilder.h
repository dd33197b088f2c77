#pragma once

#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

// Collects the non-empty cells a reader finds, enforcing the limits, and trims the used range.
class SheetTableBuilder
{
public:
    explicit SheetTableBuilder(const SheetLimits &limits) : m_limits(limits) {}

    void set(qint64 row, qint64 column, const SheetCell &cell);
    // keepOrigin leaves the table anchored at A1 instead of trimming it to the used range.
    SheetTable finish(const QString &sheetName, bool keepOrigin = false);

private:
    SheetLimits m_limits;
    QList<SheetRow> m_rows;
};
