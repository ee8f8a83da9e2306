/*
 * Regroups the run records by instance, then by method (VND, then VNS), then by variant, listing
 * each run's final F as a double. With fewer than two variants the result is empty.
 */
#include "quality/study_comparison.hpp"

namespace knapsack {

std::vector<InstanceRuns> variant_runs(const std::vector<ExperimentInstance>& instances,
                                       const std::vector<RunRecord>& records,
                                       const std::vector<Variant>& variants) {
    std::vector<InstanceRuns> runs;
    if (variants.size() < 2) {
        return runs;
    }
    // Each instance's records are read in the same order for every variant, so entry i of every
    // variant's list comes from the same run record.
    const std::vector<std::vector<const RunRecord*>> by_instance =
        records_by_instance(instances.size(), records);
    for (std::size_t index = 0; index < instances.size(); ++index) {
        InstanceRuns instance{instances[index].name, {}};
        for (const Method method : {Method::vnd, Method::vns}) {
            MethodRuns of_method{std::string(method_name(method)), {}};
            for (std::size_t v = 0; v < variants.size(); ++v) {
                // slot_of picks which entry of each record's methods holds this method and
                // variant.
                const std::size_t slot = slot_of(method, v);
                VariantRuns of_variant{variants[v].name, {}};
                for (const RunRecord* record : by_instance[index]) {
                    of_variant.F.push_back(static_cast<double>(record->methods[slot].F));
                }
                of_method.variants.push_back(std::move(of_variant));
            }
            instance.methods.push_back(std::move(of_method));
        }
        runs.push_back(std::move(instance));
    }
    return runs;
}

} // namespace knapsack
