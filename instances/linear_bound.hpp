#pragma once

#include "model/instance.hpp"

#include <cstdint>

namespace knapsack {

// The optimum of the linear relaxation, where quantities may be fractional:
// an upper bound on the best objective that costs one sort, at any size.
struct LinearBound {
    // The relaxation's optimum rounded down, which stays a bound because every
    // integer solution's objective is an integer.
    std::int64_t value = 0;
    // The relaxation's best solution has whole quantities: then it is a
    // solution of the instance, and `value` is the exact optimum.
    bool integral = false;
};

// The greedy by profit per unit of weight: items without a positive profit
// left out, weightless ones with a profit taken whole, then the others in
// decreasing profit per weight, each whole while it fits, the first that does
// not fit taken in the fraction that fills the knapsack. Past the capacity a
// unit costs the penalty per unit of weight, so exactly the items worth more
// per unit of weight than the penalty are taken whole beyond it, and they
// come first in that order. Exact in 64-bit integers (products past 64 bits
// are compared and divided in 128), for any instance whose sums fit in 64
// bits (sums_fit), as every study's do.
LinearBound linear_bound(const Instance& instance);

} // namespace knapsack
