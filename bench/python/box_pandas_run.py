#!/usr/bin/python3
# The reference side of bench/box_vs_pandas.sh.
#   box_pandas_run.py write <folder>   writes the data: 10,000,000 rows of a text column with 1,000
#                                      distinct texts (its codes and its labels) and a value column
#   box_pandas_run.py run <folder>     one run in this fresh process: its time in ms and the count,
#                                      mean and median of the group "g0007"
# One run: groupby(...).describe() of the value column by the text column, a pandas Categorical
# (the form closest to the box command's column of unique texts with an index per row): count,
# mean, standard deviation, minimum, quartiles, median and maximum per group. The arrays are read
# outside the time.
import sys, time
import numpy as np
import pandas as pd

N = 10_000_000
what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    rng = np.random.default_rng(73)
    rng.integers(0, 1000, N, dtype=np.int32).tofile(f"{folder}/codes.i32")
    with open(f"{folder}/labels.txt", "w") as f:
        f.write("\n".join(f"g{i:04d}" for i in range(1000)) + "\n")
    np.round(rng.normal(50, 10, N), 4).tofile(f"{folder}/v.f64")
    sys.exit(0)

codes = np.fromfile(f"{folder}/codes.i32", dtype=np.int32)
labels = open(f"{folder}/labels.txt").read().split()
v = np.fromfile(f"{folder}/v.f64")
df = pd.DataFrame({"t": pd.Categorical.from_codes(codes, labels), "v": v})

t = time.perf_counter()
table = df.groupby("t", observed=True)["v"].describe()
ms = (time.perf_counter() - t) * 1000
row = table.loc["g0007"]
print(f"{ms:.2f} {row['count']:.10g} {row['mean']:.10g} {row['50%']:.10g}")
