#!/usr/bin/env bash
# A study spread over a Slurm job array, each task one part of it:
#
#   sbatch --array=1-N tools/slurm_study.sh PREFIX STUDY_OPTIONS...
#
# Task K of N runs the K-th part of the study that STUDY_OPTIONS define (the
# options of knapsack-experiment, as for a study on one machine) and records
# every run as it ends in PREFIX-K.jsonl, resuming whatever that file holds:
# a task killed by the time limit or a lost node is run again by submitting
# the same array again (the parts that had finished end at once). Then:
#
#   knapsack-experiment merge PREFIX-*.jsonl --csv study.csv --svg study.svg
#
# The program is knapsack-experiment on the PATH, or $KNAPSACK_EXPERIMENT.
#SBATCH --job-name=knapsack-study
#SBATCH --output=knapsack-study-%A_%a.out
#SBATCH --cpus-per-task=1
set -euo pipefail
if [ $# -lt 1 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "uso: sbatch --array=1-N $0 PREFIXO OPCOES_DO_ESTUDO..." >&2
  exit 2
fi
prefix=$1
shift
# Named by the task's place in the array, from 1, whatever its first index.
part=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
exec "${KNAPSACK_EXPERIMENT:-knapsack-experiment}" "$@" --shard slurm \
  --records "$prefix-$part.jsonl" --resume
