#include "instances/solver_optimum.hpp"

#include "model/evaluation.hpp"

#ifdef KNAPSACK_HAS_CBC
#include <Cbc_C_Interface.h>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace knapsack {

#ifndef KNAPSACK_HAS_CBC

bool solver_available() {
    return false;
}

SolverResult solver_optimum(const Instance& /*instance*/, double /*seconds*/,
                            std::int64_t /*linear_bound*/) {
    return {};
}

#else

namespace {

// Doubles hold every integer up to 2^53; the solver's tolerances need a margin.
constexpr std::int64_t kTrusted = std::int64_t{1} << 50;

// CBC's solve keeps static state in its command-line machinery: one at a time.
std::mutex& solver_mutex() {
    static std::mutex mutex;
    return mutex;
}

struct ModelDeleter {
    void operator()(Cbc_Model* model) const { Cbc_deleteModel(model); }
};

// The items the solver chooses among; the others' quantities are settled.
struct Setup {
    std::vector<std::size_t> free;
    Quantities settled;
    bool overfilling_may_pay = false;
    bool trusted = true;
};

Setup set_up(const Instance& instance) {
    Setup setup;
    setup.settled.assign(instance.limits.size(), 0);
    setup.overfilling_may_pay = instance.capacity < 0;
    std::int64_t profits = 0;
    for (std::size_t i = 0; i < instance.limits.size(); ++i) {
        const std::int64_t p = instance.profits[i];
        const std::int64_t m = instance.limits[i];
        if (p <= 0 || m <= 0) {
            continue;
        }
        profits += p * m;
        if (instance.weights[i] == 0) {
            setup.settled[i] = m;
            continue;
        }
        setup.free.push_back(i);
        setup.overfilling_may_pay = setup.overfilling_may_pay || p >= instance.penalty;
    }
    setup.trusted = profits <= kTrusted && instance.penalty <= kTrusted &&
                    instance.capacity <= kTrusted && instance.capacity >= -kTrusted;
    return setup;
}

// The solver's solution as quantities, when every value is a whole number
// within its item's limits.
std::optional<Quantities> quantities_of(const Instance& instance, const Setup& setup,
                                        const double* solution) {
    Quantities quantities = setup.settled;
    for (std::size_t j = 0; j < setup.free.size(); ++j) {
        const double x = solution[j];
        const double rounded = std::round(x);
        const std::size_t i = setup.free[j];
        if (!(std::fabs(x - rounded) <= 1e-6) || rounded < 0 ||
            rounded > static_cast<double>(instance.limits[i])) {
            return std::nullopt;
        }
        quantities[i] = static_cast<std::int64_t>(rounded);
    }
    return quantities;
}

} // namespace

bool solver_available() {
    return true;
}

SolverResult solver_optimum(const Instance& instance, double seconds, std::int64_t linear_bound) {
    Setup setup = set_up(instance);
    SolverResult result;
    if (!setup.trusted) {
        return result;
    }
    if (setup.free.empty()) {
        result.found = objective_of(instance, totals_of(instance, setup.settled));
        result.bound = result.found;
        result.quantities = std::move(setup.settled);
        result.proven = *result.found <= linear_bound;
        return result;
    }
    if (!(seconds > 0)) {
        return result;
    }

    // One row, sum w*x - e <= capacity, in compressed columns.
    const std::size_t columns = setup.free.size() + (setup.overfilling_may_pay ? 1 : 0);
    std::vector<int> starts(columns + 1);
    std::vector<int> rows(columns, 0);
    std::vector<double> coefficients(columns);
    std::vector<double> lower(columns, 0.0);
    std::vector<double> upper(columns);
    std::vector<double> objective(columns);
    for (std::size_t j = 0; j < setup.free.size(); ++j) {
        const std::size_t i = setup.free[j];
        coefficients[j] = static_cast<double>(instance.weights[i]);
        upper[j] = static_cast<double>(instance.limits[i]);
        objective[j] = static_cast<double>(instance.profits[i]);
    }
    if (setup.overfilling_may_pay) {
        const std::size_t e = columns - 1;
        coefficients[e] = -1.0;
        upper[e] =
            static_cast<double>(std::max<std::int64_t>(0, instance.penalty - instance.capacity));
        objective[e] = -static_cast<double>(instance.penalty);
    }
    for (std::size_t j = 0; j <= columns; ++j) {
        starts[j] = static_cast<int>(j);
    }
    const double row_lower = -DBL_MAX;
    const auto row_upper = static_cast<double>(instance.capacity);

    const std::lock_guard lock(solver_mutex());
    const std::unique_ptr<Cbc_Model, ModelDeleter> model(Cbc_newModel());
    Cbc_loadProblem(model.get(), static_cast<int>(columns), 1, starts.data(), rows.data(),
                    coefficients.data(), lower.data(), upper.data(), objective.data(), &row_lower,
                    &row_upper);
    for (std::size_t j = 0; j < columns; ++j) {
        Cbc_setInteger(model.get(), static_cast<int>(j)); // e too: it is whole at every optimum
    }
    Cbc_setObjSense(model.get(), -1.0); // maximise
    Cbc_setLogLevel(model.get(), 0);
    // The objective is whole at every whole solution, so a gap below one unit
    // between the best solution and the best bound proves the solution best;
    // the margin below 1 absorbs the bound's rounding.
    Cbc_setAllowableGap(model.get(), 0.999);
    Cbc_setParameter(model.get(), "timeMode", "elapsed");
    if (std::isfinite(seconds)) {
        Cbc_setMaximumSeconds(model.get(), seconds);
    }
    Cbc_solve(model.get());

    // The constant the settled items add, which the solver never saw.
    const std::int64_t settled = totals_of(instance, setup.settled).profit;
    const double* solution = Cbc_bestSolution(model.get());
    std::optional<Quantities> quantities;
    if (solution != nullptr) {
        quantities = quantities_of(instance, setup, solution);
    }
    bool claim_holds = false;
    if (quantities) {
        result.found = objective_of(instance, totals_of(instance, *quantities));
        result.quantities = std::move(*quantities);
        const double claimed = Cbc_getObjValue(model.get()) + static_cast<double>(settled);
        claim_holds = std::fabs(claimed - static_cast<double>(*result.found)) <= 0.5;
    }
    const double bound = Cbc_getBestPossibleObjValue(model.get()) + static_cast<double>(settled);
    // A bound below its own solution is no bound. The solver's bound is a
    // double within its tolerances: a little slack is given back before
    // rounding down, so that 1233.9999999 stays 1234.
    if (std::isfinite(bound) && std::fabs(bound) < static_cast<double>(kTrusted) &&
        (!result.found || bound >= static_cast<double>(*result.found) - 0.5)) {
        const double slack = 1e-9 * std::fabs(bound) + 1e-6;
        result.bound = static_cast<std::int64_t>(std::floor(bound + slack));
    }
    result.proven =
        Cbc_isProvenOptimal(model.get()) != 0 && claim_holds && *result.found <= linear_bound;
    return result;
}

#endif

} // namespace knapsack
