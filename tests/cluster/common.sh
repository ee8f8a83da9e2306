# Sourced by the cluster tests: their skips, their failure, and the check
# that a study's merge is the study run whole.

# Exit status 77 (skipped), saying why, where the one-node Slurm cannot run.
skip_without_slurm() {
  local command
  for command in munged slurmctld slurmd sbatch sinfo; do
    if ! command -v "$command" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$command" ]; then
      echo "skipped: $command is missing (Debian packages slurm-wlm and munge)"
      exit 77
    fi
  done
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the one-node Slurm runs its daemons as root"
    exit 77
  fi
}

skip_without_parallel() {
  if ! parallel --version </dev/null 2>/dev/null | grep -q '^GNU parallel'; then
    echo "skipped: GNU parallel is missing (Debian package parallel)"
    exit 77
  fi
}

# Says what failed, with the tails of the cluster's logs and the jobs'
# output where there are any, and ends the test.
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "${cluster:-/nonexistent}"/log/*.log "${work:-/nonexistent}"/*/*.out; do
    [ -e "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

# A study's merged table and CSV against the same study run whole in one
# process, the seconds aside (the one thing that differs between two runs).
#   same_as_whole PROGRAM MERGED_TABLE MERGED_CSV STUDY_OPTIONS...
same_as_whole() {
  local program=$1 table=$2 csv=$3
  shift 3
  "$program" "$@" --threads 1 --csv whole.csv >whole.txt
  # The table's seconds to the optimum have four decimals; the CSV's are its
  # tenth column.
  local seconds='s/[0-9]+\.[0-9]{4}( |$)/S\1/g'
  diff <(sed -E "$seconds" whole.txt) <(sed -E "$seconds" "$table") ||
    fail "the merged table is not the whole run's"
  diff <(cut -d, -f1-9,11 whole.csv) <(cut -d, -f1-9,11 "$csv") ||
    fail "the merged CSV is not the whole run's"
}
