"""The pandas side of bench/json_conversion_vs_pandas.sh, and the data.

  write <folder> [megabytes]   writes <folder>/records.json: a JSON array of
                               records {"t", "value", "name", "flag", "pos": {"x", "y"}}
                               of about that size (default 200)
  pandas <folder>              json.load + json_normalize, then every column
                               written with numpy into <folder>/pandas-out;
                               prints the time in ms and the row count
"""
import json
import os
import random
import sys
import time

import numpy as np


def write(folder, megabytes):
    rng = random.Random(1)
    path = os.path.join(folder, "records.json")
    target = megabytes * 1_000_000
    with open(path, "w") as out:
        out.write("[")
        written, i = 1, 0
        while written < target:
            record = {
                "t": i * 0.5,
                "value": rng.gauss(0, 1),
                "name": "item%d" % rng.randrange(20000),
                "flag": rng.random() < 0.5,
                "pos": {"x": rng.random(), "y": rng.random()},
            }
            text = ("," if i else "") + json.dumps(record)
            out.write(text)
            written += len(text)
            i += 1
        out.write("]")


def run(folder):
    outdir = os.path.join(folder, "pandas-out")
    os.makedirs(outdir, exist_ok=True)
    import pandas as pd

    start = time.perf_counter()
    with open(os.path.join(folder, "records.json")) as f:
        records = json.load(f)
    frame = pd.json_normalize(records)
    for column in ("t", "value", "flag", "pos.x"):
        np.save(os.path.join(outdir, column + ".npy"), frame[column].to_numpy(dtype=np.float64))
    names = frame["name"].to_numpy(dtype=str)
    np.save(os.path.join(outdir, "name.npy"), names)
    ms = (time.perf_counter() - start) * 1000
    print("%.1f %d" % (ms, len(frame)))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 200)
    else:
        run(sys.argv[2])
