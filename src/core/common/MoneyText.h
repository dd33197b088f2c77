#pragma once

#include <QString>
#include <optional>

// Reading an amount of money typed by a clerk. Accepted: plain decimals with at most two places
// (分), thousands separators ("1,200.50"), full-width digits and signs ("１２００"), a trailing
// "元", a leading sign. Anything else is refused with a message rather than read as 0 or dropped.
namespace MoneyText {

struct Reading
{
    bool ok = true;
    std::optional<double> value; // nullopt: the box is empty
    QString message;             // why the text was refused; empty when ok
};

Reading read(const QString &text);

// The refusal message for a text that is not money.
QString refusal(const QString &text);

// Money as lists, footers and printed notes show it: always two decimals ("1200.50", "-3.00").
QString twoDecimals(double value);

} // namespace MoneyText
