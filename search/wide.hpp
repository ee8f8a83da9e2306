#pragma once

#include <cstdint>

namespace knapsack {

// The searches' indexes rank moves by keys such as p - penalty * w, whose
// products can pass 64 bits where every gain and objective still fits (a
// penalty above 2^31 with weights in the thousands). They compare them in
// 128 bits where the compiler has them (GCC and clang, on every target the
// project builds for); MSVC has not, and there the plain scans, which need
// no such keys, serve every size.
#if defined(__SIZEOF_INT128__)
inline constexpr bool kIndexedMoves = true;
__extension__ using Wide = __int128;
#else
inline constexpr bool kIndexedMoves = false;
using Wide = std::int64_t;
#endif

} // namespace knapsack
