#pragma once

#include "model/random.hpp"
#include "model/solution.hpp"
#include "search/one_unit_index.hpp"
#include "search/shakes.hpp"
#include "search/transfer_index.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace knapsack {

// The items from which the searches find their moves through indexes
// rather than by trying every move: below it the plain scans, which touch
// every item on every pass, are the faster (the menu's 50 items among them).
inline constexpr int kIndexedFrom = 160;

// True when the searches on `instance` use the indexes.
bool uses_indexes(const Instance& instance);

// A solution under search with the indexes that find the descents' moves:
// every change of a quantity goes through it, so that they follow. It can
// also take back every change since a mark, so that a search at scale tries a
// start from its incumbent and returns to it in the time of the moves it
// made, not of the items there are.
class IndexedSolution {
  public:
    // The one-unit descent scans the leading `scan_length` items.
    IndexedSolution(const Solution& solution, int scan_length);

    const Solution& solution() const { return solution_; }
    std::int64_t objective() const { return solution_.objective(); }

    // The clamped change of one item's quantity (Solution::change_quantity).
    std::int64_t change_quantity(int item, std::int64_t delta);

    // The move each descent's scan would make now, if any gains.
    std::optional<OneUnitMove> best_one_unit() const { return one_unit_.best(solution_); }
    std::optional<Transfer> best_transfer() const { return transfers_.best(solution_); }

    // The VNS's shakes, drawn as on a plain solution.
    Shaken shake(int kind, Rng& rng);

    // From here on, every change is remembered...
    void mark();
    // ...and undone, the latest first, back to the mark...
    void undo();
    // ...or kept: the mark moves here.
    void keep();

  private:
    void follow(int item, std::int64_t before);

    Solution solution_;
    OneUnitIndex one_unit_;
    TransferIndex transfers_;
    bool remembering_ = false;
    struct Change {
        int item;
        std::int64_t before;
    };
    std::vector<Change> changes_;
};

} // namespace knapsack
