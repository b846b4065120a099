#!/usr/bin/python3
"""Writes distributions.txt, the reference laws the random-draw tests compare
their samples with (tests/core/Utilities/QXRandomTest.cpp).

Made once with Debian's python3-scipy (1.10) and committed, so the tests need
neither Python nor scipy:

    /usr/bin/python3 tests/data/random/make_distributions.py > tests/data/random/distributions.txt

Each line is a kind, a law, its two parameters in the order the generator's
draw takes them, a colon, and numbers written with 17 significant digits:

    quantiles LAW P1 P2 : the law's quantiles at 1/1000, 2/1000, ..., 999/1000
    cdf LAW P1 P2 : the cumulative probabilities at 0, 1, 2, ... until 1 - 1e-12
    pdf LAW P1 P2 : pairs x, density(x)

The laws, with the generator's parameters mapped onto scipy's:
    normal MEAN DEVIATION      norm(loc=MEAN, scale=DEVIATION)
    gamma SHAPE SCALE          gamma(SHAPE, scale=SCALE)
    beta A B                   beta(A, B)
    pareto SHAPE SCALE         pareto(SHAPE, scale=SCALE)
    weibull SCALE SHAPE        weibull_min(SHAPE, scale=SCALE)
    binomial P N               binom(N, P)
    poisson MEAN IGNORED       poisson(MEAN)
"""
import numpy as np
from scipy import stats

CONTINUOUS = [
    ("normal", 0.0, 1.0),
    ("normal", 1.5, 2.0),
    ("gamma", 0.5, 2.0),
    ("gamma", 1.0, 1.0),
    ("gamma", 2.5, 1.0),
    ("gamma", 11.0, 1.0),
    ("gamma", 12.0, 1.0),
    ("gamma", 37.3, 0.5),
    ("beta", 0.7, 2.5),
    ("beta", 3.0, 3.0),
    ("pareto", 2.5, 1.5),
    ("weibull", 2.0, 1.5),
]

DISCRETE = [
    ("binomial", 0.3, 10),
    ("binomial", 0.6, 250),
    ("binomial", 0.02, 1000),
    ("poisson", 4.0, 0),
    ("poisson", 10.5, 0),
    ("poisson", 250.0, 0),
]

DENSITIES = [
    ("gamma", 0.5, 2.0, [0.01, 0.3, 1.0, 4.0, 12.0]),
    ("gamma", 2.5, 1.5, [0.05, 1.0, 3.7, 10.0]),
    ("gamma", 1.0, 2.0, [0.5, 3.0]),
    ("beta", 0.7, 2.5, [0.01, 0.2, 0.5, 0.99]),
    ("beta", 3.0, 3.0, [0.1, 0.5, 0.8]),
    ("pareto", 2.5, 1.5, [1.5, 2.0, 10.0]),
    ("weibull", 2.0, 1.5, [0.1, 1.0, 2.0, 6.0]),
    ("weibull", 1.0, 0.6, [0.01, 0.5, 3.0]),
]


def law(name, a, b):
    if name == "normal":
        return stats.norm(loc=a, scale=b)
    if name == "gamma":
        return stats.gamma(a, scale=b)
    if name == "beta":
        return stats.beta(a, b)
    if name == "pareto":
        return stats.pareto(a, scale=b)
    if name == "weibull":
        return stats.weibull_min(b, scale=a)
    if name == "binomial":
        return stats.binom(int(b), a)
    if name == "poisson":
        return stats.poisson(a)
    raise ValueError(name)


def text(values):
    return " ".join("%.17g" % v for v in values)


def main():
    probabilities = np.arange(1, 1000) / 1000.0
    for name, a, b in CONTINUOUS:
        print("quantiles %s %r %r : %s" % (name, a, b, text(law(name, a, b).ppf(probabilities))))
    for name, a, b in DISCRETE:
        dist = law(name, a, b)
        cdf = []
        k = 0
        while not cdf or cdf[-1] < 1 - 1e-12:
            cdf.append(dist.cdf(k))
            k += 1
        print("cdf %s %r %r : %s" % (name, a, b, text(cdf)))
    for name, a, b, xs in DENSITIES:
        pairs = []
        for x in xs:
            pairs += [x, law(name, a, b).pdf(x)]
        print("pdf %s %r %r : %s" % (name, a, b, text(pairs)))


if __name__ == "__main__":
    main()
