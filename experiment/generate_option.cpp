/*
 * Parses the value of --generate, CLASS:COUNT[:KEY=VALUE,...], into a class, an instance count and
 * ClassSettings. Each malformed part throws UsageError with a Portuguese message prefixed by
 * "--generate: ". The keys n, r, limits and capacity may each appear once, and any key part marks
 * the settings keyed. A capacity share is kept as an exact fraction with its text.
 */
#include "experiment/generate_option.hpp"

#include <charconv>
#include <cstdint>
#include <string>

namespace knapsack {

namespace {

// At most 10,000 generated instances, and at most 10 million items each.
constexpr int kMostGenerated = 10'000;
constexpr int kMostItems = 10'000'000;
// Far past any study: the 64-bit check of the instance's sums stops what is
// too large long before these do, with the instance named.
constexpr std::int64_t kMostValue = std::int64_t{1} << 40;
// Digits of a share: the denominator, a power of ten, stays below 2^31.
constexpr std::size_t kMostShareDigits = 9;

// Throws, so every check that calls it ends the parse there.
[[noreturn]] void refuse(const std::string& why) {
    throw UsageError("--generate: " + why);
}

// Accepts only the whole text as a decimal integer from low to high: "12x" stops at 'x', " 5"
// fails because from_chars skips no space, and an overflow returns an error code.
template <typename Number>
Number whole(const std::string& what, std::string_view text, Number low, Number high) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < low || value > high) {
        refuse(what + " espera um numero inteiro de " + std::to_string(low) + " a " +
               std::to_string(high) + ", nao \"" + std::string(text) + "\"");
    }
    return value;
}

// "0.5" as 5/10, exact: a share of a total weight of 10^18 must not be
// rounded by a double.
CapacityRule share_of(std::string_view text) {
    // Traces: "0.25" gives whole part "0" and fraction "25", so 25/100; "1" gives 1/1; "1.5" gives
    // 15/10 and is refused. ".5", "0." and "01" fail the shape checks, and a tenth fraction digit
    // is refused.
    const std::string complaint = "capacity espera uma fracao do peso total maior que 0 e ate 1 "
                                  "(como 0.5) ou spread, nao \"" +
                                  std::string(text) + "\"";
    const std::size_t point = text.find('.');
    const std::string_view whole_part = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole_part.empty() || !digits(whole_part) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty()) ||
        fraction.size() > kMostShareDigits || whole_part.size() > 1) {
        refuse(complaint);
    }
    CapacityRule rule;
    rule.kind = CapacityRule::Kind::share;
    rule.share_text = std::string(text);
    rule.denominator = 1;
    // whole_part is checked to be one digit above, so index 0 exists.
    rule.numerator = whole_part[0] - '0';
    for (const char c : fraction) {
        rule.denominator *= 10;
        rule.numerator = rule.numerator * 10 + (c - '0');
    }
    // Refuses a zero share such as "0.000" (0/1000) and one above the total, such as 15/10.
    if (rule.numerator <= 0 || rule.numerator > rule.denominator) {
        refuse(complaint);
    }
    return rule;
}

void set(ClassSettings& settings, std::string_view key, std::string_view value) {
    if (key == "n") {
        settings.item_count = whole("n", value, 1, kMostItems);
    } else if (key == "r") {
        settings.range = whole<std::int64_t>("r", value, 1, kMostValue);
    } else if (key == "limits") {
        // Split at the first dash: "5-10" gives 5 and 10, while "-5" leaves an empty low part that
        // whole refuses.
        const std::size_t dash = value.find('-');
        if (dash == std::string_view::npos) {
            refuse("limits espera MENOR-MAIOR, como 5-10, nao \"" + std::string(value) + "\"");
        }
        settings.least_limit = whole<std::int64_t>("limits", value.substr(0, dash), 0, kMostValue);
        settings.most_limit = whole<std::int64_t>("limits", value.substr(dash + 1), 0, kMostValue);
        if (settings.least_limit > settings.most_limit) {
            refuse("limits espera MENOR-MAIOR com MENOR <= MAIOR, nao \"" + std::string(value) +
                   "\"");
        }
    } else if (key == "capacity") {
        if (value == "spread") {
            // Only the kind changes; the other fields of the capacity rule keep the values they
            // had.
            settings.capacity.kind = CapacityRule::Kind::spread;
        } else {
            settings.capacity = share_of(value);
        }
    } else {
        refuse("chave desconhecida \"" + std::string(key) +
               "\" (as chaves: n, r, limits, capacity)");
    }
}

} // namespace

// The class name runs to the first colon and the count to the next: for "C:20:n=500,limits=5-10"
// the count is 20, then two key pairs follow.
ExperimentOptions::Generated generated_of(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        refuse("espera CLASSE:QUANTIDADE[:CHAVE=VALOR,...], nao \"" + std::string(text) + "\"");
    }
    const std::string_view name = text.substr(0, colon);
    const std::optional<InstanceClass> instance_class = class_named(name);
    if (!instance_class) {
        std::string known;
        for (const InstanceClass c : kInstanceClasses) {
            known += (known.empty() ? "" : ", ") + std::string(class_name(c));
        }
        refuse("classe desconhecida \"" + std::string(name) + "\" (as classes: " + known + ")");
    }
    std::string_view rest = text.substr(colon + 1);
    const std::size_t keys_at = rest.find(':');
    ExperimentOptions::Generated generated{
        *instance_class, whole("a quantidade", rest.substr(0, keys_at), 1, kMostGenerated), {}};
    if (keys_at == std::string_view::npos) {
        return generated;
    }
    std::string_view keys = rest.substr(keys_at + 1);
    // Set as soon as a second colon appears, before the keys are checked.
    generated.settings.keyed = true;
    if (keys.empty()) {
        refuse("depois de CLASSE:QUANTIDADE: vem CHAVE=VALOR,..., nao nada");
    }
    // Each key is stored between spaces, as " n  r ", so a search for " n " matches only the key n
    // and not an n inside another key.
    std::string seen;
    while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == pair.size()) {
            refuse("espera CHAVE=VALOR, nao \"" + std::string(pair) + "\"");
        }
        const std::string key(pair.substr(0, equals));
        if (seen.find(" " + key + " ") != std::string::npos) {
            refuse("a chave " + key + " aparece duas vezes");
        }
        seen += " " + key + " ";
        set(generated.settings, key, pair.substr(equals + 1));
        // Catches a trailing comma, as in "n=5,", which would otherwise end the loop and be
        // accepted.
        if (comma != std::string_view::npos && keys.empty()) {
            refuse("uma virgula sem CHAVE=VALOR depois");
        }
    }
    return generated;
}

} // namespace knapsack
