#!/usr/bin/env python3
"""Prints every benchmark figure of a tarnix-bench run as a ratio of the memcpy of the same frame size,
then the transition styles against their budgets: each style's tier at both sizes, and at 3840x2160
also the 60-frames-per-second budget every style shares.

Usage: tarnix-bench --benchmark_filter='^(memcpy|style|style-compose)/' --benchmark_format=json \
           | scripts/bench-ratios.py
       scripts/bench-ratios.py [--styles] results.json     (--styles: the style table alone)
"""
import json
import re
import sys

# Full-frame budgets at 1920x1080, in memcpy of the same size: styles that copy unscaled through
# rectangles or simple regions 4x, those made of thousands of thin rectangles 8x or 12x, those that
# stretch, blend, rotate or touch pixels one by one 16x.
TIER_GROUPS = {
    4: [(3, 6), 11, 12, (20, 23), 28, 29, (39, 46), (53, 55)],
    8: [128, (137, 143), (146, 149)],
    12: [(60, 68), (71, 79), (86, 109), (123, 127)],
    16: [(118, 122), 131, 132, 135, 136, (168, 172)],
}
# Styles 1..57 not listed stretch (16x); styles 58..172 not listed copy unscaled (4x).
DEFAULT_TIER = lambda style: 16 if style <= 57 else 4
# At 3840x2160 every style composes and repaints a frame within this many memcpy: room for 60
# frames per second.
UHD_BUDGET = 5.5


def tier_map():
    tiers = {}
    for tier, groups in TIER_GROUPS.items():
        for g in groups:
            first, last = g if isinstance(g, tuple) else (g, g)
            for style in range(first, last + 1):
                tiers[style] = tier
    return {style: tiers.get(style, DEFAULT_TIER(style)) for style in range(1, 173)}


def read_figures(run):
    to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    figures = []  # (name, size, milliseconds)
    for b in run.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
            continue
        if "error_occurred" in b and b["error_occurred"]:
            continue
        match = re.search(r"/(\d+x\d+)", b["name"])
        if not match:
            continue
        name = b.get("run_name", b["name"])
        figures.append((name, match.group(1), b["real_time"] * to_ms[b.get("time_unit", "ns")]))
    return figures


def print_all(figures, memcpy):
    width = max((len(name) for name, _, _ in figures), default=10)
    print(f"{'benchmark':<{width}}  {'ms':>10}  {'x memcpy':>9}")
    for name, size, ms in figures:
        ratio = f"{ms / memcpy[size]:9.2f}" if size in memcpy else f"{'-':>9}"
        print(f"{name:<{width}}  {ms:10.4f}  {ratio}")


def print_styles(figures, memcpy):
    """The per-style table: full frame and composition at both sizes, and which are over budget."""
    ratio = {}  # (kind, style, size) -> x memcpy
    for name, size, ms in figures:
        m = re.match(r"(style|style-compose)/(\d+)/", name)
        if m and size in memcpy:
            ratio[(m.group(1), int(m.group(2)), size)] = ms / memcpy[size]
    hd, uhd = "1920x1080", "3840x2160"
    styles = sorted({s for _, s, _ in ratio})
    if not styles:
        return
    tiers = tier_map()
    cell = lambda key: f"{ratio[key]:7.2f}" if key in ratio else f"{'-':>7}"
    print()
    print(f"memcpy: {hd} {memcpy.get(hd, float('nan')):.4f} ms, {uhd} {memcpy.get(uhd, float('nan')):.4f} ms")
    print(f"{'style':>5} {'tier':>4}  {'HD full':>7} {'compose':>7}  {'4K full':>7} {'compose':>7}  over")
    over_hd, over_uhd_tier, over_uhd = [], [], []
    for s in styles:
        flags = []
        full_hd, full_uhd = ratio.get(("style", s, hd)), ratio.get(("style", s, uhd))
        if full_hd is not None and full_hd > tiers[s]:
            flags.append(f"{hd} over {tiers[s]}x")
            over_hd.append(s)
        if full_uhd is not None and full_uhd > tiers[s]:
            flags.append(f"{uhd} over {tiers[s]}x")
            over_uhd_tier.append(s)
        if full_uhd is not None and full_uhd > UHD_BUDGET:
            flags.append(f"{uhd} over {UHD_BUDGET}x")
            over_uhd.append(s)
        print(f"{s:5d} {tiers[s]:3d}x  {cell(('style', s, hd))} {cell(('style-compose', s, hd))}  "
              f"{cell(('style', s, uhd))} {cell(('style-compose', s, uhd))}  {', '.join(flags)}")
    print()
    print(f"over their tier at {hd} ({len(over_hd)}): {' '.join(map(str, over_hd)) or 'none'}")
    print(f"over their tier at {uhd} ({len(over_uhd_tier)}): {' '.join(map(str, over_uhd_tier)) or 'none'}")
    print(f"over {UHD_BUDGET}x at {uhd} ({len(over_uhd)}): {' '.join(map(str, over_uhd)) or 'none'}")


def main():
    args = sys.argv[1:]
    styles_only = "--styles" in args
    args = [a for a in args if a != "--styles"]
    source = open(args[0]) if args else sys.stdin
    figures = read_figures(json.load(source))
    memcpy = {size: ms for name, size, ms in figures if name.split("/")[0] == "memcpy"}
    if not memcpy:
        print("no memcpy/<W>x<H> figure in this run: ratios cannot be given", file=sys.stderr)
        return 1
    if not styles_only:
        print_all(figures, memcpy)
    print_styles(figures, memcpy)
    return 0


if __name__ == "__main__":
    sys.exit(main())
