#!/usr/bin/python3
# The reference side of bench/mask_vs_pandas.sh.
#   mask_pandas_run.py write <folder>    writes 10,000,000 numbers (raw doubles) and texts (one a line)
#   mask_pandas_run.py pandas <folder>   one run in this fresh process: its time in ms and the
#                                        number of rows used
# pandas tests x.between(20, 70) (ends included) and words.str.match of the
# pattern "w1*7" translated by fnmatch.translate, joined by &. Reading the
# data is outside the time.
import fnmatch, sys, time
import numpy as np

N = 10_000_000
PATTERN = "w1*7"

if sys.argv[1] == "write":
    rng = np.random.default_rng(31)
    np.round(rng.uniform(0, 100, N), 6).tofile(f"{sys.argv[2]}/x.f64")
    ids = rng.integers(0, 20000, N)
    with open(f"{sys.argv[2]}/words.txt", "w") as f:
        f.write("\n".join("w%d" % i for i in ids))
        f.write("\n")
    sys.exit(0)

import pandas as pd
folder = sys.argv[2]
x = pd.Series(np.fromfile(f"{folder}/x.f64"))
with open(f"{folder}/words.txt") as f:
    words = pd.Series(f.read().splitlines())
regex = fnmatch.translate(PATTERN)
t = time.perf_counter()
used = x.between(20, 70) & words.str.match(regex)
ms = (time.perf_counter() - t) * 1000
print(f"{ms:.2f} {int(used.sum())}")
