#pragma once

#include <QString>
#include <optional>

// The money of a note: 上欠金额, 本次发货 with its words, 本次收款 and 累计欠款. This is the one
// place they are rounded, to whole 分, so what is shown, printed, stored and carried to the
// customer is the same figure whichever screen stored the note.
struct NoteTotals
{
    std::optional<double> broughtForward; // sqje
    double delivered = 0.0;               // bcje: the sum of the lines' 金额
    QString words;                        // jedx: "人民币…" or "人民币负…"
    std::optional<double> received;       // bcsk
    double accumulated = 0.0;             // ljqk: 上欠金额 − 本次收款 + 本次发货

    static NoteTotals of(double linesTotal, std::optional<double> broughtForward, std::optional<double> received);

    // A number as a box shows it: plain decimals, no exponent, no trailing zeros ("12.5", "-3").
    static QString plainText(double value);

    // A box's number; empty means none. ok is false for text that is not a number.
    static std::optional<double> parseBox(const QString &text, bool *ok = nullptr);
};
