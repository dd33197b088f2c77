/*
 * Formats numbers for report text: a format such as "%.2n" gives the count of decimals and whether
 * to group thousands. Values are rounded with roundTo before printing. An empty or unreadable
 * format falls back to plain, which prints up to eight decimals with trailing zeros trimmed;
 * non-finite values print as empty text.
 */
#include "report/template/NumberFormat.h"

#include "core/common/Rounding.h"

#include <QRegularExpression>
#include <cmath>

namespace NumberFormat {

namespace {

struct Parsed
{
    bool ok = false;
    int decimals = 0;
    bool separators = false;
};

Parsed parse(const QString &format)
{
    // "%.3f" gives three decimals with no grouping, and "%n" gives the default two decimals with
    // commas. Only one decimal digit is accepted, so 0 to 9 decimals.
    static const QRegularExpression pattern(QStringLiteral("^%(\\d{0,2})(?:\\.(\\d))?([nf])$"));
    const QRegularExpressionMatch match = pattern.match(format);
    Parsed parsed;
    if (!match.hasMatch())
        return parsed;
    parsed.ok = true;
    parsed.decimals = match.captured(2).isEmpty() ? 2 : match.captured(2).toInt();
    parsed.separators = match.captured(3) == QLatin1String("n");
    return parsed;
}

QString withSeparators(const QString &fixed)
{
    const bool negative = fixed.startsWith(u'-');
    QString digits = negative ? fixed.mid(1) : fixed;
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    // For "1234567.89", commas go in at index 4 and then 1, giving "1,234,567.89"; the sign and
    // the fraction are kept apart so they are never grouped.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

QString fixed(double value, int decimals)
{
    const double rounded = roundTo(value, decimals);
    QString text = QString::number(rounded, 'f', decimals);
    // A rounded negative zero prints as "-0.00"; nobody wants that on a note.
    if (text.startsWith(u'-') && text.mid(1).remove(u'0').remove(u'.').isEmpty())
        text.remove(0, 1);
    return text;
}

} // namespace

bool isValid(const QString &format)
{
    return format.isEmpty() || parse(format).ok;
}

QString apply(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString();
    const Parsed parsed = parse(format);
    if (!parsed.ok)
        return plain(value);
    const QString text = fixed(value, parsed.decimals);
    return parsed.separators ? withSeparators(text) : text;
}

QString plain(double value)
{
    if (!std::isfinite(value))
        return QString();
    // 2.5 prints as "2.50000000" and is trimmed to "2.5"; 3 trims down to "3".
    QString text = fixed(value, 8);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString forDecimals(int decimals)
{
    // arg fills %1, so forDecimals(2) gives "%2.2n"; 10 or more decimals, or a negative count,
    // give a format parse rejects, and apply then prints plain.
    return QStringLiteral("%2.%1n").arg(decimals);
}

} // namespace NumberFormat
