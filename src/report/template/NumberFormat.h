#pragma once

#include <QString>

// Display formats of numbers in text items, in the style "%2.2n":
// 'n' = thousands separators and the given decimals, 'f' = the given decimals only.
namespace NumberFormat {

bool isValid(const QString &format);

// The number as the format shows it; an empty or unknown format gives the plain number.
QString apply(double value, const QString &format);

// The plain text of a number: no trailing zeros, at most eight decimals.
QString plain(double value);

// "%2.<decimals>n" for 0 … 8 decimals, as the settings' 小数位数 chooses.
QString forDecimals(int decimals);

} // namespace NumberFormat
