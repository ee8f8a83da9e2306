# Sourced by the cluster tests: a study's merged table and CSV against the
# same study run whole in one process, the seconds aside (they are the one
# thing that differs between any two runs).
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
