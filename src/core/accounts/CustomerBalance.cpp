/*
 * Carried debt from the three boxes; e.g. 100 forward, 30 delivered, none received gives 130.
 */
#include "core/accounts/CustomerBalance.h"

namespace CustomerBalance {

double accumulated(std::optional<double> broughtForward, double delivered, std::optional<double> received)
{
    return broughtForward.value_or(0.0) - received.value_or(0.0) + delivered;
}

} // namespace CustomerBalance
