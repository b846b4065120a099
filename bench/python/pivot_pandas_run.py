#!/usr/bin/python3
# The reference side of bench/pivot_vs_pandas.sh.
#   pivot_pandas_run.py write <folder>   writes the data: 10,000,000 rows of a text column with 100
#                                        distinct texts (its codes and its labels), a number column
#                                        uniform over [0, 1000) and a value column
#   pivot_pandas_run.py run <folder>     one run in this fresh process: its time in ms and the mean
#                                        and 90th percentile of the cell ("g007", [300, 400))
# One run: the rows are binned by the number column (edges on multiples of 100, as the pivot
# command's automatic grouping chooses for these values) and pivot_table gives the mean and the
# 90th percentile (linear) of the value column for each text by bin. The text column is a
# pandas Categorical, the form closest to the command's column of unique texts with an index
# per row; the arrays are read outside the time.
import sys, time
import numpy as np
import pandas as pd

N = 10_000_000
what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    rng = np.random.default_rng(78)
    rng.integers(0, 100, N, dtype=np.int32).tofile(f"{folder}/codes.i32")
    with open(f"{folder}/labels.txt", "w") as f:
        f.write("\n".join(f"g{i:03d}" for i in range(100)) + "\n")
    np.round(rng.uniform(0, 1000, N), 3).tofile(f"{folder}/x.f64")
    np.round(rng.normal(50, 10, N), 4).tofile(f"{folder}/v.f64")
    sys.exit(0)

codes = np.fromfile(f"{folder}/codes.i32", dtype=np.int32)
labels = open(f"{folder}/labels.txt").read().split()
x = np.fromfile(f"{folder}/x.f64")
v = np.fromfile(f"{folder}/v.f64")
df = pd.DataFrame({"t": pd.Categorical.from_codes(codes, labels), "x": x, "v": v})


def q90(s):
    return s.quantile(0.9)


t = time.perf_counter()
df["b"] = pd.cut(df["x"], bins=np.arange(0, 1100, 100), right=False)
table = df.pivot_table(index="t", columns="b", values="v", aggfunc=["mean", q90], observed=True)
ms = (time.perf_counter() - t) * 1000
cell = table.loc["g007"]
print(f"{ms:.2f} {cell.iloc[3]:.10g} {cell.iloc[13]:.10g}")
