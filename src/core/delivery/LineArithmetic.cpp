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

double amount(const LineValues &line)
{
    const double gross = line.price.value_or(0.0) * line.quantity.value_or(0.0);
    return line.discount ? round2(gross * *line.discount / 100.0) : round2(gross);
}

void apply(LineValues &line, Trigger trigger)
{
    switch (trigger) {
    case Trigger::None:
        return;
    case Trigger::TaxRate:
        if (line.taxInclusivePrice && line.taxRate)
            line.price = round2(*line.taxInclusivePrice / (*line.taxRate / 100.0 + 1.0));
        if (!line.taxRate)
            line.taxAmount.reset();
        break;
    case Trigger::TaxInclusivePrice:
        if (line.taxInclusivePrice && line.taxRate)
            line.price = round4(*line.taxInclusivePrice / (*line.taxRate / 100.0 + 1.0));
        break;
    case Trigger::Amount:
        break;
    }
    line.amount = amount(line);
}

void addQuantity(LineValues &line, double added)
{
    const double quantity = line.quantity.value_or(0.0) + added;
    const double discounted = quantity * line.price.value_or(0.0) * (line.discount ? *line.discount / 100.0 : 1.0);
    line.quantity = quantity;
    // The amount follows the amount rule like every other change of the line: a line never holds
    // fractions of a 分 that the note total would then carry.
    line.amount = amount(line);
    line.taxAmount = discounted * (line.taxRate ? *line.taxRate / 100.0 : 0.0);
}

} // namespace LineArithmetic
