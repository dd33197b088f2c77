#pragma once

#include <QDate>
#include <QString>

namespace DateTexts {

// 2010-05-06 → "2010年05月06日", the text a stored note keeps in 日期.
QString noteDate(const QDate &date);

// "星期天" … "星期六".
QString weekdayName(const QDate &date);

} // namespace DateTexts
