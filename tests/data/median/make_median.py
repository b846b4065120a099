#!/usr/bin/python3
"""Writes image.txt and stack.txt, the references of the median-filter tests
(tests/shared/Arrays/UShortArray/VQUShortArrayMedianFilterTest.cpp).

Made once with Debian's python3-scipy (1.10) and committed, so the tests need
neither Python nor scipy:

    cd tests/data/median && /usr/bin/python3 make_median.py

Each file holds three lines: the sizes m n o (first index fastest), the input
values and scipy.ndimage.median_filter(input, size=3) in the same storage
order. scipy fills the border differently, so only the interior, where every
window is whole, is a reference.
"""
import numpy as np
from scipy import ndimage


def write(name, m, n, o, seed):
    rng = np.random.default_rng(seed)
    # Values across the whole 16-bit range, with some runs of equal values.
    data = rng.integers(0, 65536, size=(o, n, m), dtype=np.uint16)
    data[..., ::5] = rng.integers(30000, 36000, size=data[..., ::5].shape, dtype=np.uint16)
    squeezed = data[0] if o == 1 else data
    filtered = ndimage.median_filter(squeezed, size=3).reshape(o, n, m)
    with open(name, "w") as f:
        f.write("%d %d %d\n" % (m, n, o))
        f.write(" ".join(str(v) for v in data.ravel()) + "\n")
        f.write(" ".join(str(v) for v in filtered.ravel()) + "\n")


write("image.txt", 37, 23, 1, 20240601)
write("stack.txt", 13, 11, 9, 20240602)
