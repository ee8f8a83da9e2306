/*
 * Turns experiment records into summaries and reports. summarize groups the records by instance,
 * then for each instance and label slot gathers the F values, the gaps, and the seconds and cycles
 * of runs that ended at the optimum, giving one MethodSummary per instance and slot. summary_cells
 * formats a summary as a table row. experiment_table walks the summaries in step with the
 * instances, so it needs summarize's order. experiment_csv works from the records directly, one
 * row per run and slot. Where the optimum is only a bound, values are marked "<=" or left unknown.
 */
#include "quality/experiment_summary.hpp"

#include "quality/statistics.hpp"
#include "quality/text_fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace knapsack {

namespace {

// An objective or a median of them: whole where it is whole.
std::string number(double value) {
    // Whole values print without decimals, others with one: a median of 42 prints "42", a median
    // of 41.5 prints "41.5".
    return value == std::floor(value) ? formatted("%.0f", value) : formatted("%.1f", value);
}

std::string optional_number(const std::optional<double>& value, const char* format) {
    // An absent value prints as "-".
    return value ? formatted(format, *value) : std::string("-");
}

} // namespace

const std::vector<std::string>& menu_method_labels() {
    // Built once, on the first call, and shared by every later caller.
    static const std::vector<std::string> labels = method_labels({});
    return labels;
}

std::vector<MethodSummary> summarize(const std::vector<ExperimentInstance>& instances,
                                     const std::vector<RunRecord>& records,
                                     const std::vector<std::string>& labels) {
    std::vector<MethodSummary> summaries;
    const std::vector<std::vector<const RunRecord*>> by_instance =
        records_by_instance(instances.size(), records);
    for (std::size_t index = 0; index < instances.size(); ++index) {
        const auto optimum = static_cast<double>(instances[index].optimum);
        for (std::size_t slot = 0; slot < labels.size(); ++slot) {
            std::vector<double> F;
            std::vector<double> gaps;
            std::vector<double> seconds;
            std::vector<double> cycles;
            for (const RunRecord* record : by_instance[index]) {
                if (slot >= record->methods.size()) {
                    continue; // a record of fewer methods than the labels name
                }
                const MethodResult& result = record->methods[slot];
                F.push_back(static_cast<double>(result.F));
                // Runs without a gap are left out of the mean gap but still count in `runs`.
                if (const auto gap = gap_percent(optimum, F.back())) {
                    gaps.push_back(*gap);
                }
                // Equality with a value that is only a bound means the bound was reached, which
                // proves it; hence the check on optimum_proven below.
                if (result.F == instances[index].optimum) {
                    seconds.push_back(result.seconds_to_best);
                    cycles.push_back(static_cast<double>(result.cycles_to_best));
                }
            }
            MethodSummary summary;
            summary.instance = index;
            summary.method = method_at(slot);
            summary.label = labels[slot];
            summary.runs = F.size();
            summary.reached = seconds.size();
            // A slot that reaches the bound proves the optimum for its own row even when
            // settle_optima was not called.
            summary.optimum_proven = instances[index].optimum_proven || !seconds.empty();
            // With no runs in this slot the row keeps its zero defaults, and `runs` is 0.
            if (!F.empty()) {
                summary.best = *std::max_element(F.begin(), F.end());
                summary.worst = *std::min_element(F.begin(), F.end());
                summary.median = median(F);
                summary.mean = mean(F);
                summary.sd = sample_sd(F);
            }
            if (!gaps.empty()) {
                summary.mean_gap = mean(gaps);
            }
            if (!seconds.empty()) {
                summary.median_seconds = median(seconds);
                // Seconds and cycles are pushed together, so both medians come from the same runs.
                summary.median_cycles = median(cycles);
            }
            summaries.push_back(std::move(summary));
        }
    }
    return summaries;
}

std::array<std::string, 10> summary_cells(const MethodSummary& s) {
    // The "<= " prefix goes only on a gap that exists, so a missing gap stays a bare "-". An
    // unproven row has no run at the bound, since reaching it would prove it, so its reached count
    // is shown as "?".
    return {s.label,
            number(s.best),
            number(s.median),
            formatted("%.2f", s.mean),
            number(s.worst),
            optional_number(s.sd, "%.2f"),
            (s.optimum_proven || !s.mean_gap ? "" : "<= ") + optional_number(s.mean_gap, "%.2f"),
            s.optimum_proven ? formatted("%zu de %zu", s.reached, s.runs)
                             : formatted("? de %zu", s.runs),
            optional_number(s.median_seconds, "%.4f"),
            optional_number(s.median_cycles, "%.0f")};
}

std::string experiment_table(const std::vector<ExperimentInstance>& instances,
                             const std::vector<MethodSummary>& summaries) {
    // The method's column as wide as its longest label; 8 without variants.
    std::size_t width = 8;
    for (const MethodSummary& s : summaries) {
        width = std::max(width, s.label.size());
    }
    // The format is built at run time: with a longest label of 9 characters, the method column
    // becomes "%-9s".
    const std::string columns =
        "%-" + std::to_string(width) + "s %12s %12s %14s %12s %12s %12s %11s %14s %10s\n";
    std::string table;
    // The summaries come in the instances' order: one pass over both.
    auto next = summaries.begin();
    for (std::size_t index = 0; index < instances.size(); ++index) {
        const ExperimentInstance& instance = instances[index];
        // A blank line separates one instance's block from the next.
        if (index > 0) {
            table += '\n';
        }
        table += "instancia " + instance.name + " (" + instance.class_name + "), otimo " +
                 (instance.optimum_proven ? "" : "<= ") + std::to_string(instance.optimum) + "\n";
        table += formatted(columns.c_str(), "metodo", "melhor", "mediana", "media", "pior",
                           "desvio", "gap medio %", "atingiram", "s ate o otimo", "ciclos");
        // A row is printed only while its instance matches. Summaries out of instance order would
        // be passed over and never printed.
        for (; next != summaries.end() && next->instance == index; ++next) {
            const std::array<std::string, 10> c = summary_cells(*next);
            table += formatted(columns.c_str(), c[0].c_str(), c[1].c_str(), c[2].c_str(),
                               c[3].c_str(), c[4].c_str(), c[5].c_str(), c[6].c_str(), c[7].c_str(),
                               c[8].c_str(), c[9].c_str());
        }
    }
    return table;
}

std::string experiment_csv(const std::vector<ExperimentInstance>& instances,
                           const std::vector<RunRecord>& records,
                           const std::vector<std::string>& labels) {
    std::string csv = "instance,class,run,seed,method,F,optimum,gap_percent,reached_optimum,"
                      "seconds_to_best,cycles_to_best\n";
    for (const RunRecord& record : records) {
        // Each record's instance index must be within `instances`; here it is not checked.
        const ExperimentInstance& instance = instances[record.instance];
        // Slots beyond either the labels or the record's own methods are not written.
        for (std::size_t slot = 0; slot < std::min(labels.size(), record.methods.size()); ++slot) {
            const MethodResult& result = record.methods[slot];
            const auto gap =
                gap_percent(static_cast<double>(instance.optimum), static_cast<double>(result.F));
            const bool reached = result.F == instance.optimum;
            // "<=" marks both the optimum and the gap only when the value is an unproven bound
            // that this run did not reach.
            const std::string bound = instance.optimum_proven || reached ? "" : "<=";
            // reached_optimum is "1" when F equals the value and "0" when the value is proven. It
            // is left empty when the value is an unreached bound.
            csv += csv_field(instance.name) + ',' + csv_field(instance.class_name) + ',' +
                   std::to_string(record.run) + ',' + std::to_string(record.seed) + ',' +
                   csv_field(labels[slot]) + ',' + std::to_string(result.F) + ',' + bound +
                   std::to_string(instance.optimum) + ',' +
                   (gap ? bound + formatted("%.6f", *gap) : std::string()) + ',' +
                   (reached                   ? "1"
                    : instance.optimum_proven ? "0"
                                              : "") +
                   ',' + formatted("%.6f", result.seconds_to_best) + ',' +
                   std::to_string(result.cycles_to_best) + '\n';
        }
    }
    return csv;
}

} // namespace knapsack
