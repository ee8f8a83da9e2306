// How long the solver takes to prove the optimum of each class at the field's
// sizes (R = 1,000, limits 5..10, capacity half the total weight), and how far
// the linear bound lies above it. A table, not a Google Benchmark: each row is
// one solve, up to the time limit (10 s unless given). Unproven, "found" is the
// best solution and "bound" the lower of the two bounds, and the gap shown is
// the linear bound's to the solution, at least its gap to the optimum.
//   cmake --build --preset release --target optimum_bench
//   build/release/bench/optimum_bench [SECONDS [SEEDS]]
#include "instances/instance_classes.hpp"
#include "instances/linear_bound.hpp"
#include "instances/solver_optimum.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace knapsack;
    double seconds = 10.0;
    long seeds = 1;
    char* end = nullptr;
    if (argc > 1) {
        seconds = std::strtod(argv[1], &end);
    }
    if (argc > 2 && *end == '\0') {
        seeds = std::strtol(argv[2], &end, 10);
    }
    if (argc > 3 || (end != nullptr && *end != '\0') || !(seconds > 0) || seeds < 1 ||
        seeds > 1000) {
        std::fputs("uso: optimum_bench [SEGUNDOS > 0 [SEMENTES 1..1000]]\n", stderr);
        return 2;
    }
    if (!solver_available()) {
        std::puts("esta compilacao nao tem o resolvedor (KNAPSACK_WITH_CBC)");
        return 1;
    }
    std::printf("%-28s %6s %4s %8s %6s %10s %10s %10s %6s %9s\n", "class", "n", "seed", "solver s",
                "proven", "found", "bound", "LP bound", "LP gap", "LP gap %");
    for (const InstanceClass instance_class : kInstanceClasses) {
        for (const int n : {1000, 3000, 10000}) {
            for (long seed = 1; seed <= seeds; ++seed) {
                ClassSettings settings;
                settings.item_count = n;
                settings.range = 1000;
                settings.least_limit = 5;
                settings.most_limit = 10;
                settings.capacity = {CapacityRule::Kind::share, 0, 1, 2, "0.5"};
                settings.keyed = true;
                const Instance instance = generate_class_instance(
                    instance_class, static_cast<std::uint32_t>(seed), settings);
                const LinearBound linear = linear_bound(instance);
                const auto start = std::chrono::steady_clock::now();
                const SolverResult solved = solver_optimum(instance, seconds, linear.value);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                const std::int64_t found = solved.found.value_or(0);
                const std::int64_t bound =
                    std::min(linear.value, solved.bound.value_or(linear.value));
                std::printf("%-28s %6d %4ld %8.2f %6s %10lld %10lld %10lld %6lld %9.5f\n",
                            std::string(class_name(instance_class)).c_str(), n, seed, took.count(),
                            solved.proven ? "yes" : "no", static_cast<long long>(found),
                            static_cast<long long>(bound), static_cast<long long>(linear.value),
                            static_cast<long long>(linear.value - found),
                            100.0 * static_cast<double>(linear.value - found) /
                                static_cast<double>(found));
                (void)std::fflush(stdout);
            }
        }
    }
}
