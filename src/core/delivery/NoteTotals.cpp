#include "core/delivery/NoteTotals.h"

#include "core/accounts/CustomerBalance.h"
#include "core/common/AmountInWords.h"
#include "core/common/Rounding.h"

#include <cmath>

namespace {

std::optional<double> cents(std::optional<double> value)
{
    return value ? std::optional<double>(round2(*value)) : std::nullopt;
}

} // namespace

NoteTotals NoteTotals::of(double linesTotal, std::optional<double> broughtForward, std::optional<double> received)
{
    NoteTotals totals;
    totals.broughtForward = cents(broughtForward);
    totals.received = cents(received);
    // Lines may hold fractions of a 分 (imports, amended lines); the note counts the rounded sum.
    totals.delivered = round2(linesTotal);
    totals.words = AmountInWords::withCurrencyPrefix(totals.delivered);
    // Rounded again only to shed the binary noise of adding amounts that are whole 分 already.
    totals.accumulated = round2(CustomerBalance::accumulated(totals.broughtForward, totals.delivered, totals.received));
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
