#!/usr/bin/python3
"""The speed plot of the documentation draws what the benchmark measured:
medians where repeated, one line per class and kind of scan, slower runs
higher up and larger n further right."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TOOL = os.path.join(os.path.dirname(__file__), "..", "tools", "scale_plot.py")
SVG = "{http://www.w3.org/2000/svg}"


def result(name, label, ms, aggregate):
    return {"name": f"{name}_{aggregate}", "run_name": name, "run_type": "aggregate",
            "aggregate_name": aggregate, "label": label, "real_time": ms, "time_unit": "ms"}


def main():
    benchmarks = []
    for kind, label in ((0, "uncorrelated"), (4, "almost-strongly-correlated")):
        for n, ms in ((50, 0.1), (1000, 20.0), (10000, 2000.0)):
            name = f"BM_vnd/{kind}/{n}/iterations:1/real_time"
            benchmarks += [result(name, label, ms * (1 + kind), "median"),
                           result(name, label, 1e6, "mean"), result(name, label, 1e6, "stddev")]
        benchmarks.append(result(f"BM_vnd_plain/{kind}/1000/iterations:1/real_time", label, 900.0, "median"))
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "bench.json")
        with open(data, "w", encoding="utf-8") as file:
            json.dump({"benchmarks": benchmarks}, file)
        out = os.path.join(folder, "plot.svg")
        subprocess.run([sys.executable, TOOL, out, data], check=True)
        root = ET.parse(out).getroot()
    lines = root.findall(f"{SVG}polyline")
    texts = [t.text for t in root.iter(f"{SVG}text")]
    assert len(lines) == 4, f"two classes, each indexed and plain: {len(lines)} lines"
    assert "uncorrelated (plain scans)" in texts and "almost-strongly-correlated" in texts, texts
    assert "1e+06 s" not in texts and "1000 s" not in texts, f"means and deviations left out: {texts}"
    points = [[tuple(map(float, p.split(","))) for p in line.get("points").split()] for line in lines]
    three = [p for p in points if len(p) == 3]
    assert len(three) == 2, "the indexed lines have their three sizes"
    for line in three:
        xs, ys = zip(*line)
        assert xs[0] < xs[1] < xs[2] and ys[0] > ys[1] > ys[2], f"growing n, growing time: {line}"
        # Logarithmic: 50 to 1,000 is log10(20) = 1.30 times the step of 1,000 to 10,000.
        assert abs((xs[1] - xs[0]) / (xs[2] - xs[1]) - 1.301) < 0.01, line
    slower, faster = sorted(three, key=lambda line: line[0][1])
    assert slower[2][1] < faster[2][1], "the slower class is drawn above"
    print("scale_plot: the plot draws the medians, one line per class and scan")


if __name__ == "__main__":
    main()
