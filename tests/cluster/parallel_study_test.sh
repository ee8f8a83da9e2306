#!/usr/bin/env bash
# The GNU parallel line of docs/cluster-studies.md with two local job slots
# (-S 2/:, the form that names machines by SSH): the merge of its shards is
# the study run whole. Exit status 77 (skipped) where GNU parallel is missing.
#   parallel_study_test.sh KNAPSACK_EXPERIMENT
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
program=$1

# shellcheck source=common.sh
. "$tests/common.sh"
skip_without_parallel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

study="--generate uncorrelated:2 --generate subset-sum:1 --runs 4 --cycles 400"
# shellcheck disable=SC2086 # the study's options are words
parallel --will-cite -S 2/: --halt now,fail=1 \
  "$program $study --shard {}/3 --records study-{}.jsonl --resume" ::: 1 2 3 </dev/null ||
  fail "parallel failed (status $?)"
"$program" merge study-*.jsonl --csv merged.csv >merged.txt || fail "merge failed (status $?)"
# shellcheck disable=SC2086
same_as_whole "$program" merged.txt merged.csv $study
echo "3 shards over GNU parallel's slots merged: the same table and CSV as the study run whole"
