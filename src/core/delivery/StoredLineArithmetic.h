#pragma once

#include <QVariant>
#include <QVariantMap>

// Arithmetic of a stored note's line while it is edited (register and amendment screens): the rules of
// LineArithmetic over a grid's values, where a blank text counts as no value.
namespace StoredLineArithmetic {

enum class Rules {
    Register,   // amounts rounded to cents; tax-inclusive price and rate feed the price
    Amendment,  // amounts keep every decimal; only quantity, price and discount count
};

// 金额 from 售价 × 数量 (× 折扣 / 100 when a discount is given); null when price or quantity is.
QVariant amount(const QVariant &price, const QVariant &quantity, const QVariant &discount, Rules rules);

// Applies the change of one column to the line, with every column it drives.
void apply(QVariantMap &line, const QString &column, const QVariant &value, Rules rules);

} // namespace StoredLineArithmetic
