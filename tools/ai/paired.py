#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Paired comparison of two quintgr-ai bench --scores files: for every player
# in both, the mean of each over the deals both played, the mean difference
# (second minus first) and its standard error. A and B may each be several
# files joined by commas (the same player learned on several seeds): a
# deal's points are then its mean over the files that played it.
#   python3 tools/ai/paired.py A.txt[,A2.txt...] B.txt[,B2.txt...] [PLAYER_A PLAYER_B]
import math
import sys


def load(paths):
    sums = {}
    for path in paths.split(","):
        with open(path) as f:
            for line in f:
                name, deal, points = line.split()
                s = sums.setdefault(name, {}).setdefault(int(deal), [0, 0])
                s[0] += int(points)
                s[1] += 1
    return {name: {deal: t / c for deal, (t, c) in deals.items()} for name, deals in sums.items()}


def compare(a, b, label):
    deals = sorted(set(a) & set(b))
    n = len(deals)
    if n < 2:
        print(f"{label}: fewer than two deals in common")
        return
    d = [b[k] - a[k] for k in deals]
    mean = sum(d) / n
    var = sum((x - mean) ** 2 for x in d) / (n - 1)
    print(f"{label}: {n} deals, {sum(a[k] for k in deals) / n:.2f} -> "
          f"{sum(b[k] for k in deals) / n:.2f}, difference {mean:+.2f} "
          f"(std. error {math.sqrt(var / n):.2f})")


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit("usage: paired.py A.txt[,A2.txt...] B.txt[,B2.txt...] [PLAYER_A PLAYER_B]")
    a, b = load(sys.argv[1]), load(sys.argv[2])
    if len(sys.argv) == 5:
        compare(a[sys.argv[3]], b[sys.argv[4]], f"{sys.argv[3]} vs {sys.argv[4]}")
        return
    for name in sorted(set(a) & set(b)):
        compare(a[name], b[name], name)


if __name__ == "__main__":
    main()
