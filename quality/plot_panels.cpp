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

// About how wide words are in the picture's sans-serif at a font size: room
// to reserve, not a measure.
double text_width(std::size_t characters, double size) {
    return 0.56 * size * static_cast<double>(characters);
}
double text_width(const std::string& words, double size) {
    const auto capitals =
        std::count_if(words.begin(), words.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return text_width(words.size(), size) + 0.16 * size * static_cast<double>(capitals);
}

// `words` cut to about `width` at a font size, the cut marked by a point.
std::string fitted(const std::string& words, double width, double size) {
    if (text_width(words, size) <= width) {
        return words;
    }
    const double room = std::floor(width / text_width(1, size)) - 1;
    return words.substr(0, static_cast<std::size_t>(std::max(room, 1.0))) + ".";
}

std::string font_size(double size) {
    return " font-size=\"" + plain_number(size) + "\"";
}

// A method's marker among others: a circle, a square, a triangle, a diamond.
void marker(SvgCanvas& svg, std::size_t method, double x, double y, const std::string& colour) {
    const auto corner = [](double cx, double cy) { return svg_number(cx) + "," + svg_number(cy); };
    const std::string fill = " fill=\"" + colour + "\"/>\n";
    switch (method % 4) {
    case 0:
        svg.raw("<circle cx=\"" + svg_number(x) + "\" cy=\"" + svg_number(y) + "\" r=\"3\"" + fill);
        break;
    case 1:
        svg.raw("<rect x=\"" + svg_number(x - 2.7) + "\" y=\"" + svg_number(y - 2.7) +
                "\" width=\"5.4\" height=\"5.4\"" + fill);
        break;
    case 2:
        svg.raw("<polygon points=\"" + corner(x - 3.5, y + 2.5) + " " + corner(x + 3.5, y + 2.5) +
                " " + corner(x, y - 3.5) + "\"" + fill);
        break;
    default:
        svg.raw("<polygon points=\"" + corner(x - 3.5, y) + " " + corner(x, y - 3.5) + " " +
                corner(x + 3.5, y) + " " + corner(x, y + 3.5) + "\"" + fill);
    }
}

// A legend's line: its words, its colour, and attributes naming its method.
struct LegendLine {
    std::string words;
    std::string colour;
    std::string attributes;
};

constexpr double kLegendSize = 10;
constexpr double kLegendSpacing = 12;
constexpr double kSwatch = 14;

// Where a legend goes: its box, and the side its words and swatches keep to.
struct LegendPlace {
    double left;
    double right;
    double top;
    double bottom;
    bool at_right; // the words end at the right, their swatches after them
};

// The places for a legend along one side of a plot, every few pixels from
// `below` the top edge to the bottom, top first or (`downwards` false) last.
std::vector<LegendPlace> legend_places(const std::vector<LegendLine>& lines, const Panel& p,
                                       bool at_right, bool downwards, double below = 2) {
    double widest = 0;
    for (const LegendLine& line : lines) {
        widest = std::max(widest, text_width(line.words, kLegendSize));
    }
    const double width = widest + kSwatch + 10;
    const double height = kLegendSpacing * static_cast<double>(lines.size()) + 1;
    const double left = at_right ? p.x0 + p.width - 2 - width : p.x0 + 4;
    const double lowest = p.y0 + p.height - 3 - height;
    std::vector<LegendPlace> places;
    for (int step = 0; p.y0 + below + 4 * step <= lowest || step == 0; ++step) {
        const double top = downwards ? p.y0 + below + 4 * step : lowest - 4 * step;
        places.push_back({left, left + width, top, top + height, at_right});
    }
    return places;
}

// The legend in the first of `places` that nothing drawn crosses, as
// `crossings(place)` counts, else in the one the fewest things cross, on a
// white ground there so that its words read. Each line beside its swatch,
// drawn by `swatch(line, x, y)` centred at (x, y); a line of no colour has
// none.
template <typename Crossings, typename Swatch>
void legend(SvgCanvas& svg, const std::vector<LegendPlace>& places,
            const std::vector<LegendLine>& lines, const Crossings& crossings,
            const Swatch& swatch) {
    const LegendPlace* place = &places.front();
    std::size_t fewest = crossings(*place);
    for (const LegendPlace& other : places) {
        if (fewest == 0) {
            break;
        }
        if (const std::size_t count = crossings(other); count < fewest) {
            place = &other;
            fewest = count;
        }
    }
    if (fewest > 0) {
        svg.raw("<rect x=\"" + svg_number(place->left) + "\" y=\"" + svg_number(place->top) +
                "\" width=\"" + svg_number(place->right - place->left) + "\" height=\"" +
                svg_number(place->bottom - place->top) +
                "\" fill=\"white\" fill-opacity=\"0.75\"/>\n");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double y = place->top + kLegendSize + kLegendSpacing * static_cast<double>(i);
        if (!lines[i].colour.empty()) {
            swatch(i,
                   place->at_right ? place->right - 2 - kSwatch / 2 : place->left + 2 + kSwatch / 2,
                   y - 3.5);
        }
        svg.label(place->at_right ? place->right - kSwatch - 6 : place->left + kSwatch + 6, y,
                  lines[i].words, place->at_right ? "end" : "start",
                  font_size(kLegendSize) + lines[i].attributes);
    }
}

// A scale of gaps from 0 at the bottom to `top` at the top: linear, or
// logarithmic in 1 + gap, for gaps that lie decades apart.
struct GapScale {
    Panel p;
    double top;
    bool logarithmic;

    double operator()(double gap) const {
        return logarithmic ? p.y(std::log10(1 + std::max(gap, 0.0)) / std::log10(1 + top))
                           : p.y(std::min(gap, top) / top);
    }
};

// The scale of log10(1 + gap) with its ticks: 0 at the bottom and at the top
// the power of ten at or above the largest gap, so that the top tick lies on
// the frame, not beyond it; 0.01 % the least, as no gap finer than that is
// worth a tick.
GapScale log_gap_scale(SvgCanvas& svg, const Panel& p, double most) {
    int top_decade = -2;
    while (std::pow(10.0, top_decade) < most) {
        ++top_decade;
    }
    const GapScale y{p, std::pow(10.0, top_decade), true};
    svg.y_tick(p, y(0), 0, "0");
    double above = p.y0 - kTickSpacing;
    for (int decade = top_decade; decade >= -2; --decade) {
        const double gap = std::pow(10.0, decade);
        if (y(gap) - above >= kTickSpacing && y(0) - y(gap) >= kTickSpacing) {
            svg.y_tick(p, y(gap), gap, plain_number(gap));
            above = y(gap);
        }
    }
    return y;
}

} // namespace

void gap_box_plots(SvgCanvas& svg, const Panel& p, const std::vector<MethodGaps>& methods) {
    double most = 0;
    for (const MethodGaps& method : methods) {
        for (const double g : method.gaps) {
            most = std::max(most, g);
        }
    }
    const GapScale y = log_gap_scale(svg, p, most);
    if (most == 0) {
        svg.message(p, "todas as execucoes no otimo (gap 0)");
    }
    const double slot = p.width / static_cast<double>(std::max<std::size_t>(methods.size(), 1));
    const double half = std::min(p.width / 10, slot / 3);
    // Kinds beneath their boxes as large as neighbours leave room for; the
    // first, with room to its left, ends before the second where it must.
    double widest_pair = 0;
    for (std::size_t m = 1; m + 1 < methods.size(); ++m) {
        widest_pair =
            std::max(widest_pair, text_width(methods[m].kind + methods[m + 1].kind, 1) / 2);
    }
    const double kind_size =
        widest_pair == 0 ? kLegendSize : std::clamp((slot - 2) / widest_pair, 7.0, kLegendSize);
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const MethodGaps& method = methods[m];
        const double centre = p.x0 + (static_cast<double>(m) + 0.5) * slot;
        if (method.kind.empty()) {
            svg.label(centre, p.y0 + p.height + 18, method.label);
        } else {
            const double room = m + 1 < methods.size()
                                    ? slot - text_width(methods[m + 1].kind, kind_size) / 2 - 3
                                    : slot;
            const bool shifted = m == 0 && text_width(method.kind, kind_size) / 2 > room;
            svg.label(shifted ? centre + room : centre, p.y0 + p.height + 13, method.kind,
                      shifted ? "end" : "middle",
                      font_size(kind_size) + method_attribute(method.label));
        }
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
    // Each group's name beneath its neighbouring boxes.
    for (std::size_t first = 0, end = 1; first < methods.size(); first = end++) {
        while (end < methods.size() && methods[end].group == methods[first].group) {
            ++end;
        }
        const std::string& group = methods[first].group;
        if (!group.empty()) {
            const double width = static_cast<double>(end - first) * slot;
            svg.label(p.x0 + static_cast<double>(first + end) / 2 * slot, p.y0 + p.height + 26,
                      fitted(group, width - 4, kLegendSize), "middle",
                      " class=\"group\"" + font_size(kLegendSize) + " data-group=\"" +
                          svg_escaped(group) + "\"");
        }
    }
}

bool starts_decades_apart(const std::vector<MethodTrajectories>& methods) {
    const auto median_of = [](const MethodTrajectories& method, auto gap_of) {
        std::vector<double> gaps(method.runs.size());
        std::transform(method.runs.begin(), method.runs.end(), gaps.begin(), gap_of);
        std::sort(gaps.begin(), gaps.end());
        return gaps.empty() ? 0 : sorted_quantile(gaps, 0.5);
    };
    double lowest = 1e300;
    double highest = 0;
    double lowest_end = 1e300; // of those above 0: a median at the optimum shows on any scale
    for (const MethodTrajectories& method : methods) {
        const double start = median_of(method, [](const Trajectory& run) { return run.start_gap; });
        lowest = std::min(lowest, start);
        highest = std::max(highest, start);
        const double end = median_of(method, [](const Trajectory& run) {
            return run.improvements.empty() ? run.start_gap : run.improvements.back().gap;
        });
        if (end > 0) {
            lowest_end = std::min(lowest_end, end);
        }
    }
    // Methods that start a decade apart, or a median that falls two decades
    // (from a descent's overfull result to a few per cent): on a linear scale
    // the lower would lie flat on the axis.
    return highest >= 10 &&
           ((methods.size() > 1 && lowest < highest / 10) || lowest_end < highest / 100);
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
    // Of methods that start decades apart, the scale is logarithmic in 1 +
    // gap, as the box plots' is, and holds every band.
    const bool logarithmic = starts_decades_apart(methods);
    const bool all_zero = band_peak == 0;
    const bool band_fits = band_peak <= 2 * median_peak || median_peak == 0 || logarithmic;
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
    const GapScale y = logarithmic ? log_gap_scale(svg, p, band_peak)
                                   : GapScale{p, static_cast<double>(ticks) * step, false};
    for (long k = 0; k <= ticks && !logarithmic; ++k) {
        const double gap = static_cast<double>(k) * step;
        svg.y_tick(p, y(gap), gap, plain_number(gap));
    }

    std::vector<LegendLine> lines;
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
        // Bands of several methods paler, as where they overlap they darken.
        svg.raw(shape("polygon class=\"band\"" + named, band,
                      "fill=\"" + colour + "\" fill-opacity=\"" +
                          (methods.size() > 1 ? "0.12" : "0.2") + "\""));
        svg.raw(shape("polyline class=\"median\"" + named, middle,
                      "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\""));
        // The median's last value in words: on a scale made for the fall, a
        // few per cent at the end lie a few pixels above the axis. Of several
        // methods, in the legend, as the lines' ends may lie together.
        const double last = samples.back()[1];
        const std::string final_words = "mediana final " + plain_number(last) + " %";
        if (methods.size() > 1) {
            if (lines.empty() && !all_zero) {
                lines.push_back({"mediana final", "", " class=\"legend\""});
            }
            const std::string& name = methods[m].name;
            lines.push_back({all_zero ? name : name + ": " + plain_number(last) + " %", colour,
                             " class=\"legend final\"" + named});
        } else if (!all_zero) {
            const double at_y = y(last) - 6 < p.y0 + 34 ? y(last) + 16 : y(last) - 6;
            svg.label(p.x0 + p.width - 2, at_y, final_words, "end", " class=\"final\"" + named);
        }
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
    if (lines.empty()) {
        return;
    }
    // The legend where no median runs through it: at the right, as high as
    // it can be, below the words on the band if any, where the medians have
    // fallen from; else at the left, as low as it can be, below where they
    // start.
    std::vector<LegendPlace> places = legend_places(lines, p, true, true, band_fits ? 2 : 24);
    const std::vector<LegendPlace> left = legend_places(lines, p, false, false);
    places.insert(places.end(), left.begin(), left.end());
    const auto crossings = [&](const LegendPlace& place) {
        std::size_t count = 0;
        for (const auto& samples : quartiles) {
            for (int k = 0; k < kSamples; ++k) {
                const double y1 = y(samples[static_cast<std::size_t>(k)][1]);
                const double y2 = y(samples[static_cast<std::size_t>(k) + 1][1]);
                count += p.x(share(k + 1)) >= place.left && p.x(share(k)) <= place.right &&
                         std::max(y1, y2) >= place.top && std::min(y1, y2) <= place.bottom;
            }
        }
        return count;
    };
    legend(svg, places, lines, crossings, [&](std::size_t m, double x, double at_y) {
        svg.line(x - kSwatch / 2, at_y, x + kSwatch / 2, at_y, lines[m].colour, 2);
    });
}

void time_to_target(SvgCanvas& svg, const Panel& p, std::vector<TargetTimes> methods,
                    std::size_t runs, double latest) {
    for (int tick = 0; tick <= 4; ++tick) {
        svg.y_tick(p, p.y(tick / 4.0), tick / 4.0, plain_number(tick / 4.0));
    }
    double earliest = 1e300;
    double last = latest;
    for (TargetTimes& method : methods) {
        std::sort(method.reached_at.begin(), method.reached_at.end());
        if (!method.reached_at.empty()) {
            earliest = std::min(earliest, method.reached_at.front());
            last = std::max(last, method.reached_at.back());
        }
    }
    if (earliest > last) {
        time_axis(1e-3, std::max(latest, 1e-2)).draw(svg, p);
        svg.message(p, "nenhuma execucao atingiu o otimo");
        return;
    }
    const TimeAxis axis = time_axis(earliest, last);
    axis.draw(svg, p);
    const bool several = methods.size() > 1;
    std::vector<LegendLine> lines;
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const TargetTimes& method = methods[m];
        if (several) {
            svg.raw("<g" + method_attribute(method.label) + ">\n");
        }
        for (std::size_t i = 0; i < method.reached_at.size(); ++i) {
            const double share = static_cast<double>(i + 1) / static_cast<double>(runs);
            marker(svg, m, p.x(axis.at(method.reached_at[i])), p.y(share), method.colour);
        }
        if (several) {
            svg.raw("</g>\n");
        }
        const std::string reached =
            std::to_string(method.reached_at.size()) + " de " + std::to_string(runs) + " atingiram";
        lines.push_back({method.name.empty() ? reached : method.name + ": " + reached,
                         method.colour, " class=\"legend\"" + method_attribute(method.label)});
    }
    if (!several) {
        svg.label(p.x0 + p.width - 2, p.y0 + p.height - 6, lines[0].words, "end");
        return;
    }
    // At the right, as low as it can be, under the curves, which rise to the
    // right; else at the left, as high as it can be, above them.
    const auto crossings = [&](const LegendPlace& place) {
        std::size_t count = 0;
        for (const TargetTimes& method : methods) {
            for (std::size_t i = 0; i < method.reached_at.size(); ++i) {
                const double x = p.x(axis.at(method.reached_at[i]));
                const double y = p.y(static_cast<double>(i + 1) / static_cast<double>(runs));
                count += x + 3.5 >= place.left && x - 3.5 <= place.right && y + 3.5 >= place.top &&
                         y - 3.5 <= place.bottom;
            }
        }
        return count;
    };
    std::vector<LegendPlace> places = legend_places(lines, p, true, false);
    const std::vector<LegendPlace> left = legend_places(lines, p, false, true);
    places.insert(places.end(), left.begin(), left.end());
    legend(svg, places, lines, crossings,
           [&](std::size_t m, double x, double y) { marker(svg, m, x, y, lines[m].colour); });
}

} // namespace knapsack
