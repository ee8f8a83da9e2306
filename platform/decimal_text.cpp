/*
 * Accepts only unsigned decimal text: digits with at most one point, then an optional exponent
 * with its own digits.
 */
#include "platform/decimal_text.hpp"

#include <cstddef>

namespace knapsack {

bool plain_decimal(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // A lone "." or an empty text has no digits.
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over, as in "1.5x" or "2e3 ", fails.
    return at == text.size();
}

} // namespace knapsack
