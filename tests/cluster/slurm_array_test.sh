#!/usr/bin/env bash
# A job array run for real on a one-node Slurm started for the test: each task
# sees the array's bounds as sbatch promises them, every task runs once, a
# failing task makes `sbatch --wait` fail, and stopping the cluster leaves
# none of its daemons behind. Exit status 77 (skipped) where Slurm or munge
# is missing or the test does not run as root.
set -euo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
skip_without_slurm

work=$(mktemp -d)
cluster=$work/cluster
trap '"$tools/one_node_slurm.sh" stop "$cluster"; rm -rf "$work"' EXIT

# Milliseconds since START, for the log.
since() {
  local now=${EPOCHREALTIME/[.,]/}
  echo "$(((now - ${1/[.,]/}) / 1000)) ms"
}

started=$EPOCHREALTIME
"$tools/one_node_slurm.sh" start "$cluster" >/dev/null
# shellcheck disable=SC1091
. "$cluster/env"
echo "cluster up in $(since "$started")"

mkdir "$work/shared"
cat >"$work/shared/task.sh" <<'SCRIPT'
#!/bin/sh
echo "$SLURM_ARRAY_TASK_ID $SLURM_ARRAY_TASK_MIN $SLURM_ARRAY_TASK_COUNT $SLURM_ARRAY_TASK_MAX" \
  >>"seen-$SLURM_ARRAY_TASK_ID"
[ "$SLURM_ARRAY_TASK_ID" != "${FAIL_TASK:-}" ] || exit 3
SCRIPT

# Bounded so that a stuck scheduler fails with its logs within the ctest
# timeout (start waits at most 30 s).
submitted=$EPOCHREALTIME
timeout 40 sbatch --quiet --wait --array=1-4 --chdir="$work/shared" \
  --output="$work/shared/slurm-%A_%a.out" "$work/shared/task.sh" ||
  fail "sbatch --wait --array=1-4 failed (status $?)"
echo "4-task array done in $(since "$submitted")"
for task in 1 2 3 4; do
  [ -f "$work/shared/seen-$task" ] || fail "task $task left no file"
  seen=$(cat "$work/shared/seen-$task")
  [ "$seen" = "$task 1 4 4" ] || fail "task $task saw id, min, count, max '$seen'"
done
seen_files=("$work/shared"/seen-*)
[ ${#seen_files[@]} -eq 4 ] || fail "${#seen_files[@]} tasks ran, not 4"

# What a study's job relies on to notice a lost shard.
if FAIL_TASK=2 timeout 40 sbatch --quiet --wait --array=1-2 --chdir="$work/shared" \
  --output="$work/shared/slurm-%A_%a.out" "$work/shared/task.sh"; then
  fail "sbatch --wait succeeded though a task failed"
fi

pids=$(cat "$cluster"/pids/*.pid)
[ "$(wc -w <<<"$pids")" -eq 3 ] || fail "start recorded the pids '$pids', not three"
stopped=$EPOCHREALTIME
"$tools/one_node_slurm.sh" stop "$cluster"
echo "cluster stopped in $(since "$stopped")"
# An ended daemon may stay a zombie until init reaps it.
for pid in $pids; do
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
  [[ ${stat##*) } == Z* ]] || fail "daemon $pid ($(cat "/proc/$pid/comm")) outlived stop"
done
echo "ok"
