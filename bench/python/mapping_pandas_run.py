#!/usr/bin/python3
# The reference side of bench/mapping_vs_pandas.sh.
#   mapping_pandas_run.py write <folder>              writes 10,000,000 numbers in 0..100 (raw
#                                                     doubles) and texts "k0".."k1099" (one a line)
#   mapping_pandas_run.py intervals|texts <folder>    one run in this fresh process: its time in
#                                                     ms and the number of rows mapped
# intervals: pandas.cut into [5k, 5k+5), k = 0..19 (right=False, one label
# each); texts: Series.map through a dict of the 1,000 keys "k0".."k999".
# Reading the data is outside the time.
import sys, time
import numpy as np

N = 10_000_000

if sys.argv[1] == "write":
    rng = np.random.default_rng(47)
    np.round(rng.uniform(-2, 102, N), 6).tofile(f"{sys.argv[2]}/x.f64")
    ids = rng.integers(0, 1100, N)
    with open(f"{sys.argv[2]}/words.txt", "w") as f:
        f.write("\n".join("k%d" % i for i in ids))
        f.write("\n")
    sys.exit(0)

import pandas as pd
folder = sys.argv[2]
if sys.argv[1] == "intervals":
    x = pd.Series(np.fromfile(f"{folder}/x.f64"))
    bins = [5 * k for k in range(21)]
    labels = ["c%02d" % k for k in range(20)]
    t = time.perf_counter()
    mapped = pd.cut(x, bins=bins, right=False, labels=labels)
    ms = (time.perf_counter() - t) * 1000
    print(f"{ms:.2f} {int(mapped.notna().sum())}")
else:
    with open(f"{folder}/words.txt") as f:
        words = pd.Series(f.read().splitlines())
    table = {"k%d" % k: "v%d" % k for k in range(1000)}
    t = time.perf_counter()
    mapped = words.map(table)
    ms = (time.perf_counter() - t) * 1000
    print(f"{ms:.2f} {int(mapped.notna().sum())}")
