#!/usr/bin/env bash
# The job script of docs/cluster-studies.md submitted as written to a
# one-node Slurm started for the test, as a 4-task array: the merge of its
# parts is the study run whole.
# Exit status 77 (skipped) where Slurm or munge is missing or the test does
# not run as root.
#   slurm_study_test.sh KNAPSACK_EXPERIMENT
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$tests/../../tools" && pwd)
program=$1

# shellcheck source=common.sh
. "$tests/common.sh"
skip_without_slurm

work=$(mktemp -d)
cluster=$work/cluster
trap '"$tools/one_node_slurm.sh" stop "$cluster"; rm -rf "$work"' EXIT

"$tools/one_node_slurm.sh" start "$cluster" >/dev/null
# shellcheck disable=SC1091
. "$cluster/env"
mkdir "$work/study"
cd "$work/study"

study=(--generate uncorrelated:2 --generate subset-sum:1 --runs 4 --cycles 400
  --variant menu:scan=0.8,shakes=2 --variant whole:scan=1)
KNAPSACK_EXPERIMENT=$program timeout 60 sbatch --quiet --wait --array=1-4 \
  "$tools/slurm_study.sh" study "${study[@]}" || fail "sbatch --wait failed (status $?)"
"$program" merge study-*.jsonl --csv merged.csv >merged.txt || fail "merge failed (status $?)"
[ "$(ls study-*.jsonl | wc -l)" -eq 4 ] || fail "not one records file per task"
same_as_whole "$program" merged.txt merged.csv "${study[@]}"
echo "4-task Slurm array merged: the same table and CSV as the study run whole"
