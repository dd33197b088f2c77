#pragma once

#include "core/common/CoreError.h"

// Why a spreadsheet could not be read; the screens show their own import message for all of them.
class SheetError : public CoreError
{
public:
    enum class Kind { Unreadable, SheetMissing, TooLarge, Crashed, TimedOut, HelperMissing };

    SheetError(Kind kind, const QString &detail) : CoreError(detail), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
