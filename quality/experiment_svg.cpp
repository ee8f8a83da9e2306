#include "quality/experiment_svg.hpp"

#include "quality/plot_panels.hpp"
#include "quality/statistics.hpp"
#include "quality/svg_canvas.hpp"

#include <algorithm>
#include <array>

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

// Where a gap is undefined, the plots of gaps say so rather than draw zeros.
constexpr const char* kUndefinedGap = "gap indefinido: otimo 0";

Panel panel_at(std::size_t row, int column) {
    return {column * kPanelWidth + kLeft, static_cast<double>(row) * kRowHeight + kTop,
            kPanelWidth - kLeft - kRight, kRowHeight - kTop - kBottom};
}

// Defined: the callers ask only where the optimum is not 0.
double gap_of(std::int64_t optimum, std::int64_t F) {
    return gap_percent(static_cast<double>(optimum), static_cast<double>(F)).value_or(0);
}

std::vector<MethodGaps> method_gaps(const std::vector<const RunRecord*>& runs,
                                    std::int64_t optimum) {
    std::vector<MethodGaps> methods;
    for (std::size_t m = 0; m < kMethods.size(); ++m) {
        MethodGaps method{std::string(method_name(kMethods[m])), kMethodColours[m], {}};
        for (const RunRecord* run : runs) {
            method.gaps.push_back(gap_of(optimum, run->of(kMethods[m]).F));
        }
        methods.push_back(std::move(method));
    }
    return methods;
}

// The VNS of each run from its own start, which is where the VND ended.
MethodTrajectories vns_trajectories(const std::vector<const RunRecord*>& runs,
                                    std::int64_t optimum) {
    MethodTrajectories searches{std::string(method_name(Method::vns)), kMethodColours[2], {}};
    for (const RunRecord* run : runs) {
        const MethodResult& start = run->of(Method::vnd);
        Trajectory trajectory{gap_of(optimum, start.F), {}, run->seconds - start.seconds_to_best};
        for (const Improvement& found : run->improvements) {
            trajectory.improvements.push_back(
                {found.seconds - start.seconds_to_best, gap_of(optimum, found.F)});
        }
        searches.runs.push_back(std::move(trajectory));
    }
    return searches;
}

} // namespace

std::string experiment_svg(const std::vector<ExperimentInstance>& instances,
                           const std::vector<RunRecord>& records) {
    std::vector<std::vector<const RunRecord*>> by_instance(instances.size());
    for (const RunRecord& record : records) {
        if (record.instance < by_instance.size()) {
            by_instance[record.instance].push_back(&record);
        }
    }
    SvgCanvas svg;
    for (std::size_t index = 0; index < instances.size(); ++index) {
        const ExperimentInstance& instance = instances[index];
        const std::vector<const RunRecord*>& runs = by_instance[index];
        const bool undefined = instance.optimum == 0;
        const double row = static_cast<double>(index) * kRowHeight;
        svg.label(8, row + 16,
                  "instancia " + instance.name + " (" + instance.class_name + "), otimo " +
                      std::to_string(instance.optimum) + ", " + std::to_string(runs.size()) +
                      " execucoes",
                  "start", " font-weight=\"bold\"");
        const Panel boxes = panel_at(index, 0);
        svg.begin_panel(boxes, "gaps", index);
        svg.frame(boxes, "gap ao otimo de cada metodo", "metodo", "gap (%, escala log de 1 + gap)");
        if (undefined) {
            svg.message(boxes, kUndefinedGap);
        } else {
            gap_box_plots(svg, boxes, method_gaps(runs, instance.optimum));
        }
        svg.end_panel();
        if (runs.empty()) {
            continue;
        }
        const Panel over_time = panel_at(index, 1);
        svg.begin_panel(over_time, "convergence", index);
        svg.frame(over_time, "VNS: gap do melhor ao longo do tempo",
                  "segundos desde o inicio da VNS (log)", "gap (%): mediana e quartis");
        if (undefined) {
            svg.message(over_time, kUndefinedGap);
        } else {
            gap_over_time(svg, over_time, {vns_trajectories(runs, instance.optimum)});
        }
        svg.end_panel();
        const Panel target = panel_at(index, 2);
        svg.begin_panel(target, "target", index);
        svg.frame(target, "tempo ate o otimo (VNS)", "segundos desde o inicio da execucao (log)",
                  "fracao das execucoes");
        std::vector<double> reached_at;
        double latest = 0;
        for (const RunRecord* run : runs) {
            latest = std::max(latest, run->seconds);
            if (run->of(Method::vns).F == instance.optimum) {
                reached_at.push_back(run->of(Method::vns).seconds_to_best);
            }
        }
        time_to_target(svg, target, std::move(reached_at), runs.size(), latest);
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
