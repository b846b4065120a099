"""The data the window and frame benches share: points along a noisy sine
(time, signal) as a CSV, and the document the batch mode makes of them with
the bundled template."""
import os
import subprocess

import numpy as np

TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "signal.ambrls")


def write_csv(path, rows):
    """The CSV of that many points, written a million rows at a time; kept when it is there."""
    if os.path.exists(path):
        return
    rng = np.random.default_rng(1)
    with open(path, "w") as f:
        f.write("time,signal\n")
        for start in range(0, rows, 1_000_000):
            n = min(1_000_000, rows - start)
            x = np.arange(start, start + n) * (100.0 / rows)
            y = np.sin(x / 5) + rng.normal(0, 0.3, n)
            np.savetxt(f, np.column_stack([x, y]), delimiter=",", fmt="%.6g")


def make_document(program, csv, document):
    """The batch mode's document of the CSV with the bundled template."""
    subprocess.run([program, "-cmdline", csv, "-script", TEMPLATE, "-output", document], check=True,
                   capture_output=True, timeout=300)
