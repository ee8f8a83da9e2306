"""scipy's figures for the samples a test wrote, to check the rank tests against.

Reads lines
    W NAME METHOD N a_1 .. a_N b_1 .. b_N   (METHOD exact or approx)
    F NAME K N x_11 .. x_1K .. x_N1 .. x_NK  (N blocks of K variants)
and prints, per line, NAME, the statistic and the p-value as repr gives
them. Exits 3 when scipy cannot be imported.
"""
import sys
import warnings

try:
    import numpy as np
    from scipy import stats
except ImportError as error:
    print(f"scipy is missing: {error}")
    sys.exit(3)

warnings.simplefilter("ignore")
with open(sys.argv[1], encoding="ascii") as cases:
    for line in cases:
        words = line.split()
        if words[0] == "W":
            name, method, n = words[1], words[2], int(words[3])
            values = [float(w) for w in words[4:]]
            a, b = values[:n], values[n:]
            result = stats.wilcoxon(a, b, zero_method="wilcox", correction=False,
                                    alternative="two-sided", method=method)
            print(name, repr(float(result.statistic)), repr(float(result.pvalue)))
        else:
            name, k, n = words[1], int(words[2]), int(words[3])
            blocks = np.array([float(w) for w in words[4:]]).reshape(n, k)
            result = stats.friedmanchisquare(*blocks.T)
            print(name, repr(float(result.statistic)), repr(float(result.pvalue)))
