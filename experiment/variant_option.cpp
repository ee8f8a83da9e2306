/*
 * Parses --variant values into Variant settings. variant_of splits NAME from the comma-separated
 * pairs, set_pair splits each KEY=VALUE, and set checks and stores one key. refuse_repeated_names
 * then checks names across all variants. Every fault throws UsageError whose text begins with the
 * option and variant name.
 */
#include "experiment/variant_option.hpp"

#include "experiment/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace knapsack {

namespace {

// These are the upper limits of a variant's stop: one day of seconds, and the cycle count that is
// also printed in the complaint.
constexpr double kMostSeconds = 86'400;
constexpr std::int64_t kMostCycles = 1'000'000'000'000;

bool name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Digits with at most one point among them: no sign, blank, exponent or base,
// so that what is read is what a person reads.
std::optional<double> plain_decimal(std::string_view text) {
    // At least one digit is required, so "" and "." are refused. "0.5", "5." and ".5" pass, while
    // "1e3", "-1" and "1.2.3" fail.
    const bool digits =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::count(text.begin(), text.end(), '.') > 1 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
        return std::nullopt;
    }
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // A very long run of digits can overflow to infinity, and that value is refused here rather
    // than stored.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Sets `key` of `variant` to `value`; `named` begins every complaint.
void set(Variant& variant, const std::string& named, const std::string& key,
         std::string_view value) {
    const std::optional<double> number = plain_decimal(value);
    const std::string as_given = ", nao \"" + std::string(value) + "\"";
    if (key == "scan") {
        if (!number || *number <= 0 || *number > 1) {
            throw UsageError(named + "scan espera uma fracao maior que 0 e ate 1" + as_given);
        }
        variant.settings.scan_fraction = *number;
    } else if (key == "shakes") {
        // shakes is compared as text, so "1.0" or "01" is refused even though plain_decimal would
        // read them.
        if (value != "1" && value != "2") {
            throw UsageError(named + "shakes espera 1 ou 2" + as_given);
        }
        variant.settings.shake_kinds = value == "1" ? 1 : 2;
    } else if (key == "seconds") {
        if (!number || *number <= 0 || *number > kMostSeconds) {
            throw UsageError(
                named + "seconds espera um numero de segundos maior que 0 e ate 86400" + as_given);
        }
        variant.stop = VnsStop::after_seconds(*number);
    } else if (key == "cycles") {
        // cycles must be an integer: "10.5" stops parsing at the point and is refused because at
        // != end. A leading '-' does parse, and the cycles < 0 test refuses it.
        std::int64_t cycles = 0;
        const char* end = value.data() + value.size();
        const auto [at, error] = std::from_chars(value.data(), end, cycles);
        if (error != std::errc() || at != end || cycles < 0 || cycles > kMostCycles) {
            throw UsageError(named + "cycles espera um numero inteiro de 0 a " +
                             std::to_string(kMostCycles) + as_given);
        }
        variant.stop = VnsStop::after_cycles(cycles);
    } else {
        throw UsageError(named + "chave desconhecida \"" + key +
                         "\" (as chaves: scan, shakes, seconds, cycles)");
    }
}

// Sets a KEY=VALUE pair of `variant`; `given` holds the keys set before.
void set_pair(Variant& variant, const std::string& named, std::string_view pair,
              std::set<std::string>& given) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError(named + "espera CHAVE=VALOR, nao \"" + std::string(pair) + "\"");
    }
    const std::string key(pair.substr(0, equals));
    set(variant, named, key, pair.substr(equals + 1));
    if (!given.insert(key).second) {
        throw UsageError(named + "a chave " + key + " foi dada duas vezes");
    }
}

} // namespace

Variant variant_of(std::string_view text) {
    const std::size_t colon = text.find(':');
    // A trailing colon, as in "fast:", leaves no pairs and is refused here.
    if (colon == std::string_view::npos || colon + 1 == text.size()) {
        throw UsageError("--variant espera NOME:CHAVE=VALOR[,CHAVE=VALOR...], nao \"" +
                         std::string(text) + "\"");
    }
    Variant variant;
    variant.name = text.substr(0, colon);
    if (variant.name.empty() ||
        !std::all_of(variant.name.begin(), variant.name.end(), name_character)) {
        throw UsageError("--variant: o nome \"" + variant.name +
                         "\" deve ter so letras, digitos, - e _, e ao menos um deles");
    }
    const std::string named = "--variant " + variant.name + ": ";
    std::set<std::string> given;
    std::string_view rest = text.substr(colon + 1);
    // Every comma-separated piece goes through set_pair, including an empty one from "a:scan=1,"
    // or "a:,". set_pair refuses such a piece for lacking '='.
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        set_pair(variant, named, pair, given);
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
    // seconds and cycles both set variant.stop, so with both given one would overwrite the other.
    if (given.count("seconds") != 0 && given.count("cycles") != 0) {
        throw UsageError(named + "seconds e cycles nao podem ser dados juntos");
    }
    return variant;
}

void refuse_repeated_names(const std::vector<Variant>& variants) {
    std::set<std::string> names;
    for (const Variant& variant : variants) {
        if (!names.insert(variant.name).second) {
            throw UsageError("--variant: o nome \"" + variant.name +
                             "\" foi dado a mais de uma variante");
        }
    }
}

} // namespace knapsack
