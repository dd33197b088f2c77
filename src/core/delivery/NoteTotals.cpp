#include "core/delivery/NoteTotals.h"

#include "core/accounts/CustomerBalance.h"
#include "core/common/AmountInWords.h"

#include <cmath>

NoteTotals NoteTotals::of(double linesTotal, std::optional<double> broughtForward, std::optional<double> received)
{
    NoteTotals totals;
    // Fifteen significant digits hide the binary noise of summed amounts, as the boxes show them.
    totals.delivered = plainText(linesTotal).toDouble();
    totals.words = AmountInWords::withCurrencyPrefix(totals.delivered);
    totals.accumulated = plainText(CustomerBalance::accumulated(broughtForward, totals.delivered, received)).toDouble();
    return totals;
}

QString NoteTotals::plainText(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(value))))));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<double> NoteTotals::parseBox(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    if (ok)
        *ok = true;
    if (trimmed.isEmpty())
        return std::nullopt;
    bool parsed = false;
    const double value = trimmed.toDouble(&parsed);
    if (ok)
        *ok = parsed;
    if (!parsed)
        return std::nullopt;
    return value;
}
