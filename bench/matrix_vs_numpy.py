#!/usr/bin/env python3
"""Hilbert inverses from 12-digit cell texts: the worst relative error of any cell, for numpy and
for tavcalc --matrix --digits 17, both against the exact inverse of the same texts.

Usage: /usr/bin/python3 bench/matrix_vs_numpy.py [TAVCALC]   (needs numpy: python3-numpy)
"""
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

import numpy as np


def exact_inverse(a):
    n = len(a)
    m = [row[:] + [Fraction(int(i == j)) for j in range(n)] for i, row in enumerate(a)]
    for k in range(n):
        p = next(i for i in range(k, n) if m[i][k] != 0)
        m[k], m[p] = m[p], m[k]
        pivot = m[k][k]
        m[k] = [x / pivot for x in m[k]]
        for i in range(n):
            if i != k and m[i][k] != 0:
                f = m[i][k]
                m[i] = [x - f * y for x, y in zip(m[i], m[k])]
    return [row[n:] for row in m]


def worst(got, want):
    return max(abs((Fraction(g) - w) / w) for gr, wr in zip(got, want) for g, w in zip(gr, wr))


def main():
    tavcalc = sys.argv[1] if len(sys.argv) > 1 else "build/src/cli/tavcalc"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "m1.txt")
        for n in (5, 8):
            texts = [["%.12g" % (1.0 / (i + j + 1)) for j in range(n)] for i in range(n)]
            with open(path, "w", newline="") as f:
                f.write("[%d*%d]\r\n" % (n, n))
                for row in texts:
                    f.write("\t".join(row) + "\r\n")
            want = exact_inverse([[Fraction(t) for t in row] for row in texts])
            numpy_inverse = np.linalg.inv(np.array([[float(t) for t in row] for row in texts]))
            out = subprocess.run([tavcalc, "--matrix", "--m1", path, "--digits", "17",
                                  "inverse([M1])"], capture_output=True, text=True, check=True)
            rows = [line for line in out.stdout.splitlines() if line and not line.startswith("[")]
            tav = [[float(x) for x in line.split("\t")] for line in rows]
            print("Hilbert %d inverse, worst relative error: numpy %.2e, tavcalc %.2e"
                  % (n, float(worst(numpy_inverse.tolist(), want)), float(worst(tav, want))))


if __name__ == "__main__":
    main()
