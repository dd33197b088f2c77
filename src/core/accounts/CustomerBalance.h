#pragma once

#include <optional>

// The debt carried from note to note: 累计欠款 = 上欠金额 + 本次发货 − 本次收款, empty boxes as 0.
namespace CustomerBalance {

double accumulated(std::optional<double> broughtForward, double delivered, std::optional<double> received);

} // namespace CustomerBalance
