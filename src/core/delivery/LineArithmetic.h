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

// What an edit of one column recomputes on the entry page.
namespace LineArithmetic {

enum class Trigger { Amount, TaxRate, TaxInclusivePrice, None };

// 数量, 售价, 折扣, 散数, 散数单价 → Amount; 税率 → TaxRate; 含税单价 → TaxInclusivePrice.
Trigger triggerOf(const QString &column);

// round2(售价 × 数量 × 折扣 / 100), or round2(售价 × 数量) without a discount; nulls count as 0.
double amount(const LineValues &line);

// Applies the rule of the changed column to the line.
void apply(LineValues &line, Trigger trigger);

// Quick input onto an existing line: quantity added, amount recomputed by the amount rule, tax unrounded.
void addQuantity(LineValues &line, double added);

} // namespace LineArithmetic
