#include "quality/experiment_svg.hpp"
#include "quality/svg_canvas.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// The picture read back as a person reads it: each plot's frame, its ticks'
// values and places, the marks' heights, from runs made by hand.

namespace knapsack {
namespace {

constexpr auto npos = std::string::npos;

double number_in(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    EXPECT_NE(at, npos) << name << " in " << element;
    return at == npos ? NAN : std::stod(element.substr(at + name.size() + 3));
}

// The start of each element of `text` that begins with `start`, to its '>'.
std::vector<std::string> elements(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(start); at != npos; at = text.find(start, at + 1)) {
        found.push_back(text.substr(at, text.find('>', at) - at));
    }
    return found;
}

// The heights of a polyline's or polygon's points.
std::vector<double> heights(const std::string& element) {
    const std::size_t at = element.find("points=\"") + 8;
    std::istringstream points(element.substr(at, element.find('"', at) - at));
    std::vector<double> ys;
    for (std::string point; points >> point;) {
        ys.push_back(std::stod(point.substr(point.find(',') + 1)));
    }
    return ys;
}

struct Plot {
    Panel frame{};
    std::string marks;
    double largest(const char* tick) const { // the largest value of a kind of tick
        double most = -1;
        for (const std::string& t : elements(marks, "<line ")) {
            if (t.find(tick) != npos) {
                most = std::max(most, number_in(t, "data-value"));
            }
        }
        return most;
    }
};

std::vector<Plot> plots(const std::string& svg, const std::string& kind = "") {
    std::vector<Plot> found;
    const std::string open = "<g data-panel=\"" + kind;
    for (std::size_t at = svg.find(open); at != npos; at = svg.find(open, at + 1)) {
        const std::string head = svg.substr(at, svg.find('>', at) - at);
        found.push_back({{number_in(head, "data-x0"), number_in(head, "data-y0"),
                          number_in(head, "data-width"), number_in(head, "data-height")},
                         svg.substr(at, svg.find("<g data-panel=", at + 1) - at)});
    }
    return found;
}

// Every tick inside its frame; on the gaps' axes none below 0.01 % but 0.
void expect_ticks_in_frames(const std::string& svg) {
    for (const Plot& plot : plots(svg)) {
        const Panel& p = plot.frame;
        for (const std::string& tick : elements(plot.marks, "<line ")) {
            if (tick.find("ytick") != npos) {
                EXPECT_TRUE(number_in(tick, "y1") >= p.y0 &&
                            number_in(tick, "y1") <= p.y0 + p.height)
                    << tick;
                const double value = number_in(tick, "data-value");
                EXPECT_TRUE(value == 0 || value >= 0.01) << tick;
            } else if (tick.find("xtick") != npos) {
                EXPECT_TRUE(number_in(tick, "x1") >= p.x0 &&
                            number_in(tick, "x1") <= p.x0 + p.width)
                    << tick;
            }
        }
    }
}

// A run: its random start's and VND's F, the VND ending at `vnd_end`
// seconds, the VNS's improvements, and its end.
RunRecord run_of(std::int64_t random, std::int64_t vnd, double vnd_end,
                 std::vector<Improvement> found, double seconds) {
    RunRecord r;
    const bool none = found.empty();
    r.methods = {{{random, 0, 0},
                  {vnd, vnd_end, 0},
                  {none ? vnd : found.back().F, none ? vnd_end : found.back().seconds, 0}}};
    r.improvements = std::move(found);
    r.seconds = seconds;
    return r;
}

std::vector<ExperimentInstance> optimum(std::int64_t value) {
    return {{"h", "data", testing::two_item_instance(), value}};
}

// Gaps 9, 8, 7 for random, 5, 4, 3 for the VND, 1, 1, 0 for the VNS: each box
// from that method's own first to third quartile, its median and whiskers
// where its own lie, the gap scale to 10.
TEST(ExperimentSvg, EachBoxIsItsOwnMethodsOnAScaleWhoseTicksFit) {
    const std::string svg = experiment_svg(
        optimum(100), {run_of(91, 95, 1, {{1.5, 99}}, 2), run_of(92, 96, 1, {{1.5, 99}}, 2),
                       run_of(93, 97, 1, {{1.2, 99}, {1.5, 100}}, 2)});
    expect_ticks_in_frames(svg);
    const Plot boxes = plots(svg, "gaps").at(0);
    const double top = boxes.largest("ytick");
    EXPECT_EQ(top, 10);
    const auto at_gap = [&](double gap) {
        return boxes.frame.y(std::log10(1 + gap) / std::log10(1 + top));
    };
    // Best, first quartile, median, third quartile, worst.
    for (const auto& [method, gaps] :
         {std::pair{"random", std::array<double, 5>{7, 7.5, 8, 8.5, 9}},
          {"VND", std::array<double, 5>{3, 3.5, 4, 4.5, 5}},
          {"VNS", std::array<double, 5>{0, 0.5, 1, 1, 1}}}) {
        const std::size_t at = boxes.marks.find(std::string("<g data-method=\"") + method + "\"");
        ASSERT_NE(at, npos) << method;
        const std::string drawn = boxes.marks.substr(at, boxes.marks.find("</g>", at) - at);
        const std::vector<std::string> lines = elements(drawn, "<line ");
        ASSERT_EQ(lines.size(), 2U) << drawn;
        const std::string box = elements(drawn, "<rect ").at(0);
        EXPECT_NEAR(number_in(lines[0], "y1"), at_gap(gaps[0]), 0.06) << method;
        EXPECT_NEAR(number_in(lines[0], "y2"), at_gap(gaps[4]), 0.06) << method;
        EXPECT_NEAR(number_in(box, "y") + number_in(box, "height"), at_gap(gaps[1]), 0.11)
            << method;
        EXPECT_NEAR(number_in(lines[1], "y1"), at_gap(gaps[2]), 0.06) << method;
        EXPECT_NE(lines[1].find("class=\"median\""), npos) << lines[1];
        EXPECT_NEAR(number_in(box, "y"), at_gap(gaps[3]), 0.06) << method;
    }
}

// Four runs whose VND ended at 1 s with gaps 10, 10, 10 and then 18 or 1000,
// each VNS at 5 % by 1.01 s, the runs ending at 1.05 s.
TEST(ExperimentSvg, TheConvergenceScaleHoldsTheBandOrSaysWhereItGoes) {
    for (const std::int64_t fourth : {82, -900}) {
        std::vector<RunRecord> runs;
        for (const std::int64_t start : std::initializer_list<std::int64_t>{90, 90, 90, fourth}) {
            runs.push_back(run_of(0, start, 1, {{1.01, 95}}, 1.05));
        }
        const std::string svg = experiment_svg(optimum(100), runs);
        expect_ticks_in_frames(svg);
        const Plot over_time = plots(svg, "convergence").at(0);
        const Panel& p = over_time.frame;
        const double top = over_time.largest("ytick");
        // Timed from the VNS's start: its 0.05 s, on an axis to the decade above.
        EXPECT_EQ(over_time.largest("xtick"), 0.1);
        const std::vector<double> median = heights(elements(over_time.marks, "<polyline").at(0));
        const std::vector<double> band = heights(elements(over_time.marks, "<polygon").at(0));
        EXPECT_LE(*std::min_element(median.begin(), median.end()), p.y0 + p.height / 4)
            << "the median's fall fills the height";
        EXPECT_NEAR(median.back(), p.y(5 / top), 0.06);
        if (fourth == 82) { // quartiles 10 and 12: the band within the scale
            EXPECT_GE(top, 12);
            EXPECT_NEAR(*std::min_element(band.begin(), band.end()), p.y(12 / top), 0.06);
            EXPECT_EQ(over_time.marks.find("beyond"), npos);
        } else { // the upper quartile at 257.5 %: cut, and said
            EXPECT_LT(top, 257.5);
            EXPECT_GE(*std::min_element(band.begin(), band.end()), p.y0);
            const std::vector<std::string> said = elements(over_time.marks, "<text");
            EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& t) {
                return t.find("beyond") != npos &&
                       std::abs(number_in(t, "data-value") - 257.5) < 1e-6;
            })) << over_time.marks;
        }
    }
}

// Three runs whose VND left them 5000 % off, their VNS ending 1 % off: a
// median that falls two decades or more to a gap above 0 is drawn on a
// logarithmic scale of 1 + gap, so that its end does not lie flat on the
// axis. Ending at 0 %, or at 60 %, it stays on the linear scale.
TEST(ExperimentSvg, AMedianFallingDecadesToAGapAboveZeroIsOnALogScale) {
    for (const std::int64_t end : {99, 100, 40}) {
        const bool logarithmic = end == 99;
        const std::vector<RunRecord> runs(3, run_of(-9000, -4900, 1, {{1.01, end}}, 1.05));
        const Plot over_time = plots(experiment_svg(optimum(100), runs), "convergence").at(0);
        expect_ticks_in_frames(over_time.marks);
        EXPECT_EQ(over_time.marks.find("escala log de 1 + gap") != npos, logarithmic) << end;
        const double top = over_time.largest("ytick");
        const double gap = static_cast<double>(100 - end);
        const std::vector<double> median = heights(elements(over_time.marks, "<polyline").at(0));
        EXPECT_NEAR(
            median.front(),
            over_time.frame.y(logarithmic ? std::log10(5001) / std::log10(1 + top) : 5000 / top),
            0.06)
            << end;
        EXPECT_NEAR(
            median.back(),
            over_time.frame.y(logarithmic ? std::log10(1 + gap) / std::log10(1 + top) : gap / top),
            0.06)
            << end;
        EXPECT_EQ(top == 10000, logarithmic) << "the power of ten above 5000 %, or a round step";
    }
}

// Of four runs, two reached the optimum, at 2 s and at 50 s; one ran 60 s.
TEST(ExperimentSvg, TimeToTargetPointsAtIOverNOnAnAxisPastTheLatestTime) {
    const std::string svg = experiment_svg(
        optimum(100), {run_of(0, 90, 1, {{50, 100}}, 50), run_of(0, 90, 1, {{2, 100}}, 50),
                       run_of(0, 90, 1, {{3, 95}}, 60), run_of(0, 90, 1, {}, 10)});
    expect_ticks_in_frames(svg);
    const Plot target = plots(svg, "target").at(0);
    const std::vector<std::string> points = elements(target.marks, "<circle");
    ASSERT_EQ(points.size(), 2U);
    EXPECT_NEAR(number_in(points[0], "cy"), target.frame.y(0.25), 0.06);
    EXPECT_NEAR(number_in(points[1], "cy"), target.frame.y(0.5), 0.06) << "2 of 4 reached";
    EXPECT_LT(number_in(points[0], "cx"), number_in(points[1], "cx"));
    EXPECT_GE(target.largest("xtick"), 60);
}

// Every gap 0, and an optimum of 0 (all profits 0: no gap at all): words, not zeros.
TEST(ExperimentSvg, ZeroAndUndefinedGapsAreSaidInWords) {
    const std::string zero = experiment_svg(optimum(100), {run_of(100, 100, 1, {}, 2)});
    expect_ticks_in_frames(zero);
    EXPECT_NE(plots(zero, "gaps").at(0).marks.find("todas as execucoes no otimo"), npos);
    EXPECT_NE(plots(zero, "convergence").at(0).marks.find("gap 0 o tempo todo"), npos);

    // Gaps of 0.001 % at most: the scales' top at 0.01, no finer tick.
    expect_ticks_in_frames(
        experiment_svg(optimum(100000), {run_of(99999, 99999, 1, {{1.5, 100000}}, 2)}));

    const std::vector<ExperimentInstance> nothing = {
        experiment_instance("zero", "data", make_instance({2, 3}, {0, 0}, {1, 2}, 4))};
    ASSERT_EQ(nothing[0].optimum, 0);
    const std::string svg = experiment_svg(nothing, {run_of(-8, -4, 1, {{1.5, 0}}, 2)});
    for (const char* kind : {"gaps", "convergence"}) {
        const Plot plot = plots(svg, kind).at(0);
        EXPECT_NE(plot.marks.find("gap indefinido: otimo 0"), npos) << kind;
        EXPECT_EQ(plot.marks.find("class=\"median\""), npos) << kind;
        EXPECT_EQ(plot.marks.find("tick"), npos) << kind;
    }
    EXPECT_EQ(elements(plots(svg, "target").at(0).marks, "<circle").size(), 1U);
}

// Three runs of two variants from random starts at gap 50: variant a's VND
// at gap 4 and its VNS at 1, the first run's at 0; b's VND at 20 and its VNS
// at 10, the first two runs' at 0. Each variant is drawn from its own slots.
TEST(ExperimentSvg, EachVariantIsDrawnFromItsOwnSlotsAndNamed) {
    std::vector<RunRecord> runs;
    for (int run = 0; run < 3; ++run) {
        RunRecord r;
        r.improvements = {{1.5, 99, 1}};
        r.later_improvements = {{{1.3, 85, 1}, {1.6, 90, 2}}};
        if (run == 0) {
            r.improvements.push_back({1.8, 100, 2});
        }
        if (run < 2) {
            r.later_improvements[0].push_back({2.0, 100, 3});
        }
        const auto vns = [](const std::vector<Improvement>& found) {
            return MethodResult{found.back().F, found.back().seconds, 0, 3};
        };
        r.methods = {{50, 0, 0},
                     {96, 1, 0},
                     vns(r.improvements),
                     {80, 1.2, 0},
                     vns(r.later_improvements[0])};
        r.seconds = 6;
        runs.push_back(r);
    }
    const std::string svg =
        experiment_svg(optimum(100), runs, {Variant{"a", {}, {}}, Variant{"b", {}, {}}});
    expect_ticks_in_frames(svg);

    const Plot boxes = plots(svg, "gaps").at(0);
    const double top = boxes.largest("ytick");
    for (const auto& [method, gap] :
         {std::pair{"VND[a]", 4}, {"VNS[a]", 1}, {"VND[b]", 20}, {"VNS[b]", 0}}) {
        const std::size_t at = boxes.marks.find(std::string("<g data-method=\"") + method + "\"");
        ASSERT_NE(at, npos) << method;
        const std::vector<std::string> lines = elements(boxes.marks.substr(at), "<line ");
        const std::string median = *std::find_if(lines.begin(), lines.end(), [](auto& line) {
            return line.find("class=\"median\"") != npos;
        });
        EXPECT_NEAR(number_in(median, "y1"),
                    boxes.frame.y(std::log10(1 + gap) / std::log10(1 + top)), 0.06)
            << method;
    }

    const Plot over_time = plots(svg, "convergence").at(0);
    const double scale = over_time.largest("ytick");
    for (const auto& [method, start, end] : {std::tuple{"VNS[a]", 4, 1}, {"VNS[b]", 20, 0}}) {
        const std::vector<std::string> lines = elements(over_time.marks, "<polyline");
        // A name of its own: clang 14 lets no lambda capture a structured binding.
        const std::string mark = std::string("data-method=\"") + method + "\"";
        const auto median = std::find_if(lines.begin(), lines.end(),
                                         [&mark](auto& line) { return line.find(mark) != npos; });
        ASSERT_NE(median, lines.end()) << method;
        const std::vector<double> ys = heights(*median);
        EXPECT_NEAR(ys.front(), over_time.frame.y(start / scale), 0.06) << method;
        EXPECT_NEAR(ys.back(), over_time.frame.y(end / scale), 0.06) << method;
    }

    const Plot target = plots(svg, "target").at(0);
    for (const auto& [method, reached] : {std::pair{"VNS[a]", 1U}, {"VNS[b]", 2U}}) {
        const std::size_t at = target.marks.find(std::string("<g data-method=\"") + method + "\"");
        ASSERT_NE(at, npos) << method;
        const std::string series = target.marks.substr(at, target.marks.find("</g>", at) - at);
        EXPECT_EQ(elements(series, "<circle").size() + elements(series, "<rect").size(), reached)
            << method;
    }

    // The legends name each variant: beneath its boxes, with its median's
    // end, and with how many of its runs reached the optimum.
    for (const char* name : {"a", "b"}) {
        const std::string n(name);
        EXPECT_NE(boxes.marks.find("data-group=\"" + n + "\">" + n + "<"), npos) << name;
        EXPECT_NE(over_time.marks.find("data-method=\"VNS[" + n + "]\">" + n + ": "), npos) << name;
        EXPECT_NE(target.marks.find(n + ": " + (n == "a" ? "1" : "2") + " de 3 atingiram"), npos)
            << name;
    }
}

} // namespace
} // namespace knapsack
