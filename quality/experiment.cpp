/*
 * Runs and stores the experiments. run_experiment turns every instance and run number into a task
 * and shares the tasks over threads; each task seeds its own generator with run_seed and calls
 * run_once. run_once draws a random start, then runs each variant's VND and its VNS, whose
 * improvements an Improvements observer collects, and fills one RunRecord slot by slot.
 * record_numbers flattens a record to doubles, and records_from_numbers reads them back in the
 * same order. settle_optima and records_by_instance then read finished records against the
 * instance list, whose indexes the records hold.
 */
#include "quality/experiment.hpp"

#include "model/random.hpp"
#include "platform/fnv1a.hpp"
#include "platform/vlq.hpp"
#include "platform/worker_threads.hpp"
#include "report/output.hpp"
#include "search/vnd.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace knapsack {

namespace {

// The VNS's improvements, timed on the run's clock, and the cycles it ran.
class Improvements : public VnsObserver {
  public:
    // `offset` is where the VNS started on the run's clock, so the VNS's own seconds become the
    // run's seconds.
    Improvements(std::vector<Improvement>& into, double offset) : into_(into), offset_(offset) {}
    void improved(const VnsProgress& at) override {
        // Cycles are kept two ways: an improvement reported with 4 cycles completed is stored as
        // cycle 5, while last_cycles stays 4 and becomes cycles_to_best.
        into_.push_back({offset_ + at.seconds, at.F, at.cycles + 1});
        cycles_ = at.cycles;
    }
    // cycles_run stays 0 until the VNS reports that it has finished.
    void finished(const VnsProgress& at) override { cycles_run_ = at.cycles; }
    std::int64_t last_cycles() const { return cycles_; }
    std::int64_t cycles_run() const { return cycles_run_; }

  private:
    std::vector<Improvement>& into_;
    double offset_;
    std::int64_t cycles_ = 0;
    std::int64_t cycles_run_ = 0;
};

// The variants a run runs: the menu's alone when none is given.
const std::vector<Variant>& variants_or_menu(const std::vector<Variant>& variants) {
    // The fallback is a function-local static, so the reference returned for an empty list stays
    // valid after the call.
    static const std::vector<Variant> menu{Variant{}};
    return variants.empty() ? menu : variants;
}

// SplitMix64's finaliser: every bit of the input moves every bit of the output.
std::uint64_t mixed(std::uint64_t x) {
    // Each step can be undone (adding a constant, xor with a right shift, multiplying by an odd
    // constant), so two different inputs never give the same output.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

Quantities quantities_of(const MethodResult& result) {
    // A solution string that from_vlq cannot decode yields no quantities rather than an error.
    return from_vlq(result.solution).value_or(Quantities{});
}

ExperimentInstance experiment_instance(std::string name, std::string class_name, Instance instance,
                                       double solver_seconds) {
    // `known.proven` false means `known.value` is only an upper bound found within
    // `solver_seconds`.
    const OptimumOrBound known = optimum_or_bound(instance, solver_seconds);
    return {std::move(name), std::move(class_name), std::move(instance), known.value, known.proven};
}

void settle_optima(std::vector<ExperimentInstance>& instances,
                   const std::vector<RunRecord>& records) {
    for (const RunRecord& record : records) {
        // Records whose instance index is outside the list are skipped, not read.
        if (record.instance >= instances.size()) {
            continue;
        }
        ExperimentInstance& instance = instances[record.instance];
        for (const MethodResult& result : record.methods) {
            // Only the proven flag changes, never the value. Once a result's F equals the stored
            // bound, the bound is reached and so is the optimum. The flag never goes back to
            // false.
            instance.optimum_proven = instance.optimum_proven || result.F == instance.optimum;
        }
    }
}

std::string_view method_name(Method method) {
    switch (method) {
    case Method::random:
        return "random";
    case Method::vnd:
        return "VND";
    case Method::vns:
        return "VNS";
    }
    // Reached only for a value outside the three enumerators, for example one made by a cast.
    return "";
}

Method method_at(std::size_t slot) {
    // The slots are laid out as 0 random, 1 VND and 2 VNS of variant 0, 3 VND and 4 VNS of variant
    // 1. So slot 4 gives VNS, variant_at(4) = 3 / 2 = 1, and slot_of(vns, 1) = 1 + 2 + 1 = 4.
    return slot == 0 ? Method::random : slot % 2 == 1 ? Method::vnd : Method::vns;
}

std::size_t variant_at(std::size_t slot) {
    return slot == 0 ? 0 : (slot - 1) / 2;
}

std::size_t slot_of(Method method, std::size_t variant) {
    return method == Method::random ? 0 : 1 + 2 * variant + (method == Method::vns ? 1 : 0);
}

std::vector<double> record_numbers(const RunRecord& record) {
    // A record of 3 slots whose solutions hold 10 items each, with 2 improvements, gives 5 + 3 ×
    // (6 + 10) + 1 + 2 × 3 = 60 numbers.
    std::vector<double> numbers{static_cast<double>(record.instance),
                                static_cast<double>(record.run), static_cast<double>(record.seed),
                                record.seconds, static_cast<double>(record.methods.size())};
    for (const MethodResult& result : record.methods) {
        const Quantities quantities = quantities_of(result);
        numbers.insert(numbers.end(),
                       {static_cast<double>(result.F), result.seconds_to_best,
                        static_cast<double>(result.cycles_to_best), result.seconds_at_end,
                        static_cast<double>(result.cycles_run),
                        static_cast<double>(quantities.size())});
        std::transform(quantities.begin(), quantities.end(), std::back_inserter(numbers),
                       [](std::int64_t q) { return static_cast<double>(q); });
    }
    // Slots number 1 + 2 × variants, so halving with truncation gives the variant count: 5 slots
    // give 2. improvements_of needs one later_improvements list for each variant after the first.
    for (std::size_t variant = 0; variant < record.methods.size() / 2; ++variant) {
        const std::vector<Improvement>& found = record.improvements_of(variant);
        numbers.push_back(static_cast<double>(found.size()));
        for (const Improvement& each : found) {
            numbers.insert(numbers.end(), {each.seconds, static_cast<double>(each.F),
                                           static_cast<double>(each.cycle)});
        }
    }
    return numbers;
}

std::vector<RunRecord> records_from_numbers(std::span<const double> numbers) {
    std::vector<RunRecord> records;
    std::size_t at = 0;
    // Past the end, zeros: a cut record comes out empty rather than read beyond.
    const auto next = [&] { return at < numbers.size() ? numbers[at++] : 0.0; };
    // A count, never more than the numbers left, so a damaged one cannot ask
    // for more memory than the numbers themselves take.
    const auto count = [&](std::size_t each) {
        const double n = next();
        const std::size_t left = (numbers.size() - at) / each;
        // NaN, zero and negative counts give 0, because n > 0 is false for them. Counts are capped
        // at 1e15 before the cast to an integer. With 20 numbers left and n = 1000, count(6) gives
        // 3.
        return n > 0 ? std::min(static_cast<std::size_t>(std::min(n, 1e15)), left) : 0;
    };
    // A trailing record cut short still becomes a record, with zeros where numbers ran out.
    while (at < numbers.size()) {
        RunRecord record;
        record.instance = static_cast<std::size_t>(next());
        record.run = static_cast<int>(next());
        record.seed = static_cast<std::uint32_t>(next());
        record.seconds = next();
        // At least the three slots every record has, so of() always finds them.
        record.methods.resize(std::max(count(6), kMethods.size()));
        for (MethodResult& result : record.methods) {
            result.F = static_cast<std::int64_t>(next());
            result.seconds_to_best = next();
            result.cycles_to_best = static_cast<std::int64_t>(next());
            result.seconds_at_end = next();
            result.cycles_run = static_cast<std::int64_t>(next());
            Quantities quantities(count(1));
            std::generate(quantities.begin(), quantities.end(),
                          [&] { return static_cast<std::int64_t>(next()); });
            // The quantities are re-encoded as VLQ, the same form run_once stores.
            result.solution = vlq(quantities);
        }
        for (std::size_t variant = 0; variant < record.methods.size() / 2; ++variant) {
            std::vector<Improvement>& found =
                variant == 0 ? record.improvements : record.later_improvements.emplace_back();
            found.resize(count(3));
            for (Improvement& each : found) {
                each.seconds = next();
                each.F = static_cast<std::int64_t>(next());
                each.cycle = static_cast<std::int64_t>(next());
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::vector<const RunRecord*>>
records_by_instance(std::size_t instance_count, const std::vector<RunRecord>& records) {
    // The pointers refer into `records` and are valid only while that vector is neither resized
    // nor destroyed.
    std::vector<std::vector<const RunRecord*>> by_instance(instance_count);
    for (const RunRecord& record : records) {
        if (record.instance < instance_count) {
            by_instance[record.instance].push_back(&record);
        }
    }
    return by_instance;
}

std::uint32_t run_seed(std::uint32_t seed, std::string_view instance_name, int run) {
    const std::uint64_t name = fnv1a(instance_name);
    // The seed depends only on the experiment's seed, the name and the run number. A run therefore
    // gets the same seed whatever order or thread runs it. The 64-bit mix is cut to its low 32
    // bits.
    return static_cast<std::uint32_t>(
        mixed(mixed(mixed(seed) ^ name) ^ static_cast<std::uint64_t>(run)));
}

RunRecord run_once(const std::vector<ExperimentInstance>& instances, std::size_t index, int run,
                   std::uint32_t seed, const VnsStop& stop, const std::vector<Variant>& variants) {
    using Clock = std::chrono::steady_clock;
    // `index` must be within `instances`; it is not checked.
    const Instance& instance = instances[index].instance;
    RunRecord record;
    record.instance = index;
    record.run = run;
    record.seed = seed;
    // A RunRecord starts with three slots by default. They are cleared so that the pushes below
    // lay out the slots in order: random, then each variant's VND and VNS.
    record.methods.clear();
    const auto began = Clock::now();
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    Rng rng(seed);
    Output sink = Output::discarding();
    const Solution start = random_solution(rng, instance);
    // The time to draw the start is counted on every variant's clock; the other variants' searches
    // are not.
    const double drawn = since(began);
    record.methods.push_back({start.objective(), drawn, 0, drawn, 0, vlq(start.quantities())});
    for (const Variant& variant : variants_or_menu(variants)) {
        const auto variant_began = Clock::now();
        // Each variant descends its own copy of the same start.
        Solution current = start;
        vnd(current, sink, variant.settings);
        const double descended = drawn + since(variant_began);
        record.methods.push_back(
            {current.objective(), descended, 0, descended, 0, vlq(current.quantities())});
        // After a variant's VND is pushed, two slots means this is the first variant, which fills
        // record.improvements. Every later variant appends its own list.
        std::vector<Improvement>& found = record.methods.size() == 2
                                              ? record.improvements
                                              : record.later_improvements.emplace_back();
        Improvements improvements(found, descended);
        // Every variant's VNS draws what the menu's would after the same start.
        Rng shakes = rng;
        vns(current, sink, shakes, variant.stop.value_or(stop), &improvements, variant.settings);
        // A VNS that never improved reports the VND's finish as its time to the best. last_cycles
        // is then 0.
        record.methods.push_back({current.objective(),
                                  found.empty() ? descended : found.back().seconds,
                                  improvements.last_cycles(), drawn + since(variant_began),
                                  improvements.cycles_run(), vlq(current.quantities())});
    }
    // The run's total spans every variant, unlike the per-variant clocks in the slots.
    record.seconds = since(began);
    return record;
}

std::vector<RunRecord> run_experiment(const std::vector<ExperimentInstance>& instances,
                                      const ExperimentPlan& plan, std::atomic<std::size_t>* done) {
    // With no run numbers there are no tasks, and `each` is never called, so the modulo below
    // never divides by zero.
    const std::size_t tasks = instances.size() * plan.runs.size();
    // The records are allocated up front, so each task writes only its own element and the threads
    // need no lock.
    std::vector<RunRecord> records(tasks);
    share_work(tasks, plan.threads, [&](std::size_t k) {
        // With runs [1, 2], task k = 3 is instance 3 / 2 = 1 and run runs[1] = 2.
        const std::size_t index = k / plan.runs.size();
        const int run = plan.runs[k % plan.runs.size()];
        records[k] =
            run_once(instances, index, run, run_seed(plan.seed, instances[index].name, run),
                     plan.stop, plan.variants);
        // `done` is counted only after the record is stored. A task that throws is not counted,
        // and share_work rethrows its failure here.
        if (done != nullptr) {
            ++*done;
        }
    });
    return records;
}

} // namespace knapsack
