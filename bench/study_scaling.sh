#!/usr/bin/env bash
# How a study spread over processes scales, timed as whole processes, each
# figure the median of ROUNDS runs taken in turn with its counterpart:
# - two parts of a study run side by side (--shard 1/2 and 2/2, one thread
#   each) against the whole study in one process with one thread;
# - the merge of a study of 100,000 runs against one of 50,000.
#   bench/study_scaling.sh [PROGRAM] [ROUNDS]
set -euo pipefail
program=${1:-build/release/experiment/knapsack-experiment}
rounds=${2:-3}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

seconds() {
  local began=$EPOCHREALTIME
  "$@" >/dev/null
  local ended=$EPOCHREALTIME
  awk -v a="${began/,/.}" -v b="${ended/,/.}" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs of about a quarter of a second each, the same work wherever they run.
study=(--generate uncorrelated:4 --runs 8 --cycles 2000000)
two_parts() {
  rm -f part-*.jsonl
  "$program" "${study[@]}" --threads 1 --shard 1/2 --records part-1.jsonl &
  local first=$!
  "$program" "${study[@]}" --threads 1 --shard 2/2 --records part-2.jsonl
  wait "$first"
}
whole=() parts=()
for _ in $(seq "$rounds"); do
  whole+=("$(seconds "$program" "${study[@]}" --threads 1)")
  parts+=("$(seconds two_parts)")
done
w=$(printf '%s\n' "${whole[@]}" | median)
p=$(printf '%s\n' "${parts[@]}" | median)
echo "whole study, one thread: ${w} s (median of ${whole[*]})"
echo "two parts side by side:  ${p} s (median of ${parts[*]})"
echo "ratio: $(awk -v a="$p" -v b="$w" 'BEGIN { printf "%.2f", a / b }')"

# Records made once; the merge is what is timed.
"$program" --generate uncorrelated:250 --runs 200 --cycles 1 --records half.jsonl >/dev/null
"$program" --generate uncorrelated:500 --runs 200 --cycles 1 --records full.jsonl >/dev/null
half=() full=()
for _ in $(seq "$rounds"); do
  half+=("$(seconds "$program" merge half.jsonl)")
  full+=("$(seconds "$program" merge full.jsonl)")
done
h=$(printf '%s\n' "${half[@]}" | median)
f=$(printf '%s\n' "${full[@]}" | median)
echo "merge of  50,000 runs: ${h} s (median of ${half[*]})"
echo "merge of 100,000 runs: ${f} s (median of ${full[*]}), $(du -m full.jsonl | cut -f1) MB"
echo "ratio: $(awk -v a="$f" -v b="$h" 'BEGIN { printf "%.2f", a / b }')"
if command -v /usr/bin/time >/dev/null; then
  /usr/bin/time -f "merge of 100,000 runs: at most %M KB resident" "$program" merge full.jsonl \
    >/dev/null
fi
