/*
 * Adds and verifies the checksum at the end of each records line. with_check hashes everything
 * before the object's closing brace and appends the check member. checked finds that member at a
 * fixed distance from the line's end, hashes the bytes before it again and compares.
 */
#include "experiment/line_check.hpp"

#include "experiment/records_format.hpp"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace knapsack {

namespace {

constexpr std::string_view kMember = ",\"check\":\"";
constexpr std::size_t kDigits = 16;

std::string hex(std::uint64_t value) {
    std::string text(kDigits, '0');
    // Fills from the last digit backwards, four bits per digit, so a small value keeps its leading
    // zeros and the text is always 16 digits long.
    for (std::size_t k = kDigits; k-- > 0; value >>= 4) {
        text[k] = "0123456789abcdef"[value & 0xf];
    }
    return text;
}

std::string sum(std::string_view content) {
    return hex(XXH64(content.data(), content.size(), 0));
}

} // namespace

std::string with_check(std::string_view object) {
    std::string line(object.substr(0, object.size() - 1)); // without its closing brace
    const std::string check = sum(line);
    line += kMember;
    line += check;
    line += "\"}";
    return line;
}

std::string_view checked(std::string_view line) {
    // The tail is `,"check":"`, the 16 digits and the closing `"}`; a line shorter than that
    // cannot hold a check and is refused.
    const std::size_t tail = kMember.size() + kDigits + 2;
    const std::size_t at = line.size() >= tail ? line.size() - tail : std::string_view::npos;
    if (at == std::string_view::npos || line.substr(at, kMember.size()) != kMember ||
        line.substr(line.size() - 2) != "\"}") {
        throw RecordsError("a linha nao termina com a sua soma de verificacao (\"check\")");
    }
    const std::string_view content = line.substr(0, at);
    if (line.substr(at + kMember.size(), kDigits) != sum(content)) {
        throw RecordsError("a soma de verificacao nao confere: a linha foi alterada");
    }
    return content;
}

} // namespace knapsack
