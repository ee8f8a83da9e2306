#pragma once

#include "instances/optimum_or_bound.hpp"
#include "model/instance.hpp"
#include "quality/variant.hpp"
#include "search/vns.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// How the searches behave over many runs: each run draws a random start as the
// menu's option 1 does, descends it by VND (option 2) and runs the VNS from
// there (option 3's algorithm), every trace discarded; with variants, the VND
// and the VNS of each from the same start.

// An instance of an experiment, with its exact optimum (overfull solutions
// included) to measure every result against.
struct ExperimentInstance {
    std::string name;       // "uncorrelated-3", or the folder it was loaded from
    std::string class_name; // the generator's class, or "data"
    Instance instance;
    // The optimum where it is proven, otherwise an upper bound on it: every
    // gap measured against a bound is an upper bound on the true gap.
    std::int64_t optimum = 0;
    bool optimum_proven = true;
};

// Made from a loaded or generated instance: its optimum, or a bound on it
// where nothing proves one in `solver_seconds` (optimum_or_bound).
ExperimentInstance experiment_instance(std::string name, std::string class_name, Instance instance,
                                       double solver_seconds = kSolverSeconds);

enum class Method { random, vnd, vns };
inline constexpr std::array<Method, 3> kMethods{Method::random, Method::vnd, Method::vns};
// "random", "VND", "VNS".
std::string_view method_name(Method method);

// A record holds its methods in slots: the random start in 0, then each
// variant's VND and VNS (slots 1 and 2 for the first). The kind of a slot, and
// the variant it belongs to (none for the random start's).
Method method_at(std::size_t slot);
std::size_t variant_at(std::size_t slot);
// The slot of a variant's VND or VNS (the random start's is 0 for any variant).
std::size_t slot_of(Method method, std::size_t variant);

// What a method of a run reached, and when: seconds on the run's clock, and
// for the VNS the cycles it had completed when it last improved. Each
// variant's clock counts the random start and its own searches, not the
// other variants' that ran before it, so that variants compare fairly.
struct MethodResult {
    std::int64_t F = 0;
    double seconds_to_best = 0;
    std::int64_t cycles_to_best = 0;
    double seconds_at_end = 0;   // when the method ended
    std::int64_t cycles_run = 0; // the VNS's cycles in all; 0 for the others
    // The solution it ended with, its quantities as Base64 VLQ
    // (platform/vlq.hpp): about a character an item, where a study of
    // thousands of runs of 10,000 items holds one per method and run.
    std::string solution{};
};

// The quantities of a method's solution (none where it holds none).
Quantities quantities_of(const MethodResult& result);

// A VNS improvement: when, in seconds on its run's clock, to what, and in
// which cycle, counted from 1 (one more than the cycles completed before it).
struct Improvement {
    double seconds = 0;
    std::int64_t F = 0;
    std::int64_t cycle = 0;
};

struct RunRecord {
    std::size_t instance = 0; // in the experiment's list
    int run = 0;
    std::uint32_t seed = 0;
    // By slot: random, then each variant's VND and VNS.
    std::vector<MethodResult> methods = std::vector<MethodResult>(kMethods.size());
    std::vector<Improvement> improvements{}; // the first variant's VNS's, in order
    double seconds = 0;                      // the whole run, every variant
    std::vector<std::vector<Improvement>> later_improvements{}; // each later variant's VNS's

    // The first variant's (the only one without --variant).
    const MethodResult& of(Method method) const {
        return methods[static_cast<std::size_t>(method)];
    }
    // The improvements of variant `variant`'s VNS.
    const std::vector<Improvement>& improvements_of(std::size_t variant) const {
        return variant == 0 ? improvements : later_improvements[variant - 1];
    }
};

// A run whose F reaches an instance's bound proves it the optimum: such
// instances are marked proven, so that what a study writes of them holds
// true gaps.
void settle_optima(std::vector<ExperimentInstance>& instances,
                   const std::vector<RunRecord>& records);

// A record as numbers, to travel between the page's workers: the instance,
// the run, its seed, the run's seconds and the count of slots; per slot its
// F, seconds and cycles to the best, its seconds at the end, its cycles, the
// count and the quantities of its solution; then per variant the count of its
// VNS's improvements and each one's seconds, F and cycle.
std::vector<double> record_numbers(const RunRecord& record);
// Records laid out one after another as record_numbers lays each out.
std::vector<RunRecord> records_from_numbers(std::span<const double> numbers);

// The records of each instance, in the records' order: one pass over them all.
std::vector<std::vector<const RunRecord*>>
records_by_instance(std::size_t instance_count, const std::vector<RunRecord>& records);

// The seed of a run, from the experiment's seed, the instance's name and the
// run's number: any run can be repeated alone, whatever else is run with it.
std::uint32_t run_seed(std::uint32_t seed, std::string_view instance_name, int run);

// One run of `instances[index]`: a random start, then for each variant (the
// menu's alone when there are none) its VND from that start and its VNS from
// the VND's result, each VNS drawing from a copy of the generator as the
// random start left it; every VNS stopped by its variant's stop or `stop`.
RunRecord run_once(const std::vector<ExperimentInstance>& instances, std::size_t index, int run,
                   std::uint32_t seed, const VnsStop& stop,
                   const std::vector<Variant>& variants = {});

struct ExperimentPlan {
    std::vector<int> runs; // the runs' numbers, the same for every instance
    std::uint32_t seed = 1000;
    VnsStop stop = VnsStop::after_seconds(1.0);
    unsigned threads = 1;
    std::vector<Variant> variants{}; // none: the menu's settings alone
};

// Every run of every instance, in that order, spread over the plan's threads;
// each thread owns its solutions and generator, and the instances are shared
// read-only. With a stop by cycles the records are the same whatever the
// threads, but for their seconds. `done`, when given, counts the runs ended.
std::vector<RunRecord> run_experiment(const std::vector<ExperimentInstance>& instances,
                                      const ExperimentPlan& plan,
                                      std::atomic<std::size_t>* done = nullptr);

} // namespace knapsack
