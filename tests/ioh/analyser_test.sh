#!/usr/bin/env bash
# IOHprofiler's own analyser (the R package IOHanalyzer) loads every folder of
# a study's --ioh and sees each run as the CSV has it; a one-item instance,
# whose VND always reaches the optimum, gives VNSs that never improve. Exit
# status 77 (skipped), saying why, where R or the package is missing.
#   analyser_test.sh KNAPSACK_EXPERIMENT
set -euo pipefail
program=$1
if ! command -v Rscript >/dev/null 2>&1; then
  echo "skipped: Rscript is missing (Debian package r-base-core)"
  exit 77
fi
if ! Rscript -e 'suppressPackageStartupMessages(library(IOHanalyzer))' >/dev/null 2>&1; then
  echo "skipped: R's package IOHanalyzer is missing" \
    "(tools/install_test_packages.sh installs it from ../shared/vendor where that is)"
  exit 77
fi
view=$(cd "$(dirname "$0")" && pwd)/analyser_view.R
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir one-item
for file in peso50.txt beneficio50.txt limite50.txt; do echo 1 >"one-item/$file"; done
"$program" --generate subset-sum:1 --generate uncorrelated:1 --data one-item --runs 4 \
  --cycles 30 --variant a:scan=0.8 --variant b:scan=1,shakes=1 --csv runs.csv --ioh ioh >/dev/null
Rscript "$view" ioh runs.csv
