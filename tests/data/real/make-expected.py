#!/usr/bin/python3
"""Copies the real data files of this folder from the Debian packages that
ship them and writes expected.txt, their kinds, counts and chosen values as
pandas reads them. Run once by hand (it needs python3-pandas,
python3-statsmodels, python3-sklearn, python3-numpy, python3-matplotlib and
distro-info-data); the test reads only the files and expected.txt.

Kinds: pandas' numeric columns are numbers; a column that pandas reads as
text is a date column when every non-missing cell parses with one of the
common date formats below, and an integer column whose every value is a
calendar date written yyyymmdd is a date column too. Missing counts are
pandas' own (its default missing markers).
"""
import datetime
import os
import sys

import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
SM = "/usr/lib/python3/dist-packages/statsmodels/"
SK = "/usr/lib/python3/dist-packages/sklearn/datasets/data/"
MPL = "/usr/share/matplotlib/mpl-data/sample_data/"
NP = "/usr/lib/python3/dist-packages/numpy/"
DI = "/usr/share/distro-info/"

# name, source, lines kept (0: all), pandas options
FILES = [
    ("anes96.tsv", SM + "datasets/anes96/anes96.csv", 60, dict(sep="\t")),
    ("co2.csv", SM + "datasets/co2/co2.csv", 120, {}),
    ("danish_data.csv", SM + "datasets/danish_data/data.csv", 0, dict(encoding="utf-8-sig")),
    ("elec_equip.csv", SM + "datasets/elec_equip/elec_equip.csv", 60, {}),
    ("elnino.csv", SM + "datasets/elnino/elnino.csv", 30, {}),
    ("engel.csv", SM + "datasets/engel/engel.csv", 80, {}),
    ("fertility.csv", SM + "datasets/fertility/fertility.csv", 25, {}),
    ("grunfeld.csv", SM + "datasets/grunfeld/grunfeld.csv", 60, {}),
    ("longley.csv", SM + "datasets/longley/longley.csv", 0, {}),
    ("macrodata.csv", SM + "datasets/macrodata/macrodata.csv", 40, {}),
    ("modechoice.csv", SM + "datasets/modechoice/modechoice.csv", 60, dict(sep=";")),
    ("nile.csv", SM + "datasets/nile/nile.csv", 0, {}),
    ("randhie.csv", SM + "datasets/randhie/randhie.csv", 60, {}),
    ("stackloss.csv", SM + "datasets/stackloss/stackloss.csv", 0, {}),
    ("statecrime.csv", SM + "datasets/statecrime/statecrime.csv", 0, {}),
    ("strikes.csv", SM + "datasets/strikes/strikes.csv", 0, {}),
    ("sunspots.csv", SM + "datasets/sunspots/sunspots.csv", 0, {}),
    ("housing-data.csv", SM + "tsa/holtwinters/tests/results/housing-data.csv", 80, {}),
    ("local_level_R.csv", SM + "tsa/statespace/tests/results/results_exact_initial_local_level_R.csv", 0, {}),
    ("local_linear_trend_missing_R.csv",
     SM + "tsa/statespace/tests/results/results_exact_initial_local_linear_trend_missing_R.csv", 0, {}),
    ("bds_results.csv", SM + "tsa/tests/results/bds_results.csv", 0, dict(header=None)),
    ("bds_data.csv", SM + "tsa/tests/results/bds_data.csv", 50, dict(header=None)),
    ("exponential_smoothing_params.csv", SM + "tsa/statespace/tests/results/exponential_smoothing_params.csv", 0, {}),
    ("ships.csv", SM + "discrete/tests/results/ships.csv", 0, {}),
    ("motorcycle.csv", SM + "gam/tests/results/motorcycle.csv", 0, {}),
    ("pastes.csv", SM + "regression/tests/results/pastes.csv", 0, {}),
    ("bmt.csv", SM + "duration/tests/results/bmt.csv", 0, {}),
    ("ologit_ucla.csv", SM + "miscmodels/tests/results/ologit_ucla.csv", 80, {}),
    ("epil.csv", SM + "genmod/tests/results/epil.csv", 60, {}),
    ("framing.csv", SM + "stats/tests/results/framing.csv", 40, {}),
    ("iris.csv", SK + "iris.csv", 0, {}),
    ("linnerud_exercise.txt", SK + "linnerud_exercise.csv", 0, dict(sep=" ")),
    ("linnerud_physiological.txt", SK + "linnerud_physiological.csv", 0, dict(sep=" ")),
    ("debian.csv", DI + "debian.csv", 0, {}),
    ("ubuntu.csv", DI + "ubuntu.csv", 0, {}),
    ("msft.csv", MPL + "msft.csv", 60, {}),
    ("percent_bachelors_degrees_women_usa.csv", MPL + "percent_bachelors_degrees_women_usa.csv", 0, {}),
    ("data_x_x2_x3.txt", MPL + "data_x_x2_x3.csv", 0, dict(sep=r"\s+", header=None)),
    ("stocks.csv", MPL + "Stocks.csv", 60, dict(skiprows=1)),
    ("umath-validation-set-cos.csv", NP + "core/tests/data/umath-validation-set-cos.csv", 40, {}),
    ("mt19937-testset-1.csv", NP + "random/tests/data/mt19937-testset-1.csv", 40, {}),
]

DATE_FORMATS = ["%Y-%m-%d", "%Y-%m", "%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M",
                "%m/%d/%Y", "%m/%d/%y", "%d/%m/%Y", "%d.%m.%Y", "%d-%b-%y", "%d-%b-%Y", "%d %b %Y"]


def date_format(cells):
    for f in DATE_FORMATS:
        try:
            for c in cells:
                datetime.datetime.strptime(c.strip(), f)
            return f
        except ValueError:
            continue
    return None


def copy(name, source, keep):
    with open(source, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    if keep:
        lines = lines[:keep]
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"".join(lines))


def kind_of(series):
    cells = series.dropna()
    if pd.api.types.is_numeric_dtype(series):
        if len(cells) and pd.api.types.is_integer_dtype(cells):
            texts = [str(int(v)) for v in cells]
            if all(len(t) == 8 for t in texts) and date_format(texts) == "%Y-%m-%d" or (
                    all(len(t) == 8 for t in texts) and all(_compact(t) for t in texts)):
                return "date", "%Y%m%d"
        return "number", None
    texts = [str(v) for v in cells]
    f = date_format(texts) if texts else None
    return ("date", f) if f else ("text", None)


def _compact(t):
    try:
        datetime.datetime.strptime(t, "%Y%m%d")
        return True
    except ValueError:
        return False


def chosen_rows(series):
    n = len(series)
    rows = []
    for r in (0, n // 2, n - 1):
        # The nearest row at or after r with a value (else before).
        order = list(range(r, n)) + list(range(r - 1, -1, -1))
        for k in order:
            if not pd.isna(series.iloc[k]):
                if k not in rows:
                    rows.append(k)
                break
    return rows


def describe(name, options):
    # The round-trip parser reads every number exactly (the default one may miss by a unit in the last place).
    df = pd.read_csv(os.path.join(HERE, name), float_precision="round_trip", **options)
    out = ["file\t" + name, "rows\t%d" % len(df), "columns\t%d" % len(df.columns)]
    for j, title in enumerate(df.columns):
        s = df[title]
        t = "" if options.get("header", 0) is None else str(title)
        if t.startswith("Unnamed: "):
            t = ""
        kind, fmt = kind_of(s)
        out.append("column\t%d\t%s\t%s" % (j + 1, kind, t))
        if kind != "text":
            out.append("missing\t%d\t%d" % (j + 1, int(s.isna().sum())))
        for r in chosen_rows(s):
            v = s.iloc[r]
            if kind == "number":
                out.append("number\t%d\t%d\t%s" % (r + 1, j + 1, repr(float(v))))
            elif kind == "date":
                text = str(int(v)) if fmt == "%Y%m%d" else str(v).strip()
                d = datetime.datetime.strptime(text, fmt)
                out.append("date\t%d\t%d\t%s" % (r + 1, j + 1, d.strftime("%Y-%m-%dT%H:%M:%S")))
            else:
                out.append("text\t%d\t%d\t%s" % (r + 1, j + 1, str(v).strip()))
    out.append("end")
    return out


def main():
    lines = ["# Written by make-expected.py with pandas %s; one block per file." % pd.__version__]
    for name, source, keep, options in FILES:
        copy(name, source, keep)
        lines += describe(name, options)
    with open(os.path.join(HERE, "expected.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
