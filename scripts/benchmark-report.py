#!/usr/bin/env python3
"""Report benchmark: the time, file size and peak resident memory of writing
the PDF report of a sample project of 100 and of 1,000 sites (every RAID
level, storage servers and IP SAN heads with shelves, one refused site in
five, one site in five of 40 storage servers).

Usage: scripts/benchmark-report.py [--build DIR] [--runs N] [--sites N ...]
Needs the probe built: cmake --build DIR --target report-probe. Prints the
median of the runs; the targets are 3 s and 3 MiB at 100 sites, 30 s at
1,000 sites, and a peak memory that does not grow with the pages.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sites", type=int, nargs="*", default=[100, 1000])
    args = parser.parse_args()

    probe = os.path.join(args.build, "tests", "report-probe")
    if not os.access(probe, os.X_OK):
        sys.exit(f"{probe} not found: cmake --build {args.build} --target report-probe")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    print(f"{'sites':>6} {'pages':>6} {'seconds':>8} {'MiB file':>9} {'MiB peak':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for sites in args.sites:
            path = os.path.join(tmp, f"report-{sites}.pdf")
            times, peaks = [], []
            for _ in range(args.runs):
                # A fresh process per size: the peak of getrusage only grows.
                out = subprocess.run(
                    [sys.executable, "-c",
                     "import resource,subprocess,sys,time;"
                     "s=time.perf_counter();subprocess.run(sys.argv[1:],check=True,"
                     "stderr=subprocess.DEVNULL);"
                     "print(time.perf_counter()-s,"
                     "resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)",
                     probe, str(sites), path],
                    check=True, env=env, capture_output=True, text=True).stdout.split()
                times.append(float(out[0]))
                peaks.append(int(out[1]) / 1024.0)
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
            pages = re.search(r"Pages:\s+(\d+)", info).group(1)
            size = os.path.getsize(path) / 1048576.0
            print(f"{sites:>6} {pages:>6} {statistics.median(times):>8.2f} {size:>9.2f} "
                  f"{statistics.median(peaks):>9.1f}")


if __name__ == "__main__":
    main()
