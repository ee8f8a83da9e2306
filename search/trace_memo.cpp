/*
 * Caches, for each shake of the current VNS incumbent, the text written by a descent from that
 * start that did not beat the incumbent, and writes it back when the shake recurs. follow resets
 * the memo whenever the incumbent's totals change. slot_of numbers a shake, and kept looks the
 * number up in the dense vector or the sparse map. descend_and_keep runs the descent and copies
 * its output into a recording, which keep stores within the byte bound.
 */
#include "search/trace_memo.hpp"

#include "search/vnd.hpp"

#include <new>
#include <utility>

namespace knapsack {

namespace {

// Roughly what a table entry costs beside its trace.
constexpr std::size_t kEntryBytes = 64;

} // namespace

TraceMemo::TraceMemo(Output& out, std::size_t max_bytes, const SearchSettings& settings)
    : out_(out), max_bytes_(max_bytes), settings_(settings) {}

bool TraceMemo::follow(Totals incumbent, int items) {
    // Incumbents are told apart by weight and profit alone, so equal totals keep every stored
    // trace.
    if (incumbent_ && incumbent_->weight == incumbent.weight &&
        incumbent_->profit == incumbent.profit) {
        return dense_ ? !traces_.empty() : true;
    }
    incumbent_ = incumbent;
    // Only slots that hold a trace are reset, so a new incumbent costs time in proportion to the
    // kept traces, not the (2 * kMostItems + 1)^2 slots.
    for (const std::size_t slot : kept_) {
        traces_[slot].reset();
    }
    kept_.clear();
    sparse_.clear();
    bytes_ = 0;
    // A one-unit change codes as 1 to 2 * items and 0 means no change, hence this base.
    side_ = 2 * static_cast<std::uint64_t>(items) + 1;
    dense_ = items <= kMostItems;
    // The dense table is sized once and reused for later incumbents. If it cannot be allocated,
    // follow returns false and every start is descended without the memo.
    if (dense_ && traces_.empty()) {
        try {
            traces_.resize(static_cast<std::size_t>(side_ * side_));
            kept_.reserve(traces_.size());
        } catch (const std::bad_alloc&) {
            traces_.clear(); // no room for the slots: nothing is kept
        }
    }
    return dense_ ? !traces_.empty() : true;
}

std::uint64_t TraceMemo::slot_of(const Shaken& shaken) const {
    std::uint64_t slot = 0;
    for (int k = 0; k < shaken.count; ++k) {
        const Shaken::Change& change = shaken.changes[static_cast<std::size_t>(k)];
        // Changes are digits in base side_, each at least 1. Example with 3 items, so side_ 7: a
        // single +1 on item 1 is digit 4, slot 4. Item 0 down then item 2 up are digits 1 and 6,
        // slot 13. A pair's slot is at least side_, so it never meets a single's.
        slot =
            slot * side_ + static_cast<std::uint64_t>(change.item) * 2 + (change.delta > 0 ? 2 : 1);
    }
    return slot;
}

const TraceMemo::Trace* TraceMemo::kept(std::uint64_t slot) const {
    if (dense_) {
        const Trace& trace = traces_[static_cast<std::size_t>(slot)];
        return trace ? &trace : nullptr;
    }
    const auto found = sparse_.find(slot);
    return found == sparse_.end() ? nullptr : &found->second;
}

void TraceMemo::keep(std::uint64_t slot, std::string trace) {
    // A sparse entry is charged kEntryBytes beside its text; dense slots are already allocated.
    const std::size_t size = trace.size() + (dense_ ? 0 : kEntryBytes);
    if (bytes_ + size > max_bytes_) {
        return;
    }
    try {
        Trace kept_trace = std::make_shared<const std::string>(std::move(trace));
        if (dense_) {
            traces_[static_cast<std::size_t>(slot)] = std::move(kept_trace);
            kept_.push_back(static_cast<std::size_t>(slot)); // within the room reserved
        } else {
            sparse_.emplace(slot, std::move(kept_trace));
        }
        bytes_ += size;
    } catch (const std::bad_alloc&) {
        // Not kept: this start will be descended again if it comes back.
    }
}

template <typename Descend>
void TraceMemo::descend_and_keep(std::uint64_t slot, std::int64_t incumbent_F, Descend descend) {
    // At the bound nothing more can be kept, so the descent runs without recording.
    if (bytes_ >= max_bytes_) {
        descend(out_);
        return;
    }
    if (out_.discards()) {
        // Nobody reads the trace: only that the start did not beat the
        // incumbent is worth keeping.
        if (descend(out_) <= incumbent_F) {
            // The empty trace still marks the slot, and a replay of it writes the empty string.
            keep(slot, {});
        }
        return;
    }
    // Recorded through a sink of its own, which passes every chunk on.
    struct Recording {
        std::string trace;
        bool whole = true; // false once the heap refused it a chunk
    } recording;
    Output recorder(
        [&](std::string_view chunk) {
            out_.put(chunk);
            if (!recording.whole) {
                return;
            }
            try {
                recording.trace.append(chunk);
            } catch (const std::bad_alloc&) {
                recording.whole = false;
                // Swapping with an empty string frees the partial text at once; later chunks are
                // still passed on to out_.
                std::string().swap(recording.trace);
            }
        },
        Output::kSmallCapacity);
    const std::int64_t F = descend(recorder);
    // The recorder is flushed first, so every chunk has reached both out_ and the recording before
    // the trace is read.
    recorder.flush();
    // Only a start that did not beat the incumbent is kept, so a replay never
    // changes it.
    if (recording.whole && F <= incumbent_F) {
        keep(slot, std::move(recording.trace));
    }
}

bool TraceMemo::vnd(const Solution& incumbent, Solution& start, const Shaken& shaken) {
    if (!follow(incumbent.totals(), incumbent.instance().item_count)) {
        knapsack::vnd(start, out_, settings_);
        return false;
    }
    const std::uint64_t slot = slot_of(shaken);
    if (const Trace* trace = kept(slot)) {
        out_.put(*trace);
        return true;
    }
    descend_and_keep(slot, incumbent.objective(), [&](Output& out) {
        knapsack::vnd(start, out, settings_);
        return start.objective();
    });
    return false;
}

bool TraceMemo::vnd(Totals incumbent, std::int64_t incumbent_F, IndexedSolution& start,
                    const Shaken& shaken) {
    if (!follow(incumbent, start.solution().instance().item_count)) {
        knapsack::vnd(start, out_);
        return false;
    }
    const std::uint64_t slot = slot_of(shaken);
    if (const Trace* trace = kept(slot)) {
        out_.put(*trace);
        return true;
    }
    descend_and_keep(slot, incumbent_F, [&](Output& out) {
        knapsack::vnd(start, out);
        return start.objective();
    });
    return false;
}

} // namespace knapsack
