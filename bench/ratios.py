#!/usr/bin/env python3
"""Runs a Google Benchmark program and prints ratios between benchmarks of the same run.

usage: bench/ratios.py [--cpu-time] BINARY MEASURED:BASELINE [MEASURED:BASELINE ...]
                      [-- benchmark args]

Each pair prints "MEASURED / BASELINE = R x" using real time per iteration (with --cpu-time,
the process's CPU time, which leaves out the time other programs held the core), so a figure
is always relative to a baseline measured on the same machine, in the same run. Benchmark names
may themselves hold colons (named arguments, "BM_CityCars/cars:10/walker:0"): a pair is split
at the colon where both halves name benchmarks of the run. With --benchmark_repetitions the
medians are compared (steadier on a busy machine).
"""
import json
import subprocess
import sys


def main(argv):
    clock = "real_time"
    if len(argv) > 1 and argv[1] == "--cpu-time":
        clock = "cpu_time"
        argv = argv[:1] + argv[2:]
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary = argv[1]
    rest = argv[2:]
    extra = []
    if "--" in rest:
        i = rest.index("--")
        rest, extra = rest[:i], rest[i + 1:]
    out = subprocess.run([binary, "--benchmark_format=json", *extra], check=True,
                         capture_output=True, text=True).stdout
    benchmarks = json.loads(out)["benchmarks"]
    results = {b["name"]: b for b in benchmarks if b.get("run_type") != "aggregate"}
    # Repeated runs: their medians stand for them.
    results.update({b["run_name"]: b for b in benchmarks
                    if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"})
    status = 0
    for pair in rest:
        measured, baseline = split_pair(pair, results)
        if measured not in results or baseline not in results:
            print(f"missing benchmark: {measured if measured not in results else baseline}",
                  file=sys.stderr)
            status = 1
            continue
        m, b = results[measured], results[baseline]
        ratio = m[clock] / b[clock] if b[clock] else float("inf")
        print(f"{measured} / {baseline} = {ratio:.2f}x "
              f"({m[clock]:.1f} vs {b[clock]:.1f} {m['time_unit']})")
    return status


def split_pair(pair, names):
    """MEASURED:BASELINE, split at the colon that leaves two known names (else the first)."""
    cuts = [i for i, ch in enumerate(pair) if ch == ":"]
    for i in cuts:
        if pair[:i] in names and pair[i + 1:] in names:
            return pair[:i], pair[i + 1:]
    if not cuts:
        return pair, ""
    return pair[:cuts[0]], pair[cuts[0] + 1:]


if __name__ == "__main__":
    sys.exit(main(sys.argv))
