#pragma once

#include <string>

namespace knapsack {

// What every plot of the experiment's picture draws with: SVG elements as
// text, each plot a frame of its own. The marks carry what they stand for
// (a tick's value, a box's method) as data attributes, so that a reader, a
// test among them, can take the numbers back from the picture.

// A coordinate, to a tenth of a pixel.
std::string svg_number(double value);
// A value as a person reads it on an axis or in a label: "0.01", "7.14", "812",
// "10000", "1e6".
std::string plain_number(double value);
// Text as it may stand in an element or an attribute.
std::string svg_escaped(const std::string& text);

// One plot's frame: where its area is and how shares of it map to pixels.
struct Panel {
    double x0; // left edge of the plotting area
    double y0; // top edge
    double width;
    double height;

    double x(double t) const { return x0 + t * width; }        // t in 0..1, left to right
    double y(double t) const { return y0 + (1 - t) * height; } // t in 0..1, bottom to top
};

class SvgCanvas {
  public:
    void line(double x1, double y1, double x2, double y2, const std::string& stroke,
              double width = 1, const std::string& extra = "");
    void label(double x, double y, const std::string& words, const char* anchor = "middle",
               const std::string& extra = "");
    void raw(const std::string& element) { text_ += element; }

    // A plot's group, named by its kind ("gaps", "convergence", "target")
    // and instance, holding its frame's place; every mark up to end_panel
    // belongs to it.
    void begin_panel(const Panel& p, const char* kind, std::size_t instance);
    void end_panel() { text_ += "</g>\n"; }
    // The axes, the title above and the axes' names.
    void frame(const Panel& p, const std::string& title, const std::string& x_name,
               const std::string& y_name);
    // A tick on the left axis at height y, and one on the bottom axis at x.
    void y_tick(const Panel& p, double y, double value, const std::string& text);
    void x_tick(const Panel& p, double x, double value, const std::string& text);
    // Words in the middle of a plot that has nothing else to show, a line
    // break between lines.
    void message(const Panel& p, const std::string& words);

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

} // namespace knapsack
