#!/usr/bin/python3
"""The time of a VND from a random start against the number of items, one
line per instance class, from scale_bench's JSON output, as an SVG on
logarithmic axes (where a power law is a straight line, its slope the
growth exponent).

    scale_plot.py OUT.svg RESULTS.json [RESULTS.json ...]

Each RESULTS.json is what `scale_bench --benchmark_format=json` printed;
with repetitions, the medians are used. BM_vnd's results are drawn as solid
lines, BM_vnd_plain's (the plain scans) dashed. Standard library only.
"""
import json
import math
import re
import sys
from xml.sax.saxutils import escape

NAME = re.compile(r"^BM_(vnd|vnd_plain)/(\d+)/(\d+)/")
COLOURS = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b"]
WIDTH, HEIGHT = 800, 440
LEFT, RIGHT, TOP, BOTTOM = 70, 300, 20, 50


def seconds(result):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[result["time_unit"]]
    return result["real_time"] * scale


def series_of(paths):
    """{(kind, class label, plain): {n: seconds}}, medians where repeated."""
    series = {}
    for path in paths:
        with open(path, encoding="utf-8") as file:
            results = json.load(file)["benchmarks"]
        repeated = any(r.get("run_type") == "aggregate" for r in results)
        for result in results:
            if repeated and result.get("aggregate_name") != "median":
                continue
            match = NAME.match(result.get("run_name", result["name"]))
            if match is None or result.get("error_occurred"):
                continue
            plain = match.group(1) == "vnd_plain"
            key = (int(match.group(2)), result.get("label", match.group(2)), plain)
            series.setdefault(key, {})[int(match.group(3))] = seconds(result)
    return series


def decades(values):
    low = math.floor(math.log10(min(values)))
    high = math.ceil(math.log10(max(values)))
    return low, max(high, low + 1)


def plot(series):
    if not series:
        raise SystemExit("scale_plot: no BM_vnd result in the files given")
    ns = [n for points in series.values() for n in points]
    times = [t for points in series.values() for t in points.values() if t > 0]
    nx = decades(ns)
    ty = decades(times)
    inner_w = WIDTH - LEFT - RIGHT
    inner_h = HEIGHT - TOP - BOTTOM

    def x(n):
        return LEFT + (math.log10(n) - nx[0]) / (nx[1] - nx[0]) * inner_w

    def y(t):
        return TOP + (ty[1] - math.log10(t)) / (ty[1] - ty[0]) * inner_h

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>']
    for d in range(nx[0], nx[1] + 1):
        out.append(f'<line x1="{x(10**d):.1f}" y1="{TOP}" x2="{x(10**d):.1f}" '
                   f'y2="{HEIGHT - BOTTOM}" stroke="#ddd"/>')
        out.append(f'<text x="{x(10**d):.1f}" y="{HEIGHT - BOTTOM + 16}" '
                   f'text-anchor="middle">{10**d:,}</text>')
    for d in range(ty[0], ty[1] + 1):
        label = f"{10.0**d:g} s"
        out.append(f'<line x1="{LEFT}" y1="{y(10.0**d):.1f}" x2="{WIDTH - RIGHT}" '
                   f'y2="{y(10.0**d):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y(10.0**d) + 4:.1f}" '
                   f'text-anchor="end">{label}</text>')
    out.append(f'<text x="{LEFT + inner_w / 2}" y="{HEIGHT - 12}" text-anchor="middle">'
               'items (n), logarithmic</text>')
    out.append(f'<text transform="translate(16 {TOP + inner_h / 2}) rotate(-90)" '
               'text-anchor="middle">seconds of one VND from a random start</text>')
    legend = TOP + 10
    for (kind, label, plain), points in sorted(series.items()):
        colour = COLOURS[kind % len(COLOURS)]
        dash = ' stroke-dasharray="5 4"' if plain else ""
        drawn = [(n, t) for n, t in sorted(points.items()) if t > 0]
        path = " ".join(f"{x(n):.1f},{y(t):.1f}" for n, t in drawn)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" '
                   f'stroke-width="2"{dash}/>')
        for n, t in drawn:
            out.append(f'<circle cx="{x(n):.1f}" cy="{y(t):.1f}" r="3" fill="{colour}"/>')
        out.append(f'<line x1="{WIDTH - RIGHT + 12}" y1="{legend}" x2="{WIDTH - RIGHT + 36}" '
                   f'y2="{legend}" stroke="{colour}" stroke-width="2"{dash}/>')
        name = escape(label) + (" (plain scans)" if plain else "")
        out.append(f'<text x="{WIDTH - RIGHT + 42}" y="{legend + 4}">{name}</text>')
        legend += 18
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    svg = plot(series_of(argv[2:]))
    with open(argv[1], "w", encoding="utf-8") as file:
        file.write(svg)


if __name__ == "__main__":
    main(sys.argv)
