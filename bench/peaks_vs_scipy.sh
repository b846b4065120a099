#!/usr/bin/env bash
# The fit command's nonlinear models beside scipy's curve_fit, in one run, on 2 cores and on all:
#   gauss   a Gaussian with offset, 1,000,000 rows
#   peaks2  two Gaussian peaks with a common offset, 1,000,000 rows
# Both sides fit the same arrays (written once by bench/python/peaks_scipy_run.py)
# with the same models and start values. Each side runs 5 times, every run a
# fresh process (data read outside the time); the command's time is its whole
# fit cycle (point cache, fit, residuals and statistics, curve sampled at 1001
# points), scipy's the fits alone. "first" is the first run, "median" the
# median of the 5. Ratios below 1: Ambrel faster. Target: at most 0.83.
#   bench/peaks_vs_scipy.sh      builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
. bench/fit-bench.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${FIT_BENCH_RUNS:-5}

fitBench bench/python/peaks_scipy_run.py scipy "centres" gauss peaks2
