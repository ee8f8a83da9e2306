/*
 * Turns loaded instances into measured ones. For each instance, optimum_or_bound finds a proven
 * optimum or a bound within solver_seconds while a status line names the instance being worked on.
 * That result is then reconciled with any optimum the instance's file states. After the runs,
 * beaten_optima compares the records' best F values with the proven optima and reports each
 * instance whose file the runs contradict.
 */
#include "experiment/study_optima.hpp"

#include "experiment/options.hpp"
#include "experiment/progress_text.hpp"
#include "experiment/with_progress.hpp"
#include "instances/solver_optimum.hpp"
#include "platform/raw_io.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>

namespace knapsack {

namespace {

// Elapsed time comes from the steady clock, so wall-clock changes do not skew the status line.
std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// A stated optimum that agrees with what was found wins and counts as proven even when only a
// bound was found; with no stated optimum, the computed value and its flag pass through. In the
// error, a proven result names the exact optimum; a stated value above the bound names the bound
// as a maximum; otherwise it names the best solution found.
ExperimentInstance measured_instance(LoadedInstance loaded, const OptimumOrBound& known) {
    std::int64_t optimum = known.value;
    bool proven = known.proven;
    if (loaded.stated_optimum) {
        const std::int64_t stated = *loaded.stated_optimum;
        if (stated_optimum_contradicts(known, stated)) {
            const std::string known_words =
                known.proven ? "o otimo e " + std::to_string(known.value)
                : stated > known.value
                    ? "o otimo e no maximo " + std::to_string(known.value)
                    : "uma solucao chega a " + std::to_string(known.best_found.value_or(0));
            throw UsageError("a instancia \"" + loaded.name + "\": o arquivo da o otimo " +
                             std::to_string(stated) + ", mas " + known_words);
        }
        optimum = stated;
        proven = true;
    }
    return {std::move(loaded.name), std::move(loaded.class_name), std::move(loaded.instance),
            optimum, proven};
}

std::vector<ExperimentInstance> measured_instances(std::vector<LoadedInstance> loaded,
                                                   double solver_seconds) {
    // Needed because the status text clamps its index to size() - 1, which would wrap around with
    // no instances.
    if (loaded.empty()) {
        return {};
    }
    std::vector<OptimumOrBound> known(loaded.size());
    // Shared with the status-line callback, which reads them while the loop below updates them.
    std::atomic<std::size_t> current{0};
    std::atomic<std::int64_t> began{now_ns()};
    const auto text = [&](double) {
        const std::size_t index = std::min(current.load(), loaded.size() - 1);
        return optimum_progress_text(loaded[index].name, index, loaded.size(),
                                     static_cast<double>(now_ns() - began.load()) * 1e-9);
    };
    with_status_line(text,
                     [&] {
                         for (std::size_t k = 0; k < loaded.size(); ++k) {
                             // Reset per instance, so the seconds shown are those spent on the
                             // current instance.
                             began = now_ns();
                             current = k;
                             known[k] = optimum_or_bound(loaded[k].instance, solver_seconds);
                         }
                     },
                     {0.2, solver_available()});
    std::vector<ExperimentInstance> instances;
    // Becomes true once any instance is left with only a bound.
    bool bound_alone = false;
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        instances.push_back(measured_instance(std::move(loaded[k]), known[k]));
        bound_alone = bound_alone || !instances.back().optimum_proven;
    }
    // The note is printed only when the solver was given time but is not built in; a failed write
    // is ignored.
    if (bound_alone && solver_seconds > 0 && !solver_available()) {
        const std::string note =
            "Sem o resolvedor CBC nesta compilacao: onde a programacao dinamica nao cabe, o "
            "otimo e o limite superior da relaxacao linear\n";
        (void)raw_io::write_all(raw_io::kStandardError, note.data(), note.size());
    }
    return instances;
}

std::string beaten_optima(const std::vector<ExperimentInstance>& instances,
                          const std::vector<RunRecord>& records) {
    // Instances with no records keep the lowest value, so they never exceed an optimum.
    std::vector<std::int64_t> best(instances.size(), std::numeric_limits<std::int64_t>::min());
    for (const RunRecord& record : records) {
        for (const MethodResult& result : record.methods) {
            if (record.instance < best.size()) {
                best[record.instance] = std::max(best[record.instance], result.F);
            }
        }
    }
    std::string lines;
    for (std::size_t k = 0; k < instances.size(); ++k) {
        // Only proven optima are checked: a stated optimum of 100 with a best F of 105 adds a
        // line, while a best F of 100 adds none.
        if (instances[k].optimum_proven && best[k] > instances[k].optimum) {
            lines += "a instancia \"" + instances[k].name +
                     "\": uma execucao chegou a F = " + std::to_string(best[k]) +
                     ", acima do otimo que o arquivo da, " + std::to_string(instances[k].optimum) +
                     ": o arquivo esta errado, e os gaps dela tambem\n";
        }
    }
    return lines;
}

} // namespace knapsack
