#pragma once

#include "quality/experiment.hpp"

#include <string>
#include <vector>

namespace knapsack {

// The experiment as an SVG picture, a row of three plots per instance:
// - the gap to the optimum of each method's results, as box plots (quartiles,
//   median, whiskers to the extremes), on a logarithmic scale of 1 + gap;
// - the VNS's best gap over time, the median of the runs and the band between
//   their quartiles, seconds since each run's VNS began (where its VND ended)
//   on a logarithmic scale;
// - the time-to-target plot: the share of the runs whose VNS had reached the
//   optimum by each time since the run began, a point per run that did.
// Where the optimum is 0 the gap is undefined, and the plots of gaps say so.
// With variants, every variant's VND and VNS: a hue per variant, its VND the
// lighter, each VNS timed on its variant's own clock and named in a legend;
// without, random, VND and VNS as the menu runs them.
// Each plot is a group with its frame's place in data attributes, and its
// ticks and marks carry their values, so that the picture can be read back.
// Self-contained: no font, style or script from elsewhere.
std::string experiment_svg(const std::vector<ExperimentInstance>& instances,
                           const std::vector<RunRecord>& records,
                           const std::vector<Variant>& variants = {});

} // namespace knapsack
