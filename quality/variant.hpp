#pragma once

#include "search/search_settings.hpp"
#include "search/vns.hpp"

#include <optional>
#include <string>
#include <vector>

namespace knapsack {

// Settings of the search that a study runs beside others, from the same
// starts, so that their results pair up run by run.
struct Variant {
    std::string name; // empty for the menu's, reported as plain "VND" and "VNS"
    SearchSettings settings{};
    std::optional<VnsStop> stop{}; // none: the experiment's
};

// The methods of a run, in its record's order: "random", then "VND[NAME]" and
// "VNS[NAME]" for each variant; without variants "random", "VND", "VNS".
std::vector<std::string> method_labels(const std::vector<Variant>& variants);

// What each method of a run (by slot, as method_labels) runs with: "random",
// "scan=F" for a VND, settings_text for a VNS.
std::vector<std::string> method_settings(const std::vector<Variant>& variants, const VnsStop& stop);

// What a variant runs with, as --variant takes it: "scan=0.8,shakes=2,cycles=300"
// or "...,seconds=1", `stop` standing in where the variant has none.
std::string settings_text(const Variant& variant, const VnsStop& stop);

} // namespace knapsack
