#pragma once

// Money rounding: to the nearest hundredth (round2) or ten-thousandth (round4), a decimal
// tie going to the even digit. A value that prints as an exact tie (1.005, 2.675) counts as
// one even though binary doubles hold it a hair off.
double roundTo(double value, int decimals);
inline double round2(double value) { return roundTo(value, 2); }
inline double round4(double value) { return roundTo(value, 4); }
