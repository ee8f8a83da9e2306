#include "search/vns.hpp"

#include "report/reports.hpp"
#include "search/descents.hpp"
#include "search/shakes.hpp"
#include "search/trace_memo.hpp"

#include <chrono>

namespace knapsack {

namespace {

using Clock = std::chrono::steady_clock;

// A replayed cycle takes a fraction of a microsecond, and where the clock is a
// call into a browser's script it costs about as much as one, while ticking
// only every 0.1 ms there. So the clock is read once every so many cycles: the
// search stops, and its progress is told, a few microseconds late while the
// memo replays, and up to about a millisecond late right after an
// improvement, when every start is descended afresh.
constexpr std::int64_t kCyclesPerClockRead = 64;

std::int64_t clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
}

void print_vns_result(Output& out, const Solution& solution, const VnsStop& stop) {
    if (stop.limits_cycles()) {
        print_vns_cycles_block(out, stop.cycles(), solution);
    } else {
        print_vns_block(out, stop.seconds(), solution);
    }
    out.put(kFoundHeading);
    print_solution_table(out, solution);
}

// One cycle of shake kinds: shake a copy of the incumbent (one unit of one
// item, then, when there are two kinds, one unit of two items), descend, keep
// it when strictly better, back to the first kind after every improvement;
// `improved` hears of each.
//
// Never inlined: a WebAssembly engine optimises a function only between its
// calls, never while one runs, and vns runs its loop in one call.
// The count of kinds is a template argument, so the menu's cycle is compiled
// as it was before the count could change.
// The copy is made again from the incumbent only after a descent moved it:
// a replayed start differs from the incumbent by its shake alone, which is
// taken back in a move or two instead of copying every item.
template <int kKinds, typename Improved>
[[gnu::noinline]] void shake_cycle(Solution& incumbent, Solution& copy, bool& copied,
                                   TraceMemo& descent, Rng& rng, const Improved& improved) {
    int k = 1;
    while (k <= kKinds) {
        if (!copied) {
            copy = incumbent;
        }
        const Shaken shaken = k == 1 ? shake_single(copy, rng) : shake_pair(copy, rng);
        const bool replayed = descent.vnd(incumbent, copy, shaken);
        if (copy.objective() > incumbent.objective()) {
            incumbent = copy;
            copied = true;
            k = 1;
            improved();
        } else {
            copied = replayed;
            if (replayed) {
                for (int c = shaken.count; c-- > 0;) {
                    const Shaken::Change& change = shaken.changes[static_cast<std::size_t>(c)];
                    copy.change_quantity(change.item, -change.delta);
                }
            }
            ++k;
        }
    }
}

// The same cycle at scale, on one working solution indexed for the
// descents: each start is the incumbent shaken in place and descended, and
// kept by moving the mark when strictly better, or taken back move by move.
template <int kKinds, typename Improved>
[[gnu::noinline]] void shake_cycle(IndexedSolution& work, TraceMemo& descent, Rng& rng,
                                   const Improved& improved) {
    int k = 1;
    while (k <= kKinds) {
        const Totals incumbent = work.solution().totals();
        const std::int64_t incumbent_F = work.objective();
        const Shaken shaken = work.shake(k, rng);
        descent.vnd(incumbent, incumbent_F, work, shaken);
        if (work.objective() > incumbent_F) {
            work.keep();
            k = 1;
            improved();
        } else {
            work.undo();
            ++k;
        }
    }
}

// The search's loop, whichever cycle it runs.
template <typename Cycle>
void search(const Solution& incumbent, const VnsStop& stop, VnsObserver* observer,
            const Cycle& cycle) {
    const auto started = Clock::now();
    const std::int64_t start = clock_ms();
    std::int64_t last = start;
    std::int64_t cycles = 0;
    if (observer != nullptr) {
        observer->started({0.0, 0, incumbent.objective()});
    }
    const auto improved = [&] {
        if (observer != nullptr) {
            const std::chrono::duration<double> elapsed = Clock::now() - started;
            observer->improved({elapsed.count(), cycles, incumbent.objective()});
        }
    };
    while (!stop.reached(last - start, cycles)) {
        cycle(improved);
        ++cycles;
        if (cycles % kCyclesPerClockRead == 0) {
            last = clock_ms();
        }
        if (observer != nullptr) {
            observer->cycle_ended(
                {static_cast<double>(last - start) * 0.001, cycles, incumbent.objective()});
        }
    }
    if (observer != nullptr) {
        observer->finished(
            {static_cast<double>(last - start) * 0.001, cycles, incumbent.objective()});
    }
}

} // namespace

void vns(Solution& incumbent, Output& out, Rng& rng, const VnsStop& stop, VnsObserver* observer,
         const SearchSettings& settings) {
    const bool single_only = settings.shake_kinds == 1;
    if (uses_indexes(incumbent.instance())) {
        IndexedSolution work(incumbent,
                             scan_length(incumbent.instance().item_count, settings.scan_fraction));
        TraceMemo descent(out, TraceMemo::kMaxBytes, settings);
        work.mark();
        search(work.solution(), stop, observer, [&](const auto& improved) {
            if (single_only) {
                shake_cycle<1>(work, descent, rng, improved);
            } else {
                shake_cycle<2>(work, descent, rng, improved);
            }
        });
        incumbent = work.solution();
        print_vns_result(out, incumbent, stop);
        return;
    }
    // Made once; the loop refills it from the incumbent before every shake.
    // cppcheck-suppress unreadVariable ; only the allocation is wanted here
    Solution copy = incumbent;
    // vnd, or the replay of a trace it printed before from the same start.
    TraceMemo descent(out, TraceMemo::kMaxBytes, settings);
    bool copied = true;
    search(incumbent, stop, observer, [&](const auto& improved) {
        // The single shake alone, or both kinds as the menu has them.
        if (single_only) {
            shake_cycle<1>(incumbent, copy, copied, descent, rng, improved);
        } else {
            shake_cycle<2>(incumbent, copy, copied, descent, rng, improved);
        }
    });
    print_vns_result(out, incumbent, stop);
}

} // namespace knapsack
