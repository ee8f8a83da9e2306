#include "platform/vlq.hpp"

#include <array>
#include <cstdint>

namespace knapsack {

namespace {

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned kMore = 32; // the continuation bit of a digit's six
constexpr int kBits = 5;       // of the value, per digit

constexpr std::array<std::int16_t, 256> values_of_digits() {
    std::array<std::int16_t, 256> values{};
    values.fill(-1);
    for (std::size_t k = 0; k < kDigits.size(); ++k) {
        values[static_cast<unsigned char>(kDigits[k])] = static_cast<std::int16_t>(k);
    }
    return values;
}
constexpr std::array<std::int16_t, 256> kValues = values_of_digits();

} // namespace

void append_vlq(std::string& text, std::int64_t value) {
    // The magnitude in unsigned arithmetic, so that INT64_MIN has one too.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // The sign bit takes the lowest place: the 65 bits come as the low bits
    // of the magnitude first, then the rest.
    std::uint64_t rest = magnitude >> (kBits - 1);
    unsigned digit = static_cast<unsigned>((magnitude << 1) & 0x1f) | (value < 0 ? 1U : 0U);
    while (rest != 0) {
        text += kDigits[digit | kMore];
        digit = static_cast<unsigned>(rest & 0x1f);
        rest >>= kBits;
    }
    text += kDigits[digit];
}

std::string vlq(std::span<const std::int64_t> values) {
    std::string text;
    text.reserve(values.size());
    for (const std::int64_t value : values) {
        append_vlq(text, value);
    }
    return text;
}

std::optional<std::vector<std::int64_t>> from_vlq(std::string_view text) {
    std::vector<std::int64_t> values;
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint64_t magnitude = 0;
        bool negative = false;
        int shift = 0;
        for (bool first = true;; first = false) {
            if (at == text.size()) {
                return std::nullopt; // cut short
            }
            const int digit = kValues[static_cast<unsigned char>(text[at++])];
            if (digit < 0) {
                return std::nullopt;
            }
            auto bits = static_cast<std::uint64_t>(digit) & 0x1f;
            if (first) {
                negative = (bits & 1) != 0;
                bits >>= 1;
            }
            const int width = first ? kBits - 1 : kBits;
            if (shift >= 64 || (shift > 64 - width && (bits >> (64 - shift)) != 0)) {
                return std::nullopt; // beyond 64 bits
            }
            magnitude |= bits << shift;
            shift += width;
            if ((static_cast<unsigned>(digit) & kMore) == 0) {
                if (!first && bits == 0) {
                    return std::nullopt; // a group of nothing: not the one way to write it
                }
                break;
            }
        }
        // Within 64 bits as a signed value: up to 2^63 for a negative one.
        constexpr std::uint64_t kMost = std::uint64_t{1} << 63;
        if (magnitude > (negative ? kMost : kMost - 1) || (negative && magnitude == 0)) {
            return std::nullopt;
        }
        values.push_back(negative ? static_cast<std::int64_t>(~magnitude + 1)
                                  : static_cast<std::int64_t>(magnitude));
    }
    return values;
}

} // namespace knapsack
