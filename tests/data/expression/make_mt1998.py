#!/usr/bin/python3
"""Writes mt1998.txt: the first 1000 32-bit outputs of the MT19937 Mersenne
Twister seeded as its 1998 reference code seeds it (sgenrand), for a few
seeds (tests/shared/VQExpression/Expression/VQExpressionRandomTest.cpp).

The seeding is written out here; the draws come from Python's own MT19937
engine, handed that state, so the reference does not share code with the
generator under test:

    /usr/bin/python3 tests/data/expression/make_mt1998.py > tests/data/expression/mt1998.txt

Each line: "seed S :" and the outputs, in order.
"""
import random

def sgenrand(seed):
    words = []
    for _ in range(624):
        t = (69069 * seed + 1) & 0xFFFFFFFF
        words.append((seed & 0xFFFF0000) | (t >> 16))
        seed = (69069 * t + 1) & 0xFFFFFFFF
    return words

for seed in [4357, 1, 0, 4294967295, 19980101]:
    r = random.Random()
    r.setstate((3, tuple(sgenrand(seed)) + (624,), None))
    print("seed", seed, ":", " ".join(str(r.getrandbits(32)) for _ in range(1000)))
