#include "search/indexed_solution.hpp"

namespace knapsack {

bool uses_indexes(const Instance& instance) {
    return kIndexedMoves && instance.item_count >= kIndexedFrom;
}

IndexedSolution::IndexedSolution(const Solution& solution, int scan_length)
    : solution_(solution), one_unit_(solution_, scan_length), transfers_(solution_) {}

void IndexedSolution::follow(int item, std::int64_t before) {
    const std::int64_t now = solution_.quantity(item);
    if (now == before) {
        return;
    }
    if (remembering_) {
        changes_.push_back({item, before});
    }
    // The indexes know only what each item can do: give (a unit to spare)
    // and receive (room for one more). Most changes leave both as they were.
    const std::int64_t limit = solution_.instance().limits[static_cast<std::size_t>(item)];
    if ((now > 0) != (before > 0) || (now < limit) != (before < limit)) {
        one_unit_.changed(solution_, item);
        transfers_.changed(solution_, item);
    }
}

std::int64_t IndexedSolution::change_quantity(int item, std::int64_t delta) {
    const std::int64_t before = solution_.quantity(item);
    const std::int64_t result = solution_.change_quantity(item, delta);
    follow(item, before);
    return result;
}

Shaken IndexedSolution::shake(int kind, Rng& rng) {
    const Quantities& quantities = solution_.quantities();
    // A shake changes at most two items by a unit each, and says which.
    const Shaken shaken = kind == 1 ? shake_single(solution_, rng) : shake_pair(solution_, rng);
    for (int k = 0; k < shaken.count; ++k) {
        const Shaken::Change& change = shaken.changes[static_cast<std::size_t>(k)];
        follow(change.item, quantities[static_cast<std::size_t>(change.item)] - change.delta);
    }
    return shaken;
}

void IndexedSolution::mark() {
    remembering_ = true;
    changes_.clear();
}

void IndexedSolution::undo() {
    remembering_ = false;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        change_quantity(change->item, change->before - solution_.quantity(change->item));
    }
    changes_.clear();
    remembering_ = true;
}

void IndexedSolution::keep() {
    changes_.clear();
}

} // namespace knapsack
