/*
 * Compares the variants of each search method from their F values across runs. For each instance
 * and method it tests every pair of variants with Wilcoxon, corrects them with Holm, and adds A12.
 * For each method across instances it runs one Friedman test on the mean F of each variant.
 * compare_variants gathers these rows, first all the Wilcoxon rows and then the Friedman rows
 * grouped by method. comparison_text and comparison_csv render the same rows, as aligned
 * Portuguese text and as CSV with round-trip numbers.
 */
#include "quality/variant_comparison.hpp"

#include "quality/rank_tests.hpp"
#include "quality/statistics.hpp"
#include "quality/text_fields.hpp"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace knapsack {

namespace {

// Every pair of a method's variants on one instance, Holm's correction over them.
std::vector<ComparisonRow> wilcoxon_rows(const std::string& instance, const MethodRuns& method) {
    const std::vector<VariantRuns>& variants = method.variants;
    // The lambda runs only when there is at least one variant, so front() is never reached on an
    // empty list.
    if (std::any_of(variants.begin(), variants.end(), [&](const VariantRuns& variant) {
            return variant.F.size() != variants.front().F.size();
        })) {
        throw std::invalid_argument("compare_variants: " + instance + ", " + method.method +
                                    ": variants with different numbers of runs");
    }
    std::vector<ComparisonRow> rows;
    std::vector<double> p_values;
    // k variants give k(k−1)/2 pairs, so 3 variants give the pairs (0,1), (0,2) and (1,2). Each
    // row is added together with its p-value, so adjusted[i] belongs to rows[i].
    for (std::size_t a = 0; a < variants.size(); ++a) {
        for (std::size_t b = a + 1; b < variants.size(); ++b) {
            const WilcoxonResult test = wilcoxon_signed_rank(variants[a].F, variants[b].F);
            ComparisonRow row;
            row.instance = instance;
            row.method = method.method;
            row.variant_a = variants[a].name;
            row.variant_b = variants[b].name;
            row.runs = variants[a].F.size();
            row.statistic = test.statistic;
            row.p_value = test.p_value;
            row.a12 = a12(variants[a].F, variants[b].F);
            row.differences = test.count;
            row.exact = test.exact;
            rows.push_back(row);
            p_values.push_back(test.p_value);
        }
    }
    // Holm corrects only within this one instance and method. Pairs on other instances or methods
    // do not enter the correction.
    const std::vector<double> adjusted = holm(p_values);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].p_holm = adjusted[i];
    }
    return rows;
}

bool same_variants(const MethodRuns& x, const MethodRuns& y) {
    // The four-iterator form also fails when the lengths differ. The names must match in order.
    return std::equal(x.variants.begin(), x.variants.end(), y.variants.begin(), y.variants.end(),
                      [](const VariantRuns& u, const VariantRuns& v) { return u.name == v.name; });
}

// The Friedman rows of one method over the instances that ran it (those
// without runs have no mean to rank).
std::vector<ComparisonRow> friedman_rows(const std::vector<InstanceRuns>& instances,
                                         const std::string& method) {
    const MethodRuns* first = nullptr;
    std::vector<std::vector<double>> blocks;
    for (const InstanceRuns& instance : instances) {
        const auto found = std::find_if(instance.methods.begin(), instance.methods.end(),
                                        [&](const MethodRuns& m) { return m.method == method; });
        if (found == instance.methods.end()) {
            continue;
        }
        // The first instance that has the method fixes the variants. Every later instance must
        // name the same variants in the same order, even if it has no runs.
        if (first == nullptr) {
            first = &*found;
        } else if (!same_variants(*first, *found)) {
            throw std::invalid_argument("compare_variants: " + instance.instance + ", " + method +
                                        ": variants other than the first instance's");
        }
        // Only the first variant's runs are checked. Each block that remains is one instance's
        // mean F per variant, in the first instance's variant order.
        if (found->variants.empty() || found->variants.front().F.empty()) {
            continue;
        }
        std::vector<double> means(found->variants.size());
        std::transform(found->variants.begin(), found->variants.end(), means.begin(),
                       [](const VariantRuns& variant) { return mean(variant.F); });
        blocks.push_back(means);
    }
    std::vector<ComparisonRow> rows;
    const std::optional<FriedmanResult> test = friedman(blocks);
    // When friedman gives no result, or no instance has the method, the method gets no Friedman
    // rows.
    if (!test || first == nullptr) {
        return rows;
    }
    for (std::size_t v = 0; v < first->variants.size(); ++v) {
        // The Friedman test gives one row per variant. Each row repeats the test's statistic and
        // p-value, and holds that variant's average rank in a12.
        rows.push_back({.test = ComparisonTest::friedman,
                        .instance = "*",
                        .method = method,
                        .variant_a = first->variants[v].name,
                        .variant_b = "*",
                        .runs = blocks.size(),
                        .statistic = test->statistic,
                        .p_value = test->p_value,
                        .p_holm = test->p_value,
                        .a12 = test->average_ranks[v]});
    }
    return rows;
}

// The shortest of %.15g, %.16g and %.17g that reads back to the same double.
std::string exact_number(double value) {
    // Fifteen digits are tried first and seventeen are always enough, so a value like 0.1 stays
    // "0.1" rather than "0.10000000000000001".
    for (const char* format : {"%.15g", "%.16g"}) {
        std::string text = formatted(format, value);
        if (std::strtod(text.c_str(), nullptr) == value) {
            return text;
        }
    }
    return formatted("%.17g", value);
}

// A p-value or an effect for the eye: three significant digits.
std::string short_number(double value) {
    return formatted("%.3g", value);
}

// The instance and method that the Wilcoxon lines below it compare on.
std::string wilcoxon_heading(const ComparisonRow& row) {
    std::string text = "\ninstancia " + row.instance;
    text += ", " + row.method;
    text += ", " + std::to_string(row.runs);
    text += row.runs == 1 ? " execucao\n" : " execucoes\n";
    return text;
}

// A pair of variants, its name padded to `pair_width` so that the figures align.
std::string wilcoxon_line(const ComparisonRow& row, std::size_t pair_width) {
    std::string pair = row.variant_a + " x " + row.variant_b + ":";
    // pair_width already counts the " x " and the colon, so every pair's figures start in the same
    // column.
    pair.resize(std::max(pair.size(), pair_width), ' ');
    std::string text = "  " + pair;
    // When no run differs, only the p = 1 text is printed, without W or its p-value.
    if (row.differences == 0) {
        text += " F iguais em todas, Wilcoxon p = 1";
    } else {
        text += " W = " + formatted("%.10g", row.statistic);
        text += ", Wilcoxon p = " + short_number(row.p_value);
        text += row.exact ? " (exato)" : " (normal)";
    }
    text += ", p Holm = " + short_number(row.p_holm);
    text += ", A12 = " + formatted("%.2f", row.a12) + "\n";
    return text;
}

// A method's Friedman rows: the test once, then every variant's average rank,
// on as many lines as they take.
std::string friedman_lines(std::span<const ComparisonRow> rows) {
    const ComparisonRow& row = rows.front();
    std::string text = "\nFriedman sobre as medias de F, " + row.method;
    text += ", " + std::to_string(row.runs);
    text += row.runs == 1 ? " instancia" : " instancias";
    text += ": qui-quadrado = " + formatted("%.4g", row.statistic);
    // The degrees of freedom are the number of variants minus one, since there is one row per
    // variant.
    text += " (" + std::to_string(rows.size() - 1) + " g.l.)";
    text += ", Friedman p = " + short_number(row.p_value) + "\n";
    std::string line = "  posto medio (1 = melhor):";
    for (std::size_t v = 0; v < rows.size(); ++v) {
        std::string entry = " ";
        entry += rows[v].variant_a;
        entry += formatted(" %.2f", rows[v].a12);
        entry += v + 1 < rows.size() ? "," : "";
        // Before adding an entry that would take the line past 100 characters, the line is
        // flushed, and the next one starts with a three-space indent.
        if (line.size() + entry.size() > 100) {
            text += line;
            text += "\n";
            line = "   ";
        }
        line += entry;
    }
    return text + line + "\n";
}

} // namespace

std::vector<ComparisonRow> compare_variants(const std::vector<InstanceRuns>& instances) {
    std::vector<ComparisonRow> rows;
    std::vector<std::string> methods;
    for (const InstanceRuns& instance : instances) {
        for (const MethodRuns& method : instance.methods) {
            const std::vector<ComparisonRow> pairs = wilcoxon_rows(instance.instance, method);
            rows.insert(rows.end(), pairs.begin(), pairs.end());
            // Methods are kept in the order they first appear, which is the order of the Friedman
            // rows.
            if (std::find(methods.begin(), methods.end(), method.method) == methods.end()) {
                methods.push_back(method.method);
            }
        }
    }
    for (const std::string& method : methods) {
        const std::vector<ComparisonRow> ranks = friedman_rows(instances, method);
        rows.insert(rows.end(), ranks.begin(), ranks.end());
    }
    return rows;
}

std::string comparison_text(const std::vector<ComparisonRow>& rows) {
    if (rows.empty()) {
        return "";
    }
    std::size_t pair_width = 0;
    // The width is taken over every Wilcoxon row, not just one group, so figures align across all
    // instances and methods.
    for (const ComparisonRow& row : rows) {
        if (row.test == ComparisonTest::wilcoxon) {
            pair_width = std::max(pair_width, row.variant_a.size() + row.variant_b.size() + 4);
        }
    }
    std::string text = "comparacao das variantes (Wilcoxon pareado por execucao, Holm; "
                       "A12 = chance de a primeira vencer)\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ComparisonRow& row = rows[i];
        // A new group starts wherever the test, the instance or the method changes from the row
        // before.
        const bool starts_group = i == 0 || rows[i - 1].test != row.test ||
                                  rows[i - 1].instance != row.instance ||
                                  rows[i - 1].method != row.method;
        if (row.test == ComparisonTest::wilcoxon) {
            if (starts_group) {
                text += wilcoxon_heading(row);
            }
            text += wilcoxon_line(row, pair_width);
        } else if (starts_group) {
            // The span runs as long as the rows stay Friedman and keep the same method.
            std::size_t end = i;
            while (end < rows.size() && rows[end].test == ComparisonTest::friedman &&
                   rows[end].method == row.method) {
                ++end;
            }
            text += friedman_lines(std::span(rows).subspan(i, end - i));
        }
    }
    return text;
}

std::string comparison_csv(const std::vector<ComparisonRow>& rows) {
    std::string csv = "instance,method,variant_a,variant_b,runs,statistic,p_value,p_holm,a12\n";
    // The CSV has no column for the test. Friedman rows stand out by the "*" in instance and
    // variant_b. The differences and exact fields are not written.
    for (const ComparisonRow& row : rows) {
        csv += csv_field(row.instance) + ',' + csv_field(row.method) + ',' +
               csv_field(row.variant_a) + ',' + csv_field(row.variant_b) + ',' +
               std::to_string(row.runs) + ',' + exact_number(row.statistic) + ',' +
               exact_number(row.p_value) + ',' + exact_number(row.p_holm) + ',' +
               exact_number(row.a12) + '\n';
    }
    return csv;
}

} // namespace knapsack
