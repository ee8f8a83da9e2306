#pragma once

#include <cstdint>
#include <string_view>

namespace knapsack {

// 64-bit FNV-1a of `text`, continuing from `hash`: a fingerprint of names and
// records that is the same on every machine and in every build.
inline std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ULL) {
    for (const char c : text) {
        // cppcheck-suppress useStlAlgorithm ; the hash's loop as it is defined
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

} // namespace knapsack
