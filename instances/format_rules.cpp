/*
 * Holds the checks every instance format applies to its lines: splitting a line into fields,
 * reading fields as 64-bit integers, and throwing FormatFault with the line's number when
 * something is wrong. plain_integers reads the common line of small integers in one pass, and when
 * it returns false LineFields reads the line, whose integer() either parses or throws a message
 * quoting the field. ItemsUnderway gathers one instance's items as lines arrive, and
 * named_after_file turns the gathered parts into FileInstances, checking their sums before moving
 * their vectors into an Instance.
 */
#include "instances/format_rules.hpp"

#include "instances/format_fault.hpp"
#include "model/evaluation.hpp"
#include "platform/characters.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace knapsack {

namespace {

// The longest prefix of a token that shown() copies into a message; longer tokens get "..." after
// it.
constexpr std::size_t kShownBytes = 40;

// The blanks of is_blank by byte: one look-up where lines are split.
constexpr std::array<bool, 256> kBlank = [] {
    std::array<bool, 256> blank{};
    for (int c = 0; c < 256; ++c) {
        blank[static_cast<std::size_t>(c)] = is_blank(c);
    }
    return blank;
}();

bool blank_byte(char c) {
    return kBlank[static_cast<unsigned char>(c)];
}

// Three outcomes, so that integer() can word an out-of-range number differently from text that is
// no number at all.
enum class Parsed { integer, not_integer, beyond_64_bits };

// An optional sign and decimal digits, to 64 bits: what from_chars does, a
// leading '+' taken too, in one pass over the digits.
Parsed parse_integer(std::string_view text, std::int64_t& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) {
        ++at;
    }
    if (at == end) {
        return Parsed::not_integer;
    }
    constexpr std::uint64_t kTenth = std::numeric_limits<std::uint64_t>::max() / 10;
    std::uint64_t magnitude = 0;
    bool beyond = false;
    for (; at != end; ++at) {
        // Subtracting '0' from the unsigned byte wraps any byte below '0' to a huge value, so the
        // one test digit > 9 rejects non-digits on both sides.
        const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9) {
            return Parsed::not_integer;
        }
        // Overflow is noted but the loop goes on, so a later non-digit still makes the token
        // not_integer. ~digit is UINT64_MAX - digit, so the second test asks whether magnitude *
        // 10 + digit would pass UINT64_MAX.
        beyond = beyond || magnitude > kTenth || magnitude * 10 > ~digit;
        magnitude = magnitude * 10 + digit;
    }
    const std::uint64_t most = std::uint64_t{1} << 63; // 2^63 - 1 above zero, 2^63 below
    // A negative may reach 2^63 and a positive only 2^63 - 1: "-9223372036854775808" is an
    // integer, "9223372036854775808" is beyond_64_bits.
    if (beyond || magnitude > (negative ? most : most - 1)) {
        return Parsed::beyond_64_bits;
    }
    // Negating in unsigned arithmetic keeps -2^63 representable; value is written only on success.
    value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return Parsed::integer;
}

} // namespace

bool is_blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return is_blank(c); });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string shown(std::string_view token) {
    std::string text(token.substr(0, kShownBytes));
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL become '?'; bytes from 0x80 up are kept as they are.
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return token.size() > kShownBytes ? text + "..." : text;
}

// Unlike parse_integer, digits of any length pass, e.g. "+99999999999999999999", since only the
// shape matters here.
bool looks_like_integer(std::string_view token) {
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        token.remove_prefix(1);
    }
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return is_digit(c); });
}

LineFields::LineFields(std::string_view line, std::int64_t number, char separator)
    : number_(number) {
    // Every field is counted but only the first kKept are stored, so a line of nine fields has
    // count() 9 and operator[] valid for 0..5 only.
    const auto keep = [this](std::string_view field) {
        if (count_ < kKept) {
            fields_[count_] = field;
        }
        ++count_;
    };
    // With ' ', any run of blanks separates and leading or trailing blanks give no empty fields;
    // this branch returns from inside its loop, so the code below runs only for other separators.
    if (separator == ' ') {
        std::size_t at = 0;
        for (;;) {
            while (at < line.size() && blank_byte(line[at])) {
                ++at;
            }
            if (at == line.size()) {
                return;
            }
            const std::size_t start = at;
            while (at < line.size() && !blank_byte(line[at])) {
                ++at;
            }
            keep(line.substr(start, at - start));
        }
    }
    if (is_blank_line(line)) {
        return; // no field at all, rather than one empty one
    }
    for (std::size_t at = 0;;) {
        // Each piece between separators is kept trimmed, even when empty: with ',', "1, 2,,3"
        // gives "1", "2", "", "3", and "1," gives two fields, the second empty.
        const std::size_t end = std::min(line.find(separator, at), line.size());
        keep(trimmed(line.substr(at, end - at)));
        if (end == line.size()) {
            return;
        }
        at = end + 1;
    }
}

// Requires i < kKept; a stored slot at or past count() is an empty view and draws the empty-field
// message.
std::int64_t LineFields::integer(std::size_t i) const {
    const std::string_view text = fields_[i];
    std::int64_t value = 0;
    switch (parse_integer(text, value)) {
    case Parsed::integer:
        return value;
    case Parsed::beyond_64_bits:
        throw FormatFault(number_, shown(text) + " passa de 64 bits");
    case Parsed::not_integer:
        break;
    }
    throw FormatFault(number_, text.empty() ? std::string("campo vazio onde se espera um numero")
                                            : "\"" + shown(text) + "\" nao e um numero inteiro");
}

// Returns true only when the line holds exactly values.size() integers and nothing else; on false,
// values may already be partly written.
bool plain_integers(std::string_view line, char separator, std::span<std::int64_t> values) {
    const char* at = line.data();
    const char* const end = at + line.size();
    const auto skip_blanks = [&] {
        while (at != end && blank_byte(*at)) {
            ++at;
        }
    };
    for (std::size_t k = 0; k < values.size(); ++k) {
        skip_blanks();
        // Between values the separator itself must appear, with blanks allowed on either side;
        // with ' ' the skipped blanks alone separate.
        if (k > 0 && separator != ' ') {
            if (at == end || *at != separator) {
                return false;
            }
            ++at;
            skip_blanks();
        }
        // Only '-' is taken; a '+' leaves no digits, so such a line returns false and goes to
        // LineFields.
        const bool negative = at != end && *at == '-';
        at += negative ? 1 : 0;
        const char* const digits = at;
        // Unsigned, since wrapping past 18 digits is harmless: those take
        // the long way, and eighteen digits cannot overflow.
        std::uint64_t value = 0;
        while (at != end && is_digit(*at)) {
            value = value * 10 + static_cast<std::uint64_t>(*at - '0');
            ++at;
        }
        // Refused: no digits, more than 18 digits, or digits running into something other than a
        // blank or the separator, as in "12x" or "1.5".
        if (at == digits || at - digits > 18 || (at != end && !blank_byte(*at) && *at != separator)) {
            return false;
        }
        const auto magnitude = static_cast<std::int64_t>(value);
        values[k] = negative ? -magnitude : magnitude;
    }
    skip_blanks();
    return at == end;
}

std::int64_t LineFields::at_least_zero(std::size_t i, std::string_view negative) const {
    const std::int64_t value = integer(i);
    if (value < 0) {
        throw FormatFault(number_, std::string(negative) + ": " + std::to_string(value));
    }
    return value;
}

// Accepts only 1..INT_MAX; a count that passes 64 bits has already been refused by integer().
std::int64_t item_count(const LineFields& fields, std::size_t i) {
    const std::int64_t n = fields.integer(i);
    if (n == 0) {
        throw FormatFault(fields.number(), "n = 0, uma instancia sem itens");
    }
    if (n < 0) {
        throw FormatFault(fields.number(), "numero de itens negativo: " + std::to_string(n));
    }
    if (n > std::numeric_limits<int>::max()) {
        throw FormatFault(fields.number(), "n = " + std::to_string(n) +
                                               " itens, mais do que uma instancia comporta (" +
                                               std::to_string(std::numeric_limits<int>::max()) + ")");
    }
    return n;
}

void wrong_item_line(const LineFields& fields, std::int64_t item, std::int64_t count,
                     std::string_view layout) {
    const std::string which = "o item " + std::to_string(item) + " de " + std::to_string(count);
    // A line with no fields is reported as blank rather than as zero numbers found.
    if (fields.count() == 0) {
        throw FormatFault(fields.number(), "linha em branco onde se espera " + which);
    }
    // The wanted count comes from the layout's separators: "p w m" has two spaces, so 3.
    const auto wanted = std::count_if(layout.begin(), layout.end(),
                                      [](char c) { return c == ' ' || c == ','; }) + 1;
    throw FormatFault(fields.number(), "esperados " + std::to_string(wanted) + " numeros (" +
                                           std::string(layout) + ") para " + which +
                                           ", encontrados " + std::to_string(fields.count()));
}

ItemsUnderway::ItemsUnderway(std::int64_t items, std::int64_t line) : first_line(line), count(items) {
    // A header says what is to come, but only the lines prove it: room for a
    // million items at most ahead of them.
    const auto room = static_cast<std::size_t>(std::min<std::int64_t>(items, 1 << 20));
    weights.reserve(room);
    profits.reserve(room);
    limits.reserve(room);
}

// Pushes to all three vectors so they keep one length; held() reads it from weights.
void ItemsUnderway::add(std::int64_t profit, std::int64_t weight, std::int64_t limit) {
    profits.push_back(profit);
    weights.push_back(weight);
    limits.push_back(limit);
}

// Reported at first_line, since no single later line is to blame for a sum.
void require_sums_fit(const ItemsUnderway& items, const std::string& name) {
    if (!sums_fit(items.weights, items.profits, items.limits, items.capacity,
                  std::numeric_limits<std::int64_t>::max())) {
        throw FormatFault(items.first_line, "as somas da instancia " + name + " saem de 64 bits");
    }
}

// Each part's vectors are moved out; a throw for any part returns none of the instances.
std::vector<FileInstance> named_after_file(std::vector<ItemsUnderway>&& parts,
                                           const std::string& stem) {
    std::vector<FileInstance> instances;
    instances.reserve(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        ItemsUnderway& part = parts[k];
        // One part keeps the bare stem; several are numbered from 1, as stem-1, stem-2.
        std::string name = parts.size() == 1 ? stem : stem + "-" + std::to_string(k + 1);
        // Checked before the move below, since the check reads the vectors that the move takes.
        require_sums_fit(part, name);
        instances.push_back({std::move(name),
                             make_instance(std::move(part.weights), std::move(part.profits),
                                           std::move(part.limits), part.capacity),
                             std::nullopt});
    }
    return instances;
}

} // namespace knapsack
