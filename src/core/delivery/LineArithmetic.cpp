/*
 * Implements the amount and tax rules of a line's money columns. triggerOf maps an edited column
 * name to a Trigger; apply uses it to decide whether 售价 is first recomputed from 含税单价 and 税率, then
 * always recomputes the rounded amount. addQuantity is the quick-input path, which raises the
 * quantity and recomputes amount and tax together.
 */
#include "core/delivery/LineArithmetic.h"

#include "core/common/Rounding.h"

#include <QStringList>

namespace LineArithmetic {

Trigger triggerOf(const QString &column)
{
    static const QStringList amountColumns = {QStringLiteral("数量"), QStringLiteral("售价"), QStringLiteral("折扣"),
                                              QStringLiteral("散数"), QStringLiteral("散数单价")};
    if (amountColumns.contains(column))
        return Trigger::Amount;
    if (column == QStringLiteral("税率"))
        return Trigger::TaxRate;
    if (column == QStringLiteral("含税单价"))
        return Trigger::TaxInclusivePrice;
    return Trigger::None;
}

double exactAmount(std::optional<double> price, std::optional<double> quantity, std::optional<double> discount)
{
    const double gross = price.value_or(0.0) * quantity.value_or(0.0);
    // Example: price 12.5, quantity 4, discount 80 gives 50 × 80 / 100 = 40; with no discount it
    // gives 50. A discount of 0 is present and gives 0.
    return discount ? gross * *discount / 100.0 : gross;
}

double amount(const LineValues &line)
{
    return round2(exactAmount(line.price, line.quantity, line.discount));
}

std::optional<double> netPrice(std::optional<double> taxInclusivePrice, std::optional<double> taxRate, Trigger trigger)
{
    if (!taxInclusivePrice || !taxRate)
        return std::nullopt;
    // Example: 含税单价 113 at 税率 13 gives 113 / 1.13 = 100.
    const double net = *taxInclusivePrice / (*taxRate / 100.0 + 1.0);
    switch (trigger) {
    case Trigger::TaxRate:
        return round2(net);
    case Trigger::TaxInclusivePrice:
        return round4(net);
    case Trigger::Amount:
    case Trigger::None:
        break;
    }
    return std::nullopt;
}

void apply(LineValues &line, Trigger trigger)
{
    switch (trigger) {
    case Trigger::None:
        return;
    case Trigger::TaxRate:
    case Trigger::TaxInclusivePrice:
        // 售价 changes only when both the tax-inclusive price and the rate are present; otherwise it
        // stays as it was.
        if (const std::optional<double> net = netPrice(line.taxInclusivePrice, line.taxRate, trigger))
            line.price = net;
        // Clearing the rate also clears 税额; clearing the tax-inclusive price leaves 税额 as it was.
        if (trigger == Trigger::TaxRate && !line.taxRate)
            line.taxAmount.reset();
        break;
    case Trigger::Amount:
        break;
    }
    // Every trigger but None ends here, so a change of rate or tax-inclusive price also reprices
    // the amount through the new 售价.
    line.amount = amount(line);
}

void addQuantity(LineValues &line, double added)
{
    const double quantity = line.quantity.value_or(0.0) + added;
    // The tax is taken from this unrounded amount, not from the rounded one: quantity 2 + 1 at
    // price 3.335 and rate 13 gives 10.005 × 0.13 = 1.30065, kept unrounded.
    const double discounted = quantity * line.price.value_or(0.0) * (line.discount ? *line.discount / 100.0 : 1.0);
    line.quantity = quantity;
    // The amount follows the amount rule like every other change of the line: a line never holds
    // fractions of a 分 that the note total would then carry.
    line.amount = amount(line);
    line.taxAmount = discounted * (line.taxRate ? *line.taxRate / 100.0 : 0.0);
}

} // namespace LineArithmetic
