#pragma once

#include "model/evaluation.hpp"
#include "model/solution.hpp"
#include "report/output.hpp"
#include "search/indexed_solution.hpp"
#include "search/search_settings.hpp"
#include "search/shakes.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace knapsack {

// vnd draws nothing, so its trace depends on its start alone; and while the VNS
// incumbent stands, every start is the incumbent changed by one shake. So the
// memo keeps the trace of each start whose descent did not beat the incumbent,
// and replays it when that shake comes back instead of descending again. Where
// the output is thrown away (the experiments' runs) no trace is made or kept,
// only the mark that the start was descended and did not beat the incumbent.
// It is only a cache: when the heap refuses it anything or it holds kMaxBytes,
// the search descends afresh, and its output is the same either way. A slot
// for every shake there can be, (2 * items + 1)^2 of them, up to kMostItems
// items; beyond, a table of the shakes seen, bounded by the same bytes.
class TraceMemo {
  public:
    // Keeps at most `max_bytes` of traces; past them, starts are descended
    // afresh. Every descent runs with `settings`, so one memo serves one VNS.
    explicit TraceMemo(Output& out, std::size_t max_bytes = kMaxBytes,
                       const SearchSettings& settings = {});
    TraceMemo(const TraceMemo&) = delete;
    TraceMemo& operator=(const TraceMemo&) = delete;
    TraceMemo(TraceMemo&&) = delete;
    TraceMemo& operator=(TraceMemo&&) = delete;
    ~TraceMemo() = default;

    // vnd from `start`, the incumbent changed by `shaken`, with its trace going
    // to the output. When the same shake of the same incumbent was descended
    // before, the trace kept then is written instead and `start` is left as it
    // is: its descent did not beat the incumbent, so neither does it. The VNS
    // replaces its incumbent only by a strictly better one, so the memo knows
    // the incumbent by its totals; a new one makes every kept trace stale, and
    // they are dropped. True when the trace was replayed, and `start` left.
    bool vnd(const Solution& incumbent, Solution& start, const Shaken& shaken);
    // The same at scale: `start` is the incumbent (of these totals and
    // objective) shaken in place; true when its descent was replayed, and so
    // not run.
    bool vnd(Totals incumbent, std::int64_t incumbent_F, IndexedSolution& start,
             const Shaken& shaken);

    // Bounds the memory of the traces.
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    // Items up to which every shake has a slot of its own.
    static constexpr int kMostItems = 255;

  private:
    using Trace = std::shared_ptr<const std::string>;
    // Empties the memo for a new incumbent; false when it cannot keep anything.
    bool follow(Totals incumbent, int items);
    std::uint64_t slot_of(const Shaken& shaken) const;
    const Trace* kept(std::uint64_t slot) const;
    // Runs `descend` with its trace recorded where it can be kept, and keeps
    // it when the start did not beat the incumbent.
    template <typename Descend>
    void descend_and_keep(std::uint64_t slot, std::int64_t incumbent_F, Descend descend);
    void keep(std::uint64_t slot, std::string trace);

    Output& out_;
    std::size_t max_bytes_;
    SearchSettings settings_;
    std::optional<Totals> incumbent_;
    std::uint64_t side_ = 0; // codes of a one-unit change: 1..2 * items, and 0
    bool dense_ = false;
    // By slot, none where none is kept; shared, so that a page that shows the
    // latest output keeps a replay without a copy (see Output::Keep).
    std::vector<Trace> traces_;
    std::vector<std::size_t> kept_; // the dense slots that hold a trace
    std::unordered_map<std::uint64_t, Trace> sparse_;
    std::size_t bytes_ = 0;
};

} // namespace knapsack
