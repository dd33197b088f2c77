#pragma once

#include <QString>
#include <optional>

// The figures under the entry grid: 本次发货, its words and 累计欠款.
struct NoteTotals
{
    double delivered = 0.0;   // bcje: the sum of the lines' 金额
    QString words;            // jedx: "人民币…" or "人民币负…"
    double accumulated = 0.0; // ljqk: 上欠金额 − 本次收款 + 本次发货

    static NoteTotals of(double linesTotal, std::optional<double> broughtForward, std::optional<double> received);

    // A number as a box shows it: plain decimals, no exponent, no trailing zeros ("12.5", "-3").
    static QString plainText(double value);

    // A box's number; empty means none. ok is false for text that is not a number.
    static std::optional<double> parseBox(const QString &text, bool *ok = nullptr);
};
