#pragma once

#include <string>
#include <string_view>

namespace knapsack {

// Every line of a records file ends in a checksum of its content, so that a
// changed byte, a changed digit of an F among them, is caught: the object's
// last member is "check", the XXH64 (seed 0) of the line's bytes before
// `,"check":`, as 16 lowercase hexadecimal digits. A line is written once and
// read as written, so its bytes are what is summed, not its meaning.

// `object`, a JSON object's text (its last byte the closing brace), with its
// check added as its last member.
std::string with_check(std::string_view object);

// The line without its check when the check is there and right; otherwise
// throws RecordsError saying which.
std::string_view checked(std::string_view line);

} // namespace knapsack
