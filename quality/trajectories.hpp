#pragma once

#include "quality/experiment.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace knapsack {

// A method's best so far, and when: the cycle it was found in (0 for the
// random start, the VND and the VNS's start) and seconds on the run's clock.
struct TrajectoryPoint {
    std::int64_t cycles = 0;
    double seconds = 0;
    std::int64_t F = 0;
};

// The trajectory of the method in `slot` of a run. The random start and a
// VND have one point, their result. A VNS starts from its VND's result, has a
// point at each improvement of its best and ends with one at its last cycle.
std::vector<TrajectoryPoint> trajectory(const RunRecord& record, std::size_t slot);

// Every trajectory as a long CSV, one row per point, with a header:
// instance,class,run,seed,method,cycles,seconds,F
// The last row of each run and method holds the F the experiment's CSV gives.
std::string trajectories_csv(const std::vector<ExperimentInstance>& instances,
                             const std::vector<RunRecord>& records,
                             const std::vector<std::string>& labels);

} // namespace knapsack
