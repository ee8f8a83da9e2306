#pragma once

#include "quality/experiment.hpp"
#include "quality/variant.hpp"
#include "quality/variant_comparison.hpp"

#include <vector>

namespace knapsack {

// The runs of a study as the comparison of its variants takes them: per
// instance, the VND's and the VNS's F of each variant, by run. Empty with
// fewer than two variants, where nothing can be compared.
std::vector<InstanceRuns> variant_runs(const std::vector<ExperimentInstance>& instances,
                                       const std::vector<RunRecord>& records,
                                       const std::vector<Variant>& variants);

} // namespace knapsack
