#!/usr/bin/env bash
# GNU parallel spreading shards over job slots as over machines by SSH, with
# the local machine's two slots in the login form (-S 2/:) that names remote
# ones (-S 2/host): each shard runs once with its own number, two run side by
# side, and a failed shard fails the whole line. Exit status 77 (skipped)
# where GNU parallel is missing.
set -euo pipefail

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
skip_without_parallel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The job slot ({%}) beside the shard's number, K of N: a shard lasts long
# enough that the first two overlap.
parallel --will-cite -S 2/: --halt now,fail=1 \
  'sleep 0.3; echo {}/3 {%} >shard-{}.txt' ::: 1 2 3 </dev/null ||
  fail "parallel failed (status $?)"
for shard in 1 2 3; do
  [ -f "shard-$shard.txt" ] || fail "shard $shard did not run"
  read -r which slot <"shard-$shard.txt"
  [ "$which" = "$shard/3" ] || fail "shard $shard ran as $which"
  [[ $slot == [12] ]] || fail "shard $shard ran in slot $slot of 2"
done
slots=$(cat shard-*.txt | cut -d' ' -f2 | sort -u | tr '\n' ' ')
[ "$slots" = "1 2 " ] || fail "the shards ran in the slots $slots, not side by side in 1 and 2"

# What a study's line relies on to notice a lost shard.
status=0
# shellcheck disable=SC2016 # expanded by the shell parallel starts
parallel --will-cite -S 2/: 'exit $(({} == 2 ? 3 : 0))' ::: 1 2 3 </dev/null 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "one failed shard of three gave status $status, not 1"
echo "ok"
