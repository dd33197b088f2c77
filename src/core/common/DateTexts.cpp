/*
 * Formats dates as note text: noteDate zero-pads year, month and day, and weekdayName gives an
 * empty text for an invalid date, whose dayOfWeek is 0.
 */
#include "core/common/DateTexts.h"

namespace DateTexts {

QString noteDate(const QDate &date)
{
    return QStringLiteral("%1年%2月%3日")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString weekdayName(const QDate &date)
{
    static const char16_t *names[] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期天"};
    const int day = date.dayOfWeek(); // 1 = Monday … 7 = Sunday
    return day >= 1 && day <= 7 ? QString::fromUtf16(names[day - 1]) : QString();
}

} // namespace DateTexts
