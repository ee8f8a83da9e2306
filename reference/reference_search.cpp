/*
 * Runs a bounded-knapsack local search over quantity arrays s, with each s[i] from 0 to the item's
 * limit, scoring each array by profit minus a penalty for every unit of weight over capacity.
 * Every search takes a raw array plus W and F by reference, and the caller must keep these equal
 * to the array's weight and objective. Each trial move is applied with change_quantity, rescored
 * by a full pass over the items, and then undone. vnd alternates the two descents on a working
 * copy until neither improves it, vns wraps vnd with a random shake per neighbourhood, and
 * run_program drives both from a text menu over three fixed files of 50 values.
 */
#include "reference_search.hpp"

#include <chrono>
#include <vector>

namespace knapsack::reference {

namespace {

// The instance as plain arrays, with the penalty worked out here.
struct Problem {
    int n;
    std::int64_t capacity;
    // Borrowed from the Instance's vectors, so a Problem is valid only while that Instance lives
    // and its vectors are not resized.
    const std::int64_t* w;
    const std::int64_t* p;
    const std::int64_t* l;
    std::int64_t penalty;
};

Problem problem_of(const Instance& instance) {
    Problem problem{instance.item_count,     instance.capacity,      instance.weights.data(),
                    instance.profits.data(), instance.limits.data(), 0};
    std::int64_t heaviest = 0;
    for (int i = 0; i < problem.n; ++i) {
        heaviest += problem.w[i] * problem.l[i];
    }
    // The penalty is the knapsack's weight with every item at its limit; e.g. weights 3 and 5 with
    // limits 2 and 1 give 3*2 + 5*1 = 11.
    problem.penalty = heaviest;
    return problem;
}

std::int64_t total_weight(const Problem& problem, const std::int64_t* s) {
    std::int64_t W = 0;
    for (int i = 0; i < problem.n; ++i) {
        W += problem.w[i] * s[i];
    }
    return W;
}

std::int64_t infeasibility(std::int64_t W, std::int64_t capacity) {
    return W - capacity > 0 ? W - capacity : 0;
}

std::int64_t objective(const Problem& problem, const std::int64_t* s, std::int64_t inf) {
    std::int64_t F = 0;
    for (int i = 0; i < problem.n; ++i) {
        if (s[i] != 0) {
            F += problem.p[i] * s[i];
        }
    }
    // Each unit over capacity costs one penalty; e.g. profit 40, W 105, capacity 100 and penalty
    // 11 give 40 - 5*11 = -15.
    return F - inf * problem.penalty;
}

std::int64_t value(const Problem& problem, const std::int64_t* s, std::int64_t W) {
    return objective(problem, s, infeasibility(W, problem.capacity));
}

// Returns the change actually made, with delta's sign, and callers pass it back negated to undo a
// trial. With a delta of +1 at the limit, or -1 at zero, nothing moves and 0 is returned.
std::int64_t change_quantity(const Problem& problem, std::int64_t* s, int i, std::int64_t delta) {
    if (delta > 0) {
        if (s[i] + delta > problem.l[i]) {
            s[i] = problem.l[i];
            return 0;
        }
        s[i] += delta;
        return delta;
    }
    if (s[i] + delta < 0) {
        const std::int64_t removed = -s[i];
        s[i] = 0;
        return removed;
    }
    s[i] += delta;
    return delta;
}

std::int64_t random_below(Rng& rng, std::int64_t k) {
    // A k of 0 yields 0 rather than dividing by zero.
    if (k == 0) {
        return 0;
    }
    return static_cast<std::int64_t>(rng()) % k;
}

void print_block_body(std::FILE* out, std::int64_t F, std::int64_t W, std::int64_t capacity) {
    std::fprintf(out, "Funcao objetivo: %lld\n", static_cast<long long>(F));
    std::fprintf(out, "Peso da mochila: %lld    Inviabilidade = %lld \n", static_cast<long long>(W),
                 static_cast<long long>(infeasibility(W, capacity)));
    std::fprintf(out, "-------------------------------------------------\n");
}

void print_block(std::FILE* out, const char* title, std::int64_t F, std::int64_t W,
                 std::int64_t capacity) {
    std::fprintf(out, "-------------------------------------------------\n");
    std::fprintf(out, "%s", title);
    print_block_body(out, F, W, capacity);
}

// Both searches keep their working copy only when it is strictly better.
void keep_if_better(const std::vector<std::int64_t>& copy, std::int64_t cw, std::int64_t cf,
                    std::int64_t* solution, std::int64_t& W, std::int64_t& F, int& k) {
    // Ties keep the current solution. k returns to the first neighbourhood after an improvement
    // and advances by one otherwise; callers stop once k passes their last neighbourhood.
    if (F < cf) {
        for (std::size_t i = 0; i < copy.size(); ++i) {
            solution[i] = copy[i];
        }
        F = cf;
        W = cw;
        k = 1;
    } else {
        ++k;
    }
}

long long clock_ms() {
    using namespace std::chrono;
    // Only differences between readings are used, so the steady clock's epoch does not matter.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void print_solution_table(std::FILE* out, const std::int64_t* solution, const std::int64_t* weights,
                          int count) {
    std::fprintf(out, " [s]  |  [w] \n");
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, " [%lld]  |  [%lld]\n", static_cast<long long>(solution[i]),
                     static_cast<long long>(weights[i]));
    }
}

void descent_1opt(std::FILE* out, const Instance& instance, std::int64_t* solution, std::int64_t& W,
                  std::int64_t& F, double scan_fraction) {
    const Problem problem = problem_of(instance);
    // Only the first m items are tried: with 50 items and a fraction of 0.8, the scan covers items
    // 0 to 39. A negative fraction gives no scan, so the loop ends after one pass without change.
    int m = static_cast<int>(problem.n * scan_fraction);
    if (m <= 0) {
        m = 0;
    }
    bool improved = true;
    while (improved) {
        // Each pass tries every allowed unit move from the current solution and makes only the
        // best one. Because best_gain starts at 0, only strictly improving moves are taken, so the
        // loop ends at a local optimum.
        std::int64_t best_gain = 0;
        int best_item = 0;
        std::int64_t best_change = 0;
        for (int i = 0; i < m; ++i) {
            // g is 0 when item i is at its limit, and the undo below then changes nothing.
            const std::int64_t g = change_quantity(problem, solution, i, +1);
            if (g > 0) {
                W = total_weight(problem, solution);
                const std::int64_t gain = value(problem, solution, W) - F;
                // The strict comparison keeps the earliest item among equal gains. Additions are
                // scanned first, so an addition wins a tie with a removal.
                if (gain > best_gain) {
                    best_gain = gain;
                    best_item = i;
                    best_change = g;
                }
            }
            // Undoing the move and recomputing W restores solution and W to their state before the
            // trial, and the next trial's gain depends on that.
            change_quantity(problem, solution, i, -g);
            W = total_weight(problem, solution);
        }
        for (int i = 0; i < m; ++i) {
            const std::int64_t g = change_quantity(problem, solution, i, -1);
            // g is -1 when a unit was taken and 0 when item i was already empty; with nothing
            // changed, there is nothing to undo.
            if (g >= 0) {
                continue;
            }
            W = total_weight(problem, solution);
            const std::int64_t gain = value(problem, solution, W) - F;
            if (gain > best_gain) {
                best_gain = gain;
                best_item = i;
                best_change = -1;
            }
            change_quantity(problem, solution, i, -g);
            W = total_weight(problem, solution);
        }
        improved = best_gain > 0;
        if (improved) {
            // Gain was measured as value minus F, so adding it makes F the value after the move
            // without another full evaluation.
            F += best_gain;
            change_quantity(problem, solution, best_item, best_change);
            W = total_weight(problem, solution);
        }
    }
    print_block(out, "Melhor solucao encontrada pelo Metodo da descida 1 Optimal:\n", F, W,
                problem.capacity);
}

void descent_2opt(std::FILE* out, const Instance& instance, std::int64_t* solution, std::int64_t& W,
                  std::int64_t& F) {
    const Problem problem = problem_of(instance);
    const int n = problem.n;
    bool improved = true;
    while (improved) {
        // Starting below any real gain lets the first valid pair be recorded. Only a positive gain
        // is applied, though, so the moves taken match a start at 0.
        std::int64_t best_gain = -9223372036854775807LL;
        int best_i = 0;
        int best_j = 0;
        // Only transfers from a lower index i to a higher index j are tried. Item i keeps its
        // removed unit while every receiver j is tried, and the unit is restored after the inner
        // loop.
        for (int i = 0; i <= n - 2; ++i) {
            const std::int64_t r = change_quantity(problem, solution, i, -1);
            if (r >= 0) {
                continue;
            }
            for (int j = i + 1; j <= n - 1; ++j) {
                const std::int64_t a = change_quantity(problem, solution, j, +1);
                // a is 0 when j is at its limit, so there is nothing to evaluate or undo, and i's
                // removal stays in place for the next j.
                if (a <= 0) {
                    continue;
                }
                W = total_weight(problem, solution);
                const std::int64_t gain = value(problem, solution, W) - F;
                if (gain > best_gain) {
                    best_gain = gain;
                    best_i = i;
                    best_j = j;
                }
                change_quantity(problem, solution, j, -a);
                W = total_weight(problem, solution);
            }
            change_quantity(problem, solution, i, -r);
            W = total_weight(problem, solution);
        }
        improved = best_gain > 0;
        if (improved) {
            F += best_gain;
            change_quantity(problem, solution, best_i, -1);
            change_quantity(problem, solution, best_j, +1);
            W = total_weight(problem, solution);
        }
    }
    print_block(out, "Melhor solucao encontrada pelo Metodo da descida 2 Optimal:\n", F, W,
                problem.capacity);
}

void vnd(std::FILE* out, const Instance& instance, std::int64_t* solution, std::int64_t& W,
         std::int64_t& F, double scan_fraction) {
    const int n = instance.item_count;
    // The descents work on this copy, which carries over from one neighbourhood to the next.
    // solution, W and F change only when keep_if_better finds the copy strictly better.
    std::vector<std::int64_t> copy(solution, solution + n);
    std::int64_t cw = W;
    std::int64_t cf = F;
    int k = 1;
    // k of 1 runs the one-unit descent and k of 2 the transfer descent. E.g. 1-opt improves and k
    // stays 1, 1-opt then stalls and k becomes 2, 2-opt stalls and k reaches 3, which ends the
    // loop.
    while (k == 1 || k == 2) {
        if (k == 1) {
            descent_1opt(out, instance, copy.data(), cw, cf, scan_fraction);
        } else {
            descent_2opt(out, instance, copy.data(), cw, cf);
        }
        keep_if_better(copy, cw, cf, solution, W, F, k);
    }
    print_block(out, "Melhor solucao encontrada pelo VND:\n", F, W, instance.capacity);
    std::fprintf(out, "Solucao Encontrada:\n");
    print_solution_table(out, solution, instance.weights.data(), n);
}

void shake_single(const Instance& instance, std::int64_t* copy, std::int64_t& cw, std::int64_t& cf,
                  Rng& rng) {
    const Problem problem = problem_of(instance);
    // d is +1 or -1, chosen by the draw. change_quantity clamps, so a shake on a full or empty
    // item leaves the copy unchanged.
    std::int64_t d = random_below(rng, 2);
    if (d == 0) {
        d = -1;
    }
    const int i = static_cast<int>(random_below(rng, problem.n));
    change_quantity(problem, copy, i, d);
    cw = total_weight(problem, copy);
    // cf is recomputed from the shaken copy rather than adjusted, so the value passed in is not
    // used.
    cf = value(problem, copy, cw);
}

void shake_pair(const Instance& instance, std::int64_t* copy, std::int64_t& cw, std::int64_t& cf,
                Rng& rng) {
    const Problem problem = problem_of(instance);
    const int a = static_cast<int>(random_below(rng, problem.n));
    int b = static_cast<int>(random_below(rng, problem.n));
    while (b == a) {
        b = static_cast<int>(random_below(rng, problem.n));
    }
    const std::int64_t r = change_quantity(problem, copy, a, -1);
    change_quantity(problem, copy, b, r);
    cw = total_weight(problem, copy);
    cf = value(problem, copy, cw);
}

void vns(std::FILE* out, const Instance& instance, std::int64_t* solution, std::int64_t& W,
         std::int64_t& F, Rng& rng, double time_budget, long long max_cycles, double scan_fraction,
         int kinds) {
    const int n = instance.item_count;
    std::vector<std::int64_t> copy(static_cast<std::size_t>(n));
    const long long start = clock_ms();
    long long last = start;
    long long cycles = 0;
    // When max_cycles is 0 or more, the cycle count decides. Otherwise time is checked only after
    // a full cycle, so the last cycle may run past time_budget, and the first cycle always runs
    // when the budget is positive.
    while (max_cycles >= 0 ? cycles < max_cycles
                           : static_cast<double>(last - start) * 0.001 < time_budget) {
        int k = 1;
        // Each neighbourhood restarts from the best solution so far; an improvement sends k back
        // to 1, and a k beyond kinds ends the cycle. With kinds of 1, only shake_single is used.
        while (k >= 1 && k <= kinds) {
            for (int i = 0; i < n; ++i) {
                copy[static_cast<std::size_t>(i)] = solution[i];
            }
            std::int64_t cw = W;
            std::int64_t cf = F;
            if (k == 1) {
                shake_single(instance, copy.data(), cw, cf, rng);
            } else {
                shake_pair(instance, copy.data(), cw, cf, rng);
            }
            // vnd prints its own reports on every call, so the output grows with each shake.
            vnd(out, instance, copy.data(), cw, cf, scan_fraction);
            keep_if_better(copy, cw, cf, solution, W, F, k);
        }
        last = clock_ms();
        ++cycles;
    }
    std::fprintf(out, "-------------------------------------------------\n");
    if (max_cycles >= 0) {
        std::fprintf(out, "Melhor solucao encontrada pelo VNS em %lld ciclos:\n", max_cycles);
    } else {
        // %0.f prints the budget rounded to whole seconds, e.g. 20.0 as 20.
        std::fprintf(out, "Melhor solucao encontrada pelo VNS em %0.f segundos:\n", time_budget);
    }
    print_block_body(out, F, W, instance.capacity);
    std::fprintf(out, "Solucao Encontrada:\n");
    print_solution_table(out, solution, instance.weights.data(), n);
}

namespace {

// Reads up to 50 integers with fscanf; false when the file cannot be opened.
bool read_values(std::FILE* out, const char* path, std::vector<std::int64_t>& values) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::fprintf(out, "O Arquivo %s nao pode ser aberto.\n", path);
        return false;
    }
    int value = 0;
    // Stops at the first token that is not an integer, or when the vector is full. Unread slots
    // keep their prior value, and a short file still returns true.
    for (std::size_t k = 0; k < values.size() && std::fscanf(file, "%d", &value) == 1; ++k) {
        values[k] = value;
    }
    std::fclose(file);
    return true;
}

} // namespace

int run_program(std::FILE* in, std::FILE* out, long long max_cycles) {
    // The seed is fixed, so a given sequence of choices reproduces the same draws and output.
    Rng rng(1000);
    const int n = 50;
    std::vector<std::int64_t> solution(n);
    std::vector<std::int64_t> weights(n, 0);
    std::vector<std::int64_t> profits(n, 0);
    std::vector<std::int64_t> limits(n, 0);
    // Stops at the first file that cannot be opened, after printing its message, and the program
    // then returns 1.
    if (!read_values(out, "peso50.txt", weights) || !read_values(out, "beneficio50.txt", profits) ||
        !read_values(out, "limite50.txt", limits)) {
        return 1;
    }
    Instance instance;
    instance.item_count = n;
    instance.capacity = 100;
    instance.weights = weights;
    instance.profits = profits;
    instance.limits = limits;
    // problem borrows the vectors held by instance, not the local ones, and stays valid through
    // the menu loop because instance outlives it.
    const Problem problem = problem_of(instance);
    instance.penalty = problem.penalty;
    std::int64_t W = 0;
    std::int64_t F = 0;
    bool have_solution = false;
    for (;;) {
        int choice = 0;
        do {
            std::fprintf(out, "\n************************************************* \n");
            std::fprintf(out, "         1. Gerar solucao inicial Aleatoria \n");
            std::fprintf(out, "         2. VND \n");
            std::fprintf(out, "         3. VNS \n");
            std::fprintf(out, "         0. Sair \n");
            std::fprintf(out, "         Escolha: ");
            // End of input or a non-number ends the program with 0, rather than looping on the
            // prompt.
            if (std::fscanf(in, "%d", &choice) != 1) {
                return 0;
            }
        } while (choice < 0 || choice > 3);
        if (choice == 0) {
            return 0;
        }
        if (choice == 1) {
            // Each quantity is drawn from 0 to its limit inclusive, so the random start may exceed
            // capacity and carry a penalty.
            for (int i = 0; i < n; ++i) {
                solution[static_cast<std::size_t>(i)] =
                    random_below(rng, limits[static_cast<std::size_t>(i)] + 1);
            }
            std::fprintf(out, "Solucao aleatoria:\n");
            print_solution_table(out, solution.data(), weights.data(), n);
            W = total_weight(problem, solution.data());
            const std::int64_t inf = infeasibility(W, problem.capacity);
            F = objective(problem, solution.data(), inf);
            std::fprintf(out, "funcao objetivo = %3lld \n", static_cast<long long>(F));
            std::fprintf(out, "peso dos objetos = %2lld inviabilidade = %lld \n",
                         static_cast<long long>(W), static_cast<long long>(inf));
            have_solution = true;
        } else if (!have_solution) {
            std::fprintf(out, "\n ----- Gere uma solucao inicial ------\n");
            std::fgetc(in);
        } else if (choice == 2) {
            vnd(out, instance, solution.data(), W, F);
        } else {
            vns(out, instance, solution.data(), W, F, rng, 20.0, max_cycles);
        }
    }
}

} // namespace knapsack::reference
