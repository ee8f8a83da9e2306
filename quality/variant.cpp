#include "quality/variant.hpp"

#include <array>
#include <charconv>

namespace knapsack {

namespace {

// The shortest text that reads back as the same double: 0.8, not 0.80000000000000004.
std::string shortest(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

} // namespace

std::vector<std::string> method_labels(const std::vector<Variant>& variants) {
    std::vector<std::string> labels{"random"};
    if (variants.empty()) {
        labels.insert(labels.end(), {"VND", "VNS"});
    }
    for (const Variant& variant : variants) {
        const std::string suffix = variant.name.empty() ? "" : "[" + variant.name + "]";
        labels.insert(labels.end(), {"VND" + suffix, "VNS" + suffix});
    }
    return labels;
}

std::string settings_text(const Variant& variant, const VnsStop& stop) {
    const VnsStop& used = variant.stop ? *variant.stop : stop;
    return "scan=" + shortest(variant.settings.scan_fraction) +
           ",shakes=" + std::to_string(variant.settings.shake_kinds) +
           (used.limits_cycles() ? ",cycles=" + std::to_string(used.cycles())
                                 : ",seconds=" + shortest(used.seconds()));
}

} // namespace knapsack
