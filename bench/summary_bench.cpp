// The summary of an experiment (the per-instance table of every method) over
// many instances, a few runs each, on made-up records: its time should grow
// with the records alone, so 20,000 instances take about twice what 10,000 do.
//   build/release/bench/summary_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include "quality/experiment_summary.hpp"
#include "instances/instance_classes.hpp"

#include <benchmark/benchmark.h>
#include <random>

namespace knapsack {
namespace {

constexpr int kRuns = 3;

struct Study {
    std::vector<ExperimentInstance> instances;
    std::vector<RunRecord> records;
};

// Instances of a class, the optimum made up too (no exact search for 20,000
// of them), and runs of a few VNS cycles each with results drawn below it.
Study study(std::size_t count) {
    Study made;
    const Instance instance = generate_class_instance(InstanceClass::uncorrelated, 1);
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int64_t> below(0, 50);
    for (std::size_t index = 0; index < count; ++index) {
        made.instances.push_back(
            {"uncorrelated-" + std::to_string(index + 1), "uncorrelated", instance, 500});
        for (int run = 0; run < kRuns; ++run) {
            RunRecord record;
            record.instance = index;
            record.run = run;
            record.methods = {{-1000 - below(rng), 0.0001, 0},
                              {300 - below(rng), 0.0002, 0},
                              {500 - below(rng) / 10, 0.001, 4, 0.002, 5}};
            record.improvements = {{0.0005, 400, 2}, {0.001, record.methods[2].F, 4}};
            made.records.push_back(std::move(record));
        }
    }
    return made;
}

void BM_summary(benchmark::State& state) {
    const Study made = study(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            experiment_table(made.instances, summarize(made.instances, made.records)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_summary)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace knapsack
