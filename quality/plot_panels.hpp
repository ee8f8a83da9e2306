#pragma once

#include "quality/svg_canvas.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace knapsack {

// The experiment's three kinds of plot, each drawn into a frame from plain
// lists, one entry per method, so that a study of more methods (variants of
// a search) adds entries rather than code. Gaps are in per cent of the
// optimum, 0 at the optimum; a caller whose gaps are undefined (an optimum of
// 0) says so instead of calling these.

// A method's gap at the end of each run.
struct MethodGaps {
    std::string label;  // "VND", "VNS[b]"
    std::string colour; // an SVG colour
    std::vector<double> gaps;
    // Where whole labels would not fit beneath the boxes: the method's kind
    // ("VND") beneath its box and, beneath the neighbours that share it, the
    // name of its group ("b"). Empty: the label alone.
    std::string kind;
    std::string group;
};

// Box plots side by side, in the order given: quartiles, median, whiskers to
// the extremes, on a logarithmic scale of 1 + gap.
void gap_box_plots(SvgCanvas& svg, const Panel& p, const std::vector<MethodGaps>& methods);

// A run of a search over time, from its own start: the gap it started from,
// each improvement, and how long it ran.
struct Trajectory {
    struct Step {
        double seconds = 0; // since the search's start
        double gap = 0;
    };
    double start_gap = 0;
    std::vector<Step> improvements; // in order
    double seconds = 0;
};

struct MethodTrajectories {
    std::string label;
    std::string colour;
    std::vector<Trajectory> runs;
    std::string name; // in a legend under the plot's "VNS": "b" for "VNS[b]"
};

// The best gap so far over the seconds since each search began (a
// logarithmic scale): the median of the runs and the band between their
// quartiles, for each method given, on a linear scale made for the medians'
// fall; of several, a legend names each with its
// median's last value, where no median runs through it.
void gap_over_time(SvgCanvas& svg, const Panel& p, const std::vector<MethodTrajectories>& methods);
// Whether several methods' medians start a decade or more apart, as variants
// whose descents end far apart do, or a median falls two decades to a gap
// above 0 (from a descent's overfull result to a few per cent): then
// gap_over_time's scale is logarithmic in 1 + gap, so that no median's end
// lies flat on the axis under a fall.
bool starts_decades_apart(const std::vector<MethodTrajectories>& methods);

// The times at which the runs of a method reached the target.
struct TargetTimes {
    std::string label; // empty where the method is the plot's only one
    std::string colour;
    std::vector<double> reached_at;
    std::string name; // in the legend, under the plot's title
};

// The time-to-target plot: for each method, the i-th (from 1) fastest of its
// runs that reached the target, at its time and at height i / runs, every run
// counted, so that the last point's height is the share of the runs that
// reached it; the methods told apart by colour and marker, and how many of
// each reached the target written at the bottom right.
void time_to_target(SvgCanvas& svg, const Panel& p, std::vector<TargetTimes> methods,
                    std::size_t runs, double latest);

} // namespace knapsack
