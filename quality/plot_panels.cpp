#include "quality/plot_panels.hpp"

#include "quality/statistics.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace knapsack {

namespace {

// Ticks on the left axis keep this many pixels apart, so their numbers do not
// run into each other.
constexpr double kTickSpacing = 14;

// A data attribute naming a method.
std::string method_attribute(const std::string& label) {
    return " data-method=\"" + svg_escaped(label) + "\"";
}

// The largest power of ten at or below `value`, at least `least`.
double decade_below(double value, double least) {
    return std::max(least, std::pow(10.0, std::floor(std::log10(std::max(value, least)))));
}

std::string time_label(double seconds) {
    if (seconds < 1e-3) {
        return "1e" + std::to_string(std::lround(std::log10(seconds)));
    }
    return plain_number(seconds);
}

// Seconds on a logarithmic axis from one power of ten to another, a tick per
// decade, a number on at most seven of them.
struct TimeAxis {
    double from;
    double to;

    double at(double seconds) const {
        const double clamped = std::clamp(seconds, from, to);
        return std::log10(clamped / from) / std::log10(to / from);
    }
    void draw(SvgCanvas& svg, const Panel& p) const {
        const long decades = std::lround(std::log10(to / from));
        const long every = (decades + 5) / 6;
        for (long k = 0; k <= decades; ++k) {
            const double t = from * std::pow(10.0, static_cast<double>(k));
            svg.x_tick(p, p.x(at(t)), t, k % every == 0 ? time_label(t) : std::string());
        }
    }
};

// From the decade at or below `earliest` to the one at or above `latest`: the
// axis ends where the last thing on it happened or beyond, never before.
TimeAxis time_axis(double earliest, double latest) {
    const double from = decade_below(earliest, 1e-6);
    return {from,
            std::max(from * 10, std::pow(10.0, std::ceil(std::log10(std::max(latest, 1e-6)))))};
}

// A polygon or polyline: its tag and attributes, its points, its paint.
std::string shape(const std::string& opening, const std::string& points, const std::string& paint) {
    std::string element = "<" + opening;
    element += " points=\"";
    element += points;
    element += "\" ";
    element += paint;
    element += "/>\n";
    return element;
}

} // namespace

void gap_box_plots(SvgCanvas& svg, const Panel& p, const std::vector<MethodGaps>& methods) {
    double most = 0;
    for (const MethodGaps& method : methods) {
        for (const double g : method.gaps) {
            most = std::max(most, g);
        }
    }
    // log10(1 + gap), 0 at the bottom and at the top the power of ten at or
    // above the largest gap, so that the top tick lies on the frame, not
    // beyond it; 0.01 % the least, as no gap finer than that is worth a tick.
    int top_decade = -2;
    while (std::pow(10.0, top_decade) < most) {
        ++top_decade;
    }
    const double top = std::pow(10.0, top_decade);
    const auto y = [&](double gap) {
        return p.y(std::log10(1 + std::max(gap, 0.0)) / std::log10(1 + top));
    };
    svg.y_tick(p, y(0), 0, "0");
    double above = p.y0 - kTickSpacing;
    for (int decade = top_decade; decade >= -2; --decade) {
        const double gap = std::pow(10.0, decade);
        if (y(gap) - above >= kTickSpacing && y(0) - y(gap) >= kTickSpacing) {
            svg.y_tick(p, y(gap), gap, plain_number(gap));
            above = y(gap);
        }
    }
    if (most == 0) {
        svg.message(p, "todas as execucoes no otimo (gap 0)");
    }
    const double slot = p.width / static_cast<double>(std::max<std::size_t>(methods.size(), 1));
    const double half = std::min(p.width / 10, slot / 3);
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const MethodGaps& method = methods[m];
        const double centre = p.x0 + (static_cast<double>(m) + 0.5) * slot;
        svg.label(centre, p.y0 + p.height + 18, method.label);
        if (method.gaps.empty()) {
            continue;
        }
        std::vector<double> sorted = method.gaps;
        std::sort(sorted.begin(), sorted.end());
        const double q1 = y(sorted_quantile(sorted, 0.25));
        const double q3 = y(sorted_quantile(sorted, 0.75));
        const double middle = sorted_quantile(sorted, 0.5);
        svg.raw("<g" + method_attribute(method.label) + ">\n");
        svg.line(centre, y(sorted.front()), centre, y(sorted.back()), method.colour);
        svg.raw("<rect x=\"" + svg_number(centre - half) + "\" y=\"" + svg_number(q3) +
                "\" width=\"" + svg_number(2 * half) + "\" height=\"" +
                svg_number(std::max(q1 - q3, 1.0)) + "\" fill=\"" + method.colour +
                "\" fill-opacity=\"0.3\" stroke=\"" + method.colour + "\"/>\n");
        svg.line(centre - half, y(middle), centre + half, y(middle), method.colour, 2.5,
                 " class=\"median\"");
        svg.raw("</g>\n");
    }
}

void gap_over_time(SvgCanvas& svg, const Panel& p, const std::vector<MethodTrajectories>& methods) {
    double earliest = 1e300;
    double latest = 0;
    for (const MethodTrajectories& method : methods) {
        for (const Trajectory& run : method.runs) {
            latest = std::max(latest, run.seconds);
            if (!run.improvements.empty()) {
                earliest = std::min(earliest, run.improvements.front().seconds);
                latest = std::max(latest, run.improvements.back().seconds);
            }
        }
    }
    if (earliest > latest) {
        earliest = latest / 100; // nothing improved: the flat start over the last decades
    }
    TimeAxis axis = time_axis(earliest, latest);
    if (earliest > 1e-6 && axis.from >= earliest) {
        // The first sample before every improvement, so that each curve
        // starts where its search did.
        axis.from /= 10;
    }
    axis.draw(svg, p);

    // The quartiles of the runs' best gap so far, at samples evenly spread
    // over the logarithmic axis; each run's improvements are walked once.
    constexpr int kSamples = 60;
    const auto share = [](int k) { return static_cast<double>(k) / kSamples; };
    std::vector<std::array<std::array<double, 3>, kSamples + 1>> quartiles(methods.size());
    double median_peak = 0;
    double band_peak = 0;
    int peak_sample = 0;
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const std::vector<Trajectory>& runs = methods[m].runs;
        std::vector<std::size_t> next(runs.size(), 0);
        std::vector<double> best(runs.size());
        std::transform(runs.begin(), runs.end(), best.begin(),
                       [](const Trajectory& run) { return run.start_gap; });
        for (int k = 0; k <= kSamples; ++k) {
            const double t = axis.from * std::pow(axis.to / axis.from, share(k));
            for (std::size_t r = 0; r < runs.size(); ++r) {
                const std::vector<Trajectory::Step>& steps = runs[r].improvements;
                for (; next[r] < steps.size() && steps[next[r]].seconds <= t; ++next[r]) {
                    best[r] = steps[next[r]].gap;
                }
            }
            std::vector<double> sorted = best;
            std::sort(sorted.begin(), sorted.end());
            auto& at = quartiles[m][static_cast<std::size_t>(k)];
            for (std::size_t q = 0; q < 3 && !sorted.empty(); ++q) {
                at[q] = sorted_quantile(sorted, 0.25 * static_cast<double>(q + 1));
            }
            median_peak = std::max(median_peak, at[1]);
            if (at[2] > band_peak) {
                band_peak = at[2];
                peak_sample = k;
            }
        }
    }

    // The scale serves the median: its fall from where the searches started
    // fills the height. The band is part of the scale while its upper quartile
    // stays within twice the median's peak; beyond that (runs a descent left
    // far overfull, thousands of per cent off) the band would flatten the
    // median against the axis, so it is cut at the frame and the cut is said
    // in words, with the height the band reaches. The lower quartile lies
    // below the median, and every gap at or above 0, so nothing else is cut.
    const bool all_zero = band_peak == 0;
    const bool band_fits = band_peak <= 2 * median_peak || median_peak == 0;
    const double basis = all_zero ? 1 : band_fits ? band_peak : median_peak;
    // Round ticks: a step of 1, 2 or 5 times a power of ten, none finer than
    // 0.01 %, three to six of them, the top one the nearest to the basis.
    double step = 0;
    long ticks = 0;
    const double decade = std::pow(10.0, std::floor(std::log10(basis)) - 1);
    for (const double times : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        const double candidate = std::max(times * decade, 0.01);
        const long count = std::max(1L, std::lround(std::ceil(basis / candidate - 1e-9)));
        if (count <= 6 && (count >= 3 || candidate == 0.01) &&
            (ticks == 0 ||
             static_cast<double>(count) * candidate < static_cast<double>(ticks) * step)) {
            step = candidate;
            ticks = count;
        }
    }
    const double top = static_cast<double>(ticks) * step;
    const auto y = [&](double gap) { return p.y(std::min(gap, top) / top); };
    for (long k = 0; k <= ticks; ++k) {
        const double gap = static_cast<double>(k) * step;
        svg.y_tick(p, y(gap), gap, plain_number(gap));
    }

    for (std::size_t m = 0; m < methods.size(); ++m) {
        const auto& samples = quartiles[m];
        const std::string& colour = methods[m].colour;
        const std::string named = method_attribute(methods[m].label);
        std::string band;
        std::string middle;
        for (int k = 0; k <= kSamples; ++k) {
            const auto& at = samples[static_cast<std::size_t>(k)];
            const std::string x = svg_number(p.x(share(k)));
            band += x + "," + svg_number(y(at[2])) + " ";
            middle += x + "," + svg_number(y(at[1])) + " ";
        }
        for (int k = kSamples; k >= 0; --k) {
            band += svg_number(p.x(share(k))) + "," +
                    svg_number(y(samples[static_cast<std::size_t>(k)][0])) + " ";
        }
        svg.raw(shape("polygon class=\"band\"" + named, band,
                      "fill=\"" + colour + "\" fill-opacity=\"0.2\""));
        svg.raw(shape("polyline class=\"median\"" + named, middle,
                      "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\""));
        // The median's last value in words: on a scale made for the fall, a
        // few per cent at the end lie a few pixels above the axis.
        if (all_zero) {
            continue;
        }
        const double last = samples.back()[1];
        const std::string who = methods.size() > 1 ? methods[m].label + ": " : "";
        const double at_y = y(last) - 6 < p.y0 + 34 ? y(last) + 16 : y(last) - 6;
        svg.label(p.x0 + p.width - 2, at_y, who + "mediana final " + plain_number(last) + " %",
                  "end", " class=\"final\"" + named);
    }
    if (all_zero) {
        svg.message(p, "gap 0 o tempo todo:\nmediana e quartis no otimo");
    } else if (!band_fits) {
        // An arrow where the band leaves the frame at its highest, and the
        // height it reaches in words at the top right, where the median,
        // having fallen, leaves room.
        const double peak_x = std::clamp(p.x(share(peak_sample)), p.x0 + 6, p.x0 + p.width - 6);
        svg.raw("<polygon class=\"beyond\" points=\"" + svg_number(peak_x - 5) + "," +
                svg_number(p.y0 + 8) + " " + svg_number(peak_x + 5) + "," + svg_number(p.y0 + 8) +
                " " + svg_number(peak_x) + "," + svg_number(p.y0) + "\" fill=\"#333\"/>\n");
        const std::string value = " data-value=\"" + std::to_string(band_peak) + "\"";
        svg.label(p.x0 + p.width - 2, p.y0 + 10, "quartil superior", "end",
                  " class=\"beyond\" font-size=\"10\"" + value);
        svg.label(p.x0 + p.width - 2, p.y0 + 21,
                  "ate " + plain_number(band_peak) + " % (fora da escala)", "end",
                  " class=\"beyond\" font-size=\"10\"" + value);
    }
}

void time_to_target(SvgCanvas& svg, const Panel& p, std::vector<double> reached_at,
                    std::size_t runs, double latest) {
    for (int tick = 0; tick <= 4; ++tick) {
        svg.y_tick(p, p.y(tick / 4.0), tick / 4.0, plain_number(tick / 4.0));
    }
    if (reached_at.empty()) {
        time_axis(1e-3, std::max(latest, 1e-2)).draw(svg, p);
        svg.message(p, "nenhuma execucao atingiu o otimo");
        return;
    }
    std::sort(reached_at.begin(), reached_at.end());
    const TimeAxis axis = time_axis(reached_at.front(), std::max(latest, reached_at.back()));
    axis.draw(svg, p);
    for (std::size_t i = 0; i < reached_at.size(); ++i) {
        const double share = static_cast<double>(i + 1) / static_cast<double>(runs);
        svg.raw("<circle cx=\"" + svg_number(p.x(axis.at(reached_at[i]))) + "\" cy=\"" +
                svg_number(p.y(share)) + "\" r=\"3\" fill=\"#1f4e8c\"/>\n");
    }
    svg.label(p.x0 + p.width - 2, p.y0 + p.height - 6,
              std::to_string(reached_at.size()) + " de " + std::to_string(runs) + " atingiram",
              "end");
}

} // namespace knapsack
