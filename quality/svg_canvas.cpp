/*
 * Writes SVG as text. A few number formats cover coordinates, axis labels and values exact enough
 * to compare. SvgCanvas appends elements to one string: lines, text labels, and panel groups that
 * carry their geometry in data attributes. frame, y_tick, x_tick and message build on line and
 * label. Any mark drawn between begin_panel and end_panel lands inside that panel's group.
 */
#include "quality/svg_canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace knapsack {

namespace {

std::string printed(const char* format, double value) {
    // If the output is longer than 31 characters, snprintf cuts it and keeps the prefix, ending it
    // with a null. A negative result means an encoding error, and gives an empty string.
    std::array<char, 32> text{};
    const int n = std::snprintf(text.data(), text.size(), format, value);
    return n < 0 ? std::string() : std::string(text.data());
}

} // namespace

// Only &, <, > and " are replaced. A single quote passes through unchanged, which works because
// every attribute here is written in double quotes.
std::string svg_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// A value for a data attribute: enough digits to compare with.
std::string exact(double value) {
    return printed("%.9g", value);
}

} // namespace

std::string svg_number(double value) {
    return printed("%.1f", value);
}

std::string plain_number(double value) {
    // A power of ten from 1e5 upwards prints as its exponent. For example, 1e6 has log10 = 6,
    // matches to within 1e-9 of itself, and gives "1e6". 250000 does not match, so it falls
    // through and prints "250000".
    if (value >= 1e5) {
        // A power of ten as "1e6"; other large values whole.
        const double decade = std::round(std::log10(value));
        if (std::abs(value - std::pow(10.0, decade)) < 1e-9 * value) {
            return "1e" + printed("%.0f", decade);
        }
    }
    // From 1000 up, values print as whole numbers, so 10000 gives "10000". Below 1000 three
    // significant digits are kept, so 7.1428 gives "7.14" and 0.01 gives "0.01".
    return value >= 1000 ? printed("%.0f", value) : printed("%.3g", value);
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, const std::string& stroke,
                     double width, const std::string& extra) {
    // `extra` goes into the tag as it is, so it must begin with a space. Stroke is not escaped
    // either.
    text_ += "<line x1=\"" + svg_number(x1) + "\" y1=\"" + svg_number(y1) + "\" x2=\"" +
             svg_number(x2) + "\" y2=\"" + svg_number(y2) + "\" stroke=\"" + stroke +
             "\" stroke-width=\"" + svg_number(width) + "\"" + extra + "/>\n";
}

void SvgCanvas::label(double x, double y, const std::string& words, const char* anchor,
                      const std::string& extra) {
    // Only the words are escaped. The anchor and `extra` are inserted as given.
    text_ += "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" text-anchor=\"" +
             anchor + "\"" + extra + ">" + svg_escaped(words) + "</text>\n";
}

void SvgCanvas::begin_panel(const Panel& p, const char* kind, std::size_t instance) {
    text_ += std::string("<g data-panel=\"") + kind + "\" data-instance=\"" +
             std::to_string(instance) + "\" data-x0=\"" + exact(p.x0) + "\" data-y0=\"" +
             exact(p.y0) + "\" data-width=\"" + exact(p.width) + "\" data-height=\"" +
             exact(p.height) + "\">\n";
}

void SvgCanvas::frame(const Panel& p, const std::string& title, const std::string& x_name,
                      const std::string& y_name) {
    // The title sits 12 px above the plot area, and the x axis's name 38 px below it, leaving room
    // for the x ticks' labels.
    label(p.x0 + p.width / 2, p.y0 - 12, title, "middle", " font-weight=\"bold\"");
    line(p.x0, p.y0, p.x0, p.y0 + p.height, "#333");
    line(p.x0, p.y0 + p.height, p.x0 + p.width, p.y0 + p.height, "#333");
    label(p.x0 + p.width / 2, p.y0 + p.height + 38, x_name);
    const std::string x = svg_number(p.x0 - 52);
    const std::string y = svg_number(p.y0 + p.height / 2);
    // The y axis's name rotates by -90 degrees around its own anchor, 52 px left of the axis, so
    // it reads bottom to top beside the y ticks.
    label(p.x0 - 52, p.y0 + p.height / 2, y_name, "middle",
          " transform=\"rotate(-90 " + x + " " + y + ")\"");
}

void SvgCanvas::y_tick(const Panel& p, double y, double value, const std::string& text) {
    line(p.x0 - 4, y, p.x0, y, "#333", 1, " class=\"ytick\" data-value=\"" + exact(value) + "\"");
    // The label's right end sits 7 px left of the axis, 3 px clear of the 4 px tick. Adding 4 to y
    // lowers the baseline so the text sits roughly centred on the tick.
    label(p.x0 - 7, y + 4, text, "end");
}

void SvgCanvas::x_tick(const Panel& p, double x, double value, const std::string& text) {
    line(x, p.y0 + p.height, x, p.y0 + p.height + 4, "#333", 1,
         " class=\"xtick\" data-value=\"" + exact(value) + "\"");
    // The tick and its data value are drawn even when the text is empty, so a reader can still
    // recover the value.
    if (!text.empty()) {
        label(x, p.y0 + p.height + 18, text);
    }
}

void SvgCanvas::message(const Panel& p, const std::string& words) {
    // A line per line of the words, 15 px apart, the whole centred.
    const auto breaks = std::count(words.begin(), words.end(), '\n');
    std::size_t from = 0;
    // With k breaks there are k + 1 rows, offset by 15·(row − k/2) from the middle. For example,
    // three lines sit at −15, 0 and +15 px.
    for (long row = 0; row <= breaks; ++row) {
        // On the last row find gives npos, and the clamp to the string's size makes substr take
        // the rest of the text.
        const std::size_t end = std::min(words.find('\n', from), words.size());
        label(p.x0 + p.width / 2,
              p.y0 + p.height / 2 +
                  15 * (static_cast<double>(row) - 0.5 * static_cast<double>(breaks)),
              words.substr(from, end - from), "middle", " class=\"message\"");
        from = end + 1;
    }
}

} // namespace knapsack
