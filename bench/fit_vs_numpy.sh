#!/usr/bin/env bash
# The fit command beside numpy.polyfit, in one run, on 2 cores and on all:
#   line   a straight line with the refit without outliers, 10,000,000 rows
#   poly5  a polynomial of degree 5 with the same refit, 10,000,000 rows
# Both sides fit the same arrays (written once by bench/python/fit_numpy_run.py),
# drop the points outside 1.5 residual standard deviations and fit again.
# Each side runs 5 times, every run a fresh process (data read outside the
# time); numpy runs with its own kernel choice (this machine's two OpenBLAS
# settings, which slow it, are dropped for its commands). "first" is the first run, "median" the median of the 5. Ratios below
# 1: Ambrel faster. Target: at most 0.2 (line) and 0.33 (degree 5).
#   bench/fit_vs_numpy.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
. bench/fit-bench.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${FIT_BENCH_RUNS:-5}

fitBench bench/python/fit_numpy_run.py numpy "intercept, outliers" line poly5
