#pragma once

#include <functional>

#include "norms/calculation_context.h"
#include "route/station.h"

namespace tch {

// The thirteen calculators. Each takes the head of a complete Route (at least
// two Stations, the first and the last ТЧ points), reads it without changing
// it, computes all its texts and then sets its result cells. An error raised
// inside one leaves its own cells untouched.

void CalculateFrequencyResponse(const Station* head, CalculationContext& context);    // 2.4
void CalculateGroupDelay(const Station* head, CalculationContext& context);           // 3.8
void CalculatePsophometricNoise(const Station* head, CalculationContext& context);    // 2.5
void CalculateNoiseExceedance(const Station* head, CalculationContext& context);      // 2.6, 3.3
void CalculateCrosstalkProtection(const Station* head, CalculationContext& context);  // 2.7
void CalculateAccompanyingInterference(const Station* head, CalculationContext& context);  // 2.9
void CalculateUnweightedNoise(const Station* head, CalculationContext& context);           // 3.2
void CalculateAmplitudeCharacteristic(const Station* head, CalculationContext& context);   // 3.4
void CalculateNonlinearDistortion(const Station* head, CalculationContext& context);       // 3.5
void CalculateParasiticModulation(const Station* head, CalculationContext& context);       // 3.6
void CalculateFrequencyShift(const Station* head, CalculationContext& context);            // 3.7
void CalculateTelegraphDistortionShare(const Station* head, CalculationContext& context);  // 3.10
void CalculatePhaseJitter(const Station* head, CalculationContext& context);               // 3.14

// Runs the thirteen in their fixed order (2.4, 3.8, 2.5, 2.6/3.3, 3.14, 3.10,
// 2.7, 2.9, 3.7, 3.4, 3.5, 3.6, 3.2). An error ends the run at once and
// propagates; cells set before it keep their texts.
void RunNormCalculators(const Station* head, CalculationContext& context);

// What a shell runs over a complete Route to fill the result cells:
// RunNormCalculators, or the same with the run recorded around it (the norm
// sheet's source), or a test's own sequence in its place.
using NormCalculation = std::function<void(const Station* head, CalculationContext& context)>;

}  // namespace tch
