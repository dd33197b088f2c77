/*
 * Recomputes a stored line's amount after one column is edited. A blank text counts as no value,
 * and an empty price or quantity leaves the amount null. The register's rules turn a tax-inclusive
 * price and rate into the net price and round the amount to cents. The amendment rules recompute
 * from quantity, price and discount alone.
 */
#include "core/delivery/StoredLineArithmetic.h"

#include "core/common/Rounding.h"
#include "core/delivery/LineArithmetic.h"

namespace StoredLineArithmetic {

namespace {

bool isBlank(const QVariant &value)
{
    // A number such as 0 is never blank; only null or a text of spaces is.
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

std::optional<double> number(const QVariant &value)
{
    return isBlank(value) ? std::nullopt : std::optional<double>(value.toDouble());
}

} // namespace

QVariant amount(const QVariant &price, const QVariant &quantity, const QVariant &discount, Rules rules)
{
    if (isBlank(price) || isBlank(quantity))
        return QVariant();
    const double value = LineArithmetic::exactAmount(price.toDouble(), quantity.toDouble(), number(discount));
    // Amendments keep every decimal; only the register rounds, so 3 × 1.333 gives 4.00 there and
    // 3.999 in an amendment.
    return rules == Rules::Register ? round2(value) : value;
}

void apply(QVariantMap &line, const QString &column, const QVariant &value, Rules rules)
{
    // A blank edit is stored as null rather than as an empty text.
    line.insert(column, isBlank(value) ? QVariant() : value);
    const auto recompute = [&] {
        line.insert(QStringLiteral("金额"),
                    amount(line.value(QStringLiteral("售价")), line.value(QStringLiteral("数量")),
                           line.value(QStringLiteral("折扣")), rules));
    };

    if (rules == Rules::Amendment) {
        static const QStringList amendmentDrivers = {QStringLiteral("数量"), QStringLiteral("售价"),
                                                     QStringLiteral("折扣")};
        if (amendmentDrivers.contains(column))
            recompute();
        return;
    }

    // The register follows the entry page's rules, tax included.
    const LineArithmetic::Trigger trigger = LineArithmetic::triggerOf(column);
    if (trigger == LineArithmetic::Trigger::None)
        return;
    // When netPrice gives nothing, 售价 keeps its current value and the amount is recomputed from
    // it.
    const std::optional<double> net = LineArithmetic::netPrice(number(line.value(QStringLiteral("含税单价"))),
                                                               number(line.value(QStringLiteral("税率"))), trigger);
    if (net)
        line.insert(QStringLiteral("售价"), *net);
    // Clearing the tax rate also clears the tax amount, so no stale 税额 remains.
    if (trigger == LineArithmetic::Trigger::TaxRate && isBlank(line.value(QStringLiteral("税率"))))
        line.insert(QStringLiteral("税额"), QVariant());
    recompute();
}

} // namespace StoredLineArithmetic
