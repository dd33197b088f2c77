#include "core/common/MoneyText.h"

#include <QRegularExpression>

namespace MoneyText {

namespace {

// Full-width forms (digits, comma, point, signs) and the ideographic space as their ASCII twins.
QString halfWidth(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            out += u' ';
        else
            out += c;
    }
    return out;
}

constexpr int maxIntegerDigits = 13; // beyond this a double no longer holds every 分

} // namespace

QString refusal(const QString &text)
{
    return QStringLiteral("“%1”不是有效的金额。请输入数字，最多两位小数，例如 1200.50、1,200.50 或 1200元。")
        .arg(text.trimmed());
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

Reading read(const QString &text)
{
    QString s = halfWidth(text).trimmed();
    Reading reading;
    if (s.isEmpty())
        return reading;
    if (s.endsWith(u'元'))
        s = s.chopped(1).trimmed();
    // Groups of three after the first, so "12,50" (a decimal comma) is refused, not read as 1250.
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(s);
    QString digits = match.hasMatch() ? match.captured(2).remove(u',') : QString();
    if (!match.hasMatch() || digits.size() > maxIntegerDigits) {
        reading.ok = false;
        reading.message = refusal(text);
        return reading;
    }
    if (!match.captured(3).isEmpty())
        digits += u'.' + match.captured(3);
    const double value = digits.toDouble();
    reading.value = match.captured(1) == QLatin1String("-") ? -value : value;
    if (*reading.value == 0.0)
        reading.value = 0.0; // no "-0"
    return reading;
}

} // namespace MoneyText
