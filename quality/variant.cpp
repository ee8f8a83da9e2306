/*
 * Names and describes the methods a run reports, slot by slot. Without variants the slots are
 * random, VND and VNS. With variants there is one VND and VNS pair per variant. Doubles print in
 * their shortest round-trip form so settings can be read back.
 */
#include "quality/variant.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace knapsack {

namespace {

// The shortest text that reads back as the same double: 0.8, not
// 0.80000000000000004. (libc++ has no std::to_chars for doubles.)
std::string shortest(double value) {
    std::array<char, 40> text{};
    // More digits are tried until strtod gives back the same double, so 0.8 stops at one digit. A
    // value that never matches, such as NaN, keeps its 17-digit text.
    for (int digits = 1; digits <= 17; ++digits) {
        if (std::snprintf(text.data(), text.size(), "%.*g", digits, value) > 0 &&
            std::strtod(text.data(), nullptr) == value) {
            break;
        }
    }
    return text.data();
}

} // namespace

std::vector<std::string> method_labels(const std::vector<Variant>& variants) {
    std::vector<std::string> labels{"random"};
    if (variants.empty()) {
        labels.insert(labels.end(), {"VND", "VNS"});
    }
    for (const Variant& variant : variants) {
        // A variant with an empty name gets plain "VND" and "VNS", the same as a study with no
        // variants.
        const std::string suffix = variant.name.empty() ? "" : "[" + variant.name + "]";
        labels.insert(labels.end(), {"VND" + suffix, "VNS" + suffix});
    }
    return labels;
}

std::vector<std::string> method_settings(const std::vector<Variant>& variants,
                                         const VnsStop& stop) {
    std::vector<std::string> settings{"random"};
    // When there are no variants, a single default Variant is used instead, so the settings line
    // up slot for slot with method_labels.
    const std::vector<Variant> menu{Variant{}};
    for (const Variant& variant : variants.empty() ? menu : variants) {
        settings.insert(settings.end(), {"scan=" + shortest(variant.settings.scan_fraction),
                                         settings_text(variant, stop)});
    }
    return settings;
}

std::string settings_text(const Variant& variant, const VnsStop& stop) {
    // The variant's own stop is used when it has one. Otherwise the experiment's stop applies.
    // That stop decides whether the text ends in cycles or in seconds.
    const VnsStop& used = variant.stop ? *variant.stop : stop;
    return "scan=" + shortest(variant.settings.scan_fraction) +
           ",shakes=" + std::to_string(variant.settings.shake_kinds) +
           (used.limits_cycles() ? ",cycles=" + std::to_string(used.cycles())
                                 : ",seconds=" + shortest(used.seconds()));
}

} // namespace knapsack
