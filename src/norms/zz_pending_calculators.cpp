// TEMPORARY PLACEHOLDER -- DELETE AT MERGE.
// Empty definitions of the four table-reading calculators (2.4, 3.8, 2.5,
// 3.2), which are built on another branch, so that the calculator run links
// here. They set no cell. This file must not survive the merge.

#include "norms/calculators.h"

namespace tch {

void CalculateFrequencyResponse(const Station*, CalculationContext&) {}
void CalculateGroupDelay(const Station*, CalculationContext&) {}
void CalculatePsophometricNoise(const Station*, CalculationContext&) {}
void CalculateUnweightedNoise(const Station*, CalculationContext&) {}

}  // namespace tch
