/*
 * Classifies Excel number formats as date or not and turns serial day numbers into date cells. The
 * .xls and .xlsx readers call these while building their per-style date tables, and again for each
 * number whose style shows a date.
 */
#include "core/io/parse/NumberFormats.h"

#include <cmath>

bool NumberFormats::isBuiltInDateFormat(int formatId)
{
    return (formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36)
        || (formatId >= 45 && formatId <= 47) || (formatId >= 50 && formatId <= 58);
}

bool NumberFormats::isDateFormatCode(const QString &code)
{
    // Only the first section (positive numbers) decides; quoted text, escapes and [colours] do not count.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // Example: "[Red]0.00;-0.00" skips the colour, finds no date letter and stops at the semicolon
    // with false; "0 \"m\"" is false because its m is quoted.
    bool inQuotes = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (inQuotes) {
            inQuotes = ch != u'"';
            continue;
        }
        if (ch == u'"') {
            inQuotes = true;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            // The character after an escape, a padding underscore or a repeat star is literal, so
            // it is skipped.
            ++i;
        } else if (ch == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m")
                || inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
                return true;
            // A bracket that is not elapsed time, such as a locale tag, is passed over whole.
            i = end;
        } else if (ch == u';') {
            return false;
        } else {
            const char c = ch.toLower().toLatin1();
            if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's')
                return true;
        }
    }
    return false;
}

SheetCell NumberFormats::serialToDate(double serial, bool date1904)
{
    // Serials outside year 1900..9999 are plain numbers, not dates.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return SheetCell::number(serial);
    const double days = std::floor(serial);
    // Example: serial 61 gives 1900-03-01 from this base; below 61 the base is one day later, so
    // serial 1 gives 1900-01-01.
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && days < 61)
        base = QDate(1899, 12, 31);
    const QDate date = base.addDays(qint64(days));
    // The fraction is rounded to whole seconds: 0.5 gives 43200 s, noon. A fraction within half a
    // second of 1 rolls into the next day.
    const qint64 msecs = qint64(std::llround((serial - days) * 86400.0)) * 1000;
    if (msecs == 0)
        return SheetCell::date(date);
    return SheetCell::dateTime(QDateTime(date, QTime(0, 0)).addMSecs(msecs));
}
