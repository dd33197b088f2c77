#pragma once

#include "core/io/SheetCell.h"

// Number formats as Excel stores them (.xls and .xlsx alike): which ones show a date, and the
// date a serial day number stands for.
namespace NumberFormats {

// Whether a number format code shows a date or time ("yyyy-mm-dd", "h:mm", "[$-804]yyyy年m月d日").
bool isDateFormatCode(const QString &code);
bool isBuiltInDateFormat(int formatId);
// A date (or date and time) for a serial day number shown with a date format; outside the years
// 1900..9999 the plain number.
SheetCell serialToDate(double serial, bool date1904);

} // namespace NumberFormats
