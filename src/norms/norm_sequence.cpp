// The run of the thirteen calculators over a complete Route.

#include "norms/calculators.h"

namespace tch {

void RunNormCalculators(const Station* head, CalculationContext& context) {
  // Each norm table is read once for the whole run and dropped after it.
  const TableCache::Run run(context.loaded);
  // Clause 2.5 comes before 2.9 and 3.2, which read its cell back.
  CalculateFrequencyResponse(head, context);         // 2.4
  CalculateGroupDelay(head, context);                // 3.8
  CalculatePsophometricNoise(head, context);         // 2.5
  CalculateNoiseExceedance(head, context);           // 2.6, 3.3
  CalculatePhaseJitter(head, context);               // 3.14
  CalculateTelegraphDistortionShare(head, context);  // 3.10
  CalculateCrosstalkProtection(head, context);       // 2.7
  CalculateAccompanyingInterference(head, context);  // 2.9
  CalculateFrequencyShift(head, context);            // 3.7
  CalculateAmplitudeCharacteristic(head, context);   // 3.4
  CalculateNonlinearDistortion(head, context);       // 3.5
  CalculateParasiticModulation(head, context);       // 3.6
  CalculateUnweightedNoise(head, context);           // 3.2
}

}  // namespace tch
