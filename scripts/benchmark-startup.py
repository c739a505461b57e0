#!/usr/bin/env python3
"""Start-up benchmark: time from process start to the first painted frame,
and the peak resident memory at that moment, of the calculator window
against an empty main window of the same size, both from the same build.
A third window, the empty one with a single line of Chinese text, shows the
least that any window with Chinese text costs.

Usage: scripts/benchmark-startup.py [--runs N] [--platform offscreen|xcb] [--build DIR]
Runs the two alternately and prints each figure's median and the ratio
calculator / empty. Under xcb it needs a display (for example xvfb-run -a).
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(probe, kind, env):
    start = time.perf_counter()
    proc = subprocess.Popen([probe, kind], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=env, text=True)
    line = proc.stdout.readline()
    elapsed = time.perf_counter() - start
    proc.wait()
    if proc.returncode != 0 or not line.startswith("painted "):
        sys.exit(f"{kind}: probe failed (status {proc.returncode}, output {line!r})")
    return elapsed * 1000.0, int(line.split()[1]) / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--platform", default="offscreen")
    parser.add_argument("--build", default="build")
    args = parser.parse_args()

    probe = os.path.join(args.build, "tests", "startup-probe")
    if not os.access(probe, os.X_OK):
        sys.exit(f"{probe} not found; build the project first (./test.sh)")
    env = dict(os.environ, QT_QPA_PLATFORM=args.platform)

    kinds = ("calculator", "empty", "label")
    results = {kind: ([], []) for kind in kinds}
    for kind in kinds:
        run_once(probe, kind, env)  # warm the page cache once
    for i in range(args.runs):
        order = kinds if i % 2 == 0 else kinds[::-1]
        for kind in order:
            ms, mib = run_once(probe, kind, env)
            results[kind][0].append(ms)
            results[kind][1].append(mib)

    med = {k: (statistics.median(t), statistics.median(m)) for k, (t, m) in results.items()}
    print(f"{args.runs} runs each, platform {args.platform}, {os.cpu_count()} cores")
    print(f"{'window':<12}{'first paint (ms)':>18}{'peak memory (MiB)':>20}")
    for kind in kinds:
        print(f"{kind:<12}{med[kind][0]:>18.1f}{med[kind][1]:>20.1f}")
    time_ratio = med["calculator"][0] / med["empty"][0]
    mem_ratio = med["calculator"][1] / med["empty"][1]
    print(f"{'ratio':<12}{time_ratio:>18.3f}{mem_ratio:>20.3f}   (calculator / empty)")
    print(f"{'label ratio':<12}{med['label'][0] / med['empty'][0]:>18.3f}"
          f"{med['label'][1] / med['empty'][1]:>20.3f}   (label / empty)")
    print(f"target: start-up <= 1.15x, memory <= 1.10x: "
          f"{'met' if time_ratio <= 1.15 and mem_ratio <= 1.10 else 'missed'}")


if __name__ == "__main__":
    main()
