#pragma once

#include <QString>
#include <optional>

// The money columns of one working line (cust_sp); a null column is std::nullopt.
struct LineValues
{
    std::optional<double> quantity;          // 数量
    std::optional<double> price;             // 售价
    std::optional<double> discount;          // 折扣, percent of the price
    std::optional<double> amount;            // 金额
    std::optional<double> taxRate;           // 税率, percent
    std::optional<double> taxInclusivePrice; // 含税单价
    std::optional<double> taxAmount;         // 税额
};

// What an edit of one column of a line recomputes: the one home of the amount and tax rules, for the
// working lines here and for a stored note's lines (StoredLineArithmetic).
namespace LineArithmetic {

enum class Trigger { Amount, TaxRate, TaxInclusivePrice, None };

// 数量, 售价, 折扣, 散数, 散数单价 → Amount; 税率 → TaxRate; 含税单价 → TaxInclusivePrice.
Trigger triggerOf(const QString &column);

// 售价 × 数量 × 折扣 / 100, or 售价 × 数量 without a discount, unrounded; a null price or quantity counts as 0.
double exactAmount(std::optional<double> price, std::optional<double> quantity, std::optional<double> discount);

// round2 of exactAmount: the amount a working line holds.
double amount(const LineValues &line);

// The price without tax, when both the tax-inclusive price and the rate are given: 含税单价 / (税率 / 100 + 1),
// rounded to 分 after a change of the rate and to four places after a change of the tax-inclusive price.
// nullopt when the price stays as it is (another trigger, or a value missing).
std::optional<double> netPrice(std::optional<double> taxInclusivePrice, std::optional<double> taxRate, Trigger trigger);

// Applies the rule of the changed column to the line.
void apply(LineValues &line, Trigger trigger);

// Quick input onto an existing line: quantity added, amount recomputed by the amount rule, tax unrounded.
void addQuantity(LineValues &line, double added);

} // namespace LineArithmetic
