/*
 * Turns a run record into the best-so-far points of each of its methods and writes all of them as
 * one long CSV. trajectory builds the points for one slot, and trajectories_csv writes one row per
 * point for every run and labelled method.
 */
#include "quality/trajectories.hpp"

#include "quality/text_fields.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace knapsack {

std::vector<TrajectoryPoint> trajectory(const RunRecord& record, std::size_t slot) {
    const MethodResult& result = record.methods[slot];
    if (method_at(slot) != Method::vns) {
        // A slot that is not a VNS gives one point at cycle 0, with its time to best and its F.
        return {{0, result.seconds_to_best, result.F}};
    }
    // The VNS's starting point is the result in the slot just before it, taken at the time its
    // best was reached, with cycle 0.
    const MethodResult& descended = record.methods[slot - 1];
    std::vector<TrajectoryPoint> points{{0, descended.seconds_to_best, descended.F}};
    const std::vector<Improvement>& found = record.improvements_of(variant_at(slot));
    std::transform(found.begin(), found.end(), std::back_inserter(points),
                   [](const Improvement& each) {
                       return TrajectoryPoint{each.cycle, each.seconds, each.F};
                   });
    // The closing point uses the VNS's last cycle and end time. The VNS's own seconds_to_best is
    // not used, because the last improvement point already marks it.
    points.push_back({result.cycles_run, result.seconds_at_end, result.F});
    return points;
}

std::string trajectories_csv(const std::vector<ExperimentInstance>& instances,
                             const std::vector<RunRecord>& records,
                             const std::vector<std::string>& labels) {
    std::string csv = "instance,class,run,seed,method,cycles,seconds,F\n";
    for (const RunRecord& record : records) {
        const ExperimentInstance& instance = instances[record.instance];
        // The instance, class, run and seed fields are built once per record and reused as the
        // prefix of every row it writes.
        const std::string run = csv_field(instance.name) + ',' + csv_field(instance.class_name) +
                                ',' + std::to_string(record.run) + ',' +
                                std::to_string(record.seed) + ',';
        // Slots beyond either the labels or the record's methods are skipped, so the two lists may
        // differ in length.
        for (std::size_t slot = 0; slot < std::min(labels.size(), record.methods.size()); ++slot) {
            const std::string method = run + csv_field(labels[slot]) + ',';
            for (const TrajectoryPoint& point : trajectory(record, slot)) {
                std::array<char, 64> seconds{};
                const int n = std::snprintf(seconds.data(), seconds.size(), "%.6f", point.seconds);
                // If formatting fails, the seconds field is left empty. The other fields of the
                // row are still written.
                csv += method + std::to_string(point.cycles) + ',' + (n > 0 ? seconds.data() : "") +
                       ',' + std::to_string(point.F) + '\n';
            }
        }
    }
    return csv;
}

} // namespace knapsack
