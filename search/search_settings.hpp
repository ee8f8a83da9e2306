#pragma once

namespace knapsack {

// Share of the items the one-unit descent scans when the VND runs it.
inline constexpr double kScanFraction = 0.8;

// The choices the VND and the VNS make that a study may vary; by default the
// menu's, which are the only ones the menu ever uses.
struct SearchSettings {
    // Share of the leading items the VND's one-unit descent scans: 0 < F <= 1.
    double scan_fraction = kScanFraction;
    // The VNS's shake kinds, in turn: 2 is the single shake then the pair
    // shake, 1 the single shake alone.
    int shake_kinds = 2;
};

} // namespace knapsack
