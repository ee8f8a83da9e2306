// The searches at the field's scale: a VND from a random start and VNS
// cycles per second, for n = 50 to 100,000 items of every class (R = 1,000,
// limits 5..10, capacity half the total weight), through the indexes the
// searches use from 160 items on, beside the plain scans where they finish.
//
//   cmake --preset release && cmake --build --preset release --target scale_bench &&
//   build/release/bench/scale_bench --benchmark_filter='Vnd' --benchmark_repetitions=3
//
// Arguments: the class (its place in the list of classes) and n. Each VND
// runs from the same random start; the VNS from that start's VND optimum, for
// a fixed number of cycles, its rate in items_per_second (cycles). Counters:
// the moves a VND made, so that its cost per move can be read off.
#include "instances/instance_classes.hpp"
#include "model/random.hpp"
#include "search/descents.hpp"
#include "search/vnd.hpp"
#include "search/vns.hpp"

#include <benchmark/benchmark.h>
#include <map>

namespace knapsack {
namespace {

const Instance& instance_of(int kind, int n) {
    static std::map<std::pair<int, int>, Instance> made;
    auto found = made.find({kind, n});
    if (found == made.end()) {
        ClassSettings settings;
        settings.item_count = n;
        settings.range = 1000;
        settings.least_limit = 5;
        settings.most_limit = 10;
        settings.capacity.kind = CapacityRule::Kind::share; // one half by default
        settings.keyed = true;
        found = made.emplace(std::make_pair(kind, n),
                             generate_class_instance(
                                 kInstanceClasses[static_cast<std::size_t>(kind)], 1, settings))
                    .first;
    }
    return found->second;
}

Solution start_of(const Instance& instance) {
    Rng rng(kSeed);
    return random_solution(rng, instance);
}

void label(benchmark::State& state) {
    state.SetLabel(
        std::string(class_name(kInstanceClasses[static_cast<std::size_t>(state.range(0))])));
}

void BM_vnd(benchmark::State& state) {
    const Instance& instance =
        instance_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Solution start = start_of(instance);
    Output sink = Output::discarding();
    for (auto _ : state) {
        Solution s = start;
        vnd(s, sink);
        benchmark::DoNotOptimize(s);
    }
    label(state);
}

// The VND of the plain scans, every move of both neighbourhoods tried on
// every pass.
void BM_vnd_plain(benchmark::State& state) {
    const Instance& instance =
        instance_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Solution start = start_of(instance);
    Output sink = Output::discarding();
    for (auto _ : state) {
        Solution s = start;
        std::int64_t best = s.objective();
        for (int k = 1; k <= 2;) {
            if (k == 1) {
                descent_1opt(s, sink, kScanFraction);
            } else {
                descent_2opt(s, sink);
            }
            k = s.objective() > best ? 1 : k + 1;
            best = std::max(best, s.objective());
        }
        benchmark::DoNotOptimize(s);
    }
    label(state);
}

void BM_vns_cycles(benchmark::State& state) {
    const Instance& instance =
        instance_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Output sink = Output::discarding();
    Solution optimum = start_of(instance);
    vnd(optimum, sink);
    constexpr std::int64_t kCycles = 200;
    Rng rng(kSeed);
    for (auto _ : state) {
        Solution s = optimum;
        vns(s, sink, rng, VnsStop::after_cycles(kCycles));
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kCycles);
    label(state);
}

void sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> ns) {
    for (int kind = 0; kind < static_cast<int>(kInstanceClasses.size()); ++kind) {
        for (const int n : ns) {
            b->Args({kind, n});
        }
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_vnd)->Apply([](auto* b) { sizes(b, {50, 1000, 10'000, 100'000}); });
BENCHMARK(BM_vnd_plain)->Apply([](auto* b) { sizes(b, {50, 1000}); });
BENCHMARK(BM_vns_cycles)->Apply([](auto* b) { sizes(b, {50, 1000, 10'000, 100'000}); });

} // namespace
} // namespace knapsack
