#!/usr/bin/env python3
"""Prints every benchmark figure of a tarnix-bench run as a ratio of the memcpy of the same frame size.

Usage: tarnix-bench --benchmark_format=json | scripts/bench-ratios.py
       scripts/bench-ratios.py results.json
"""
import json
import re
import sys


def main():
    source = open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin
    run = json.load(source)
    to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    figures = []  # (name, size, milliseconds)
    for b in run.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
            continue
        match = re.search(r"/(\d+x\d+)", b["name"])
        if not match:
            continue
        name = b.get("run_name", b["name"])
        figures.append((name, match.group(1), b["real_time"] * to_ms[b.get("time_unit", "ns")]))
    memcpy = {size: ms for name, size, ms in figures if name.split("/")[0] == "memcpy"}
    width = max((len(name) for name, _, _ in figures), default=10)
    print(f"{'benchmark':<{width}}  {'ms':>10}  {'x memcpy':>9}")
    for name, size, ms in figures:
        ratio = f"{ms / memcpy[size]:9.2f}" if size in memcpy else f"{'-':>9}"
        print(f"{name:<{width}}  {ms:10.4f}  {ratio}")
    if not memcpy:
        print("no memcpy/<W>x<H> figure in this run: ratios cannot be given", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
