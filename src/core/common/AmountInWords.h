#pragma once

#include <QString>

namespace AmountInWords {

// A non-negative amount in capital numerals: 1.05 → "壹圆零伍分", 0 → "零圆整".
// From 10^16 on there are no capital units left and the figure comes back in plain digits.
QString of(double amount);

// The text a stored note keeps in 大写金额: "人民币" + words, or "人民币负" + the words of -amount.
QString withCurrencyPrefix(double amount);

} // namespace AmountInWords
