#!/usr/bin/python3
"""Writes NAME.expected beside each NAME.nc here: one line per numeric
one-dimensional variable with more than one value, its column name (the
long_name, else the name) and its values as netCDF4-python reads them with
masking and scaling on, tab-separated, "missing" for a masked value. Run
once with Debian's python3-netcdf4; the test does not need it."""
import glob, math, os
import netCDF4
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
for path in sorted(glob.glob(os.path.join(here, "*.nc"))):
    lines = []
    with netCDF4.Dataset(path) as ds:
        for name, v in ds.variables.items():
            if v.ndim != 1 or v.dtype.kind not in "iuf" or v.size < 2:
                continue
            data = np.ma.masked_invalid(np.ma.asarray(v[:], dtype=np.float64))
            cells = ["missing" if m else repr(float(x)) for x, m in zip(data.data, np.ma.getmaskarray(data))]
            lines.append("\t".join([getattr(v, "long_name", name)] + cells))
    with open(path[:-3] + ".expected", "w") as out:
        out.write("\n".join(lines) + "\n")
