#!/usr/bin/env bash
# Cross-builds knapsack.exe and knapsack-experiment.exe (preset windows), runs
# the golden transcripts and the comparison with the reference program through
# the first under Wine, CR LF read as LF, and the second's help and a small
# study, whose table must be the Linux build's but for line ends and seconds. Needs the release build's tests (cmake --workflow --preset
# release) and the Debian packages g++-mingw-w64-x86-64-posix and wine64.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows

wine=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}
# The first start makes the prefix and talks about it; not during the tests.
"$wine" wineboot --init >/dev/null 2>&1 || true

KNAPSACK_PROGRAM_UNDER_TEST=$PWD/build/windows/app/knapsack.exe KNAPSACK_RUN_UNDER=$wine \
  build/release/tests/transcript_tests \
  --gtest_filter='Program/*:Transcript.AgreesWithTheReferenceProgram:Transcript.BadInstanceStopsBeforeTheMenuWithOneLine'

experiment=build/windows/experiment/knapsack-experiment.exe
help=$("$wine" "$experiment" --help | tr -d '\r')
[[ $help == "uso: knapsack-experiment "* ]] || { echo "knapsack-experiment.exe --help: $help"; exit 1; }
study=(--generate uncorrelated:1 --generate strongly-correlated:1 --generate subset-sum:1
  --runs 3 --cycles 300 --threads 2)
# The seconds to the optimum (four decimals) are the one column that differs.
without_seconds() { tr -d '\r' | sed -E 's/[0-9]+\.[0-9]{4}( |$)/S\1/g'; }
diff <("$wine" "$experiment" "${study[@]}" | without_seconds) \
  <(build/release/experiment/knapsack-experiment "${study[@]}" | without_seconds)
echo "knapsack-experiment.exe under Wine: its help, and the same table as the Linux build's"
