#!/usr/bin/env python3
"""Writes the pattern seeds of expression_fuzz (long and deep formulas from a
few bytes; see fuzz/expression_fuzz.cpp) into fuzz/corpus/expression_fuzz/."""
import os

SEP = b"\x01"


def pattern(repeat, head=b"", open_=b"", core=b"", close=b"", tail=b""):
    r = repeat - 1
    return SEP + bytes([r >> 8 & 0xFF, r & 0xFF]) + SEP.join([head, open_, core, close, tail])


SEEDS = {
    "deep-brackets": pattern(50000, open_=b"(", core=b"x", close=b")"),
    "deep-braces-mismatched": pattern(50000, open_=b"{", core=b"x", close=b")"),
    "deep-calls": pattern(30000, open_=b"abs(", core=b"x", close=b")"),
    "deep-signs": pattern(30000, open_=b"-(", core=b"x", close=b")"),
    "deep-sums-at-limit": pattern(1999, open_=b"(1+", core=b"x", close=b")"),
    "deep-lists": pattern(20000, open_=b"(1,", core=b"x", close=b")"),
    "long-sum": pattern(65536, core=b"x", close=b"+y"),
    "long-mix": pattern(40000, core=b"x", close=b"-n+y*2/x"),
    "long-powers": pattern(65536, core=b"2", close=b"^x"),
    "long-powers-signed": pattern(20000, core=b"2", close=b"^-x"),
    "long-logic": pattern(40000, core=b"0", close=b"||x&&y<n"),
    "long-signed-products": pattern(50000, core=b"x", close=b"*-y"),
    "long-calls": pattern(30000, core=b"1", close=b"+sin(x)*f(n,2)"),
    "long-list-argument": pattern(50000, head=b"max(", core=b"1", close=b",x", tail=b")"),
    "long-refold": pattern(30000, head=b"2*(x+y+z)", close=b"*4/4"),
    "long-implied-products": pattern(40000, core=b"x", close=b" 2"),
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "expression_fuzz")
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
