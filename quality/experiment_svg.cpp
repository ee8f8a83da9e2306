#include "quality/experiment_svg.hpp"

#include "quality/plot_panels.hpp"
#include "quality/statistics.hpp"
#include "quality/svg_canvas.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace knapsack {

namespace {

constexpr double kWidth = 960;
constexpr double kRowHeight = 300;
constexpr double kPanelWidth = 320;
// Inside a panel: room for the axes' numbers and names.
constexpr double kLeft = 66;
constexpr double kRight = 14;
constexpr double kTop = 56;
constexpr double kBottom = 50;
constexpr std::array<const char*, 3> kMethodColours = {"#8a8f98", "#2e7d32", "#1f4e8c"};
// A hue per variant, told apart by colour-blind eyes too as far as six go:
// its VNS in the full colour, its VND lighter.
struct VariantColours {
    const char* vnd;
    const char* vns;
};
constexpr std::array<VariantColours, 6> kVariantColours = {{{"#86aee0", "#1f4e8c"},
                                                            {"#f2ad6b", "#b35900"},
                                                            {"#90cc93", "#2e7d32"},
                                                            {"#c4a8df", "#6a3d9a"},
                                                            {"#ee929d", "#b2182b"},
                                                            {"#7dcccc", "#00797a"}}};

// Where a gap is undefined, the plots of gaps say so rather than draw zeros.
constexpr const char* kUndefinedGap = "gap indefinido: otimo 0";
// Where the optimum is not proven, the gaps drawn are to a bound above it.
constexpr const char* kGapToBound = "gap ao limite superior: o real e menor ou igual";

// Above a plot of gaps to a bound, between the instance's line and the
// plot's title, that they are upper bounds on the gaps.
void say_gaps_to_bound(SvgCanvas& svg, const Panel& p) {
    svg.label(p.x0 + p.width / 2, p.y0 - 27, kGapToBound, "middle",
              " class=\"bound\" font-size=\"10\"");
}

Panel panel_at(std::size_t row, int column) {
    return {column * kPanelWidth + kLeft, static_cast<double>(row) * kRowHeight + kTop,
            kPanelWidth - kLeft - kRight, kRowHeight - kTop - kBottom};
}

// Defined: the callers ask only where the optimum is not 0.
double gap_of(std::int64_t optimum, std::int64_t F) {
    return gap_percent(static_cast<double>(optimum), static_cast<double>(F)).value_or(0);
}

// A method of the picture: which slot of the records it reads, its
// label, colour and, with variants, its kind and variant's name.
struct Drawn {
    std::size_t slot;
    std::string label;
    std::string colour;
    std::string kind;
    std::string variant;
};

std::vector<Drawn> drawn_methods(const std::vector<Variant>& variants) {
    const std::vector<std::string> labels = method_labels(variants);
    std::vector<Drawn> drawn;
    for (std::size_t slot = 0; slot < labels.size(); ++slot) {
        const Method method = method_at(slot);
        if (variants.empty()) {
            drawn.push_back({slot, labels[slot], kMethodColours[slot], "", ""});
            continue;
        }
        const std::size_t v = variant_at(slot);
        const VariantColours& hue = kVariantColours[v % kVariantColours.size()];
        drawn.push_back({slot, labels[slot],
                         method == Method::random ? kMethodColours[0]
                         : method == Method::vnd  ? hue.vnd
                                                  : hue.vns,
                         std::string(method_name(method)),
                         method == Method::random ? "" : variants[v].name});
    }
    return drawn;
}

// The records hold a slot for each method drawn.
bool holds(const RunRecord& run, std::size_t slot) {
    return slot < run.methods.size() &&
           (method_at(slot) != Method::vns || variant_at(slot) <= run.later_improvements.size());
}

std::vector<MethodGaps> method_gaps(const std::vector<const RunRecord*>& runs, std::int64_t optimum,
                                    const std::vector<Drawn>& drawn) {
    std::vector<MethodGaps> methods;
    for (const Drawn& shown : drawn) {
        MethodGaps method{shown.label, shown.colour, {}, shown.kind, shown.variant};
        for (const RunRecord* run : runs) {
            if (holds(*run, shown.slot)) {
                method.gaps.push_back(gap_of(optimum, run->methods[shown.slot].F));
            }
        }
        methods.push_back(std::move(method));
    }
    return methods;
}

// A VNS of each run from its own start, which is where its variant's VND
// ended, to its end: the whole run's where it is the run's only one.
MethodTrajectories vns_trajectories(const std::vector<const RunRecord*>& runs, std::int64_t optimum,
                                    const Drawn& search, bool alone) {
    const std::size_t variant = variant_at(search.slot);
    MethodTrajectories searches{search.label, search.colour, {}, search.variant};
    for (const RunRecord* run : runs) {
        if (!holds(*run, search.slot)) {
            continue;
        }
        const MethodResult& start = run->methods[slot_of(Method::vnd, variant)];
        const double end = alone ? run->seconds : run->methods[search.slot].seconds_at_end;
        Trajectory trajectory{gap_of(optimum, start.F), {}, end - start.seconds_to_best};
        for (const Improvement& found : run->improvements_of(variant)) {
            trajectory.improvements.push_back(
                {found.seconds - start.seconds_to_best, gap_of(optimum, found.F)});
        }
        searches.runs.push_back(std::move(trajectory));
    }
    return searches;
}

} // namespace

std::string experiment_svg(const std::vector<ExperimentInstance>& instances,
                           const std::vector<RunRecord>& records,
                           const std::vector<Variant>& variants) {
    const std::vector<std::vector<const RunRecord*>> by_instance =
        records_by_instance(instances.size(), records);
    const std::vector<Drawn> drawn = drawn_methods(variants);
    std::vector<Drawn> searches;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(searches),
                 [](const Drawn& shown) { return method_at(shown.slot) == Method::vns; });
    SvgCanvas svg;
    for (std::size_t index = 0; index < instances.size(); ++index) {
        const ExperimentInstance& instance = instances[index];
        const std::vector<const RunRecord*>& runs = by_instance[index];
        const bool undefined = instance.optimum == 0;
        const double row = static_cast<double>(index) * kRowHeight;
        const bool bound = !instance.optimum_proven;
        svg.label(8, row + 16,
                  "instancia " + instance.name + " (" + instance.class_name + "), otimo " +
                      (bound ? "<= " : "") + std::to_string(instance.optimum) + ", " +
                      std::to_string(runs.size()) + " execucoes",
                  "start", " font-weight=\"bold\"");
        const Panel boxes = panel_at(index, 0);
        svg.begin_panel(boxes, "gaps", index);
        svg.frame(boxes, bound ? "cota do gap de cada metodo" : "gap ao otimo de cada metodo",
                  "metodo", "gap (%, escala log de 1 + gap)");
        if (bound && !undefined) {
            say_gaps_to_bound(svg, boxes);
        }
        if (undefined) {
            svg.message(boxes, kUndefinedGap);
        } else {
            gap_box_plots(svg, boxes, method_gaps(runs, instance.optimum, drawn));
        }
        svg.end_panel();
        if (runs.empty()) {
            continue;
        }
        const Panel over_time = panel_at(index, 1);
        std::vector<MethodTrajectories> trajectories;
        for (const Drawn& search : searches) {
            if (!undefined) {
                trajectories.push_back(
                    vns_trajectories(runs, instance.optimum, search, variants.empty()));
            }
        }
        svg.begin_panel(over_time, "convergence", index);
        svg.frame(over_time,
                  bound ? "VNS: cota do gap ao longo do tempo"
                        : "VNS: gap do melhor ao longo do tempo",
                  "segundos desde o inicio da VNS (log)",
                  starts_decades_apart(trajectories) ? "gap (%, escala log de 1 + gap)"
                                                     : "gap (%): mediana e quartis");
        if (bound && !undefined) {
            say_gaps_to_bound(svg, over_time);
        }
        if (undefined) {
            svg.message(over_time, kUndefinedGap);
        } else {
            gap_over_time(svg, over_time, trajectories);
        }
        svg.end_panel();
        const Panel target = panel_at(index, 2);
        svg.begin_panel(target, "target", index);
        svg.frame(target, "tempo ate o otimo (VNS)", "segundos desde o inicio da execucao (log)",
                  "fracao das execucoes");
        if (bound) {
            // No time to the optimum can be told without knowing it.
            svg.message(target, "otimo nao provado:\nnenhum alvo conhecido");
            svg.end_panel();
            continue;
        }
        std::vector<TargetTimes> reached;
        double latest = 0;
        for (const Drawn& search : searches) {
            reached.push_back(
                {variants.empty() ? "" : search.label, search.colour, {}, search.variant});
            for (const RunRecord* run : runs) {
                if (!holds(*run, search.slot)) {
                    continue;
                }
                const MethodResult& result = run->methods[search.slot];
                // Each variant's times on its own clock, which ends with its VNS.
                latest = std::max(latest, variants.empty() ? run->seconds : result.seconds_at_end);
                if (result.F == instance.optimum) {
                    reached.back().reached_at.push_back(result.seconds_to_best);
                }
            }
        }
        time_to_target(svg, target, std::move(reached), runs.size(), latest);
        svg.end_panel();
    }
    const double height = std::max<double>(1, static_cast<double>(instances.size())) * kRowHeight;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + svg_number(kWidth) +
           "\" height=\"" + svg_number(height) + "\" viewBox=\"0 0 " + svg_number(kWidth) + " " +
           svg_number(height) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
           "fill=\"white\"/>\n" +
           svg.text() + "</svg>\n";
}

} // namespace knapsack
