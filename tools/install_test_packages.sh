#!/usr/bin/env bash
# Installs, from Debian's archive, what the tests and CI's other checks need
# and this machine lacks: each package only when what it brings (a command or
# a file) is missing, so that it runs as often as wanted, and on a machine
# whose Node.js comes from elsewhere with npm inside it, where asking apt for
# Debian's npm beside it would refuse the whole line. Then IOHprofiler's
# analyser, an R package, from its source in ../shared/vendor beside the
# project where that is (CI's machines; elsewhere its test is skipped).
# .ci/run calls it; so does a developer once on a fresh machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# What to look for, then the packages that bring it: files by their path
# where the command may be outside a user's PATH (the daemons in /usr/sbin)
# or another package has one by its name (moreutils' parallel).
wanted=(
  "ninja ninja-build"
  "/usr/include/boost/math/distributions/normal.hpp libboost-dev"
  "/usr/include/nlohmann/json.hpp nlohmann-json3-dev"
  "/usr/include/xxhash.h libxxhash-dev"
  "/usr/include/gtest/gtest.h libgtest-dev"
  "/usr/include/benchmark/benchmark.h libbenchmark-dev"
  "/usr/include/rapidcheck.h librapidcheck-dev"
  "valgrind valgrind"
  "glpsol glpk-utils"
  "/usr/include/coin/Cbc_C_Interface.h coinor-libcbc-dev"
  "pkg-config pkgconf"
  "clang++ clang"
  "/usr/lib/llvm-14/include/c++/v1/vector libc++-14-dev libc++abi-14-dev"
  "x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix"
  "/usr/lib/wine/wine64 wine64"
  "emcc emscripten"
  "node nodejs"
  "npm npm"
  "/usr/bin/chromium chromium"
  "/usr/bin/firefox-esr firefox-esr"
  "clang-tidy-14 clang-tidy-14"
  "run-clang-tidy-14 clang-tidy-14"
  "cppcheck cppcheck"
  "lintian lintian"
  "/usr/bin/python3 python3"
  "/usr/lib/python3/dist-packages/scipy/stats/__init__.py python3-scipy"
  "dpkg-shlibdeps dpkg-dev"
  "taskset util-linux"
  "/usr/sbin/slurmctld slurm-wlm"
  "/usr/sbin/munged munge"
  "/usr/bin/sem parallel"
  "Rscript r-base-core"
  "/usr/share/R/debian/r-cran.mk r-base-dev"
)
# The R packages IOHanalyzer imports, each by its library folder.
for package in magrittr dplyr data.table ggplot2 plotly colorspace RColorBrewer shiny \
  reshape2 stringi httr knitr rjson eaf viridis Rcpp; do
  lowered=$(echo "$package" | tr '[:upper:]' '[:lower:]')
  wanted+=("/usr/lib/R/site-library/$package/DESCRIPTION r-cran-$lowered")
done

missing=()
for entry in "${wanted[@]}"; do
  read -r what packages <<<"$entry"
  if command -v "$what" >/dev/null 2>&1 || [ -e "$what" ]; then
    continue
  fi
  for package in $packages; do
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
  done
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -eq 0 ]; then
  echo "== every package the tests need is here"
else
  export DEBIAN_FRONTEND=noninteractive
  echo "== installing ${missing[*]}"
  # The package lists may be missing or old on a fresh machine: refreshed
  # once when the first try finds a package unknown.
  $sudo apt-get install -y -qq "${missing[@]}" >/dev/null ||
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq "${missing[@]}" >/dev/null; }
fi

analyser_version=0.1.8.11
analyser="$root/../shared/vendor/IOHanalyzer-$analyser_version.tar.gz"
if Rscript -e "quit(status = packageVersion('IOHanalyzer') != '$analyser_version')" \
  >/dev/null 2>&1; then
  echo "== IOHanalyzer $analyser_version is here"
elif [ ! -f "$analyser" ]; then
  echo "== no $analyser: the test that loads --ioh's folders in IOHanalyzer will be skipped"
else
  echo "== installing IOHanalyzer $analyser_version into R"
  $sudo R CMD INSTALL "$analyser" >/dev/null
fi
