#!/usr/bin/env python3
"""Report benchmark: the time, pages, file size and peak resident memory of
writing PDF reports.

1. A planning file of --sites sites and --groups camera groups (by default
   1,000 and 200,000: rates, hours, redundancy, disk sizes, RAID levels and
   head kinds mixed, an address and a remarks column carried), planned by
   `storage-plan batch FILE --report out.pdf` as a user runs it. The targets
   are at most 10 s and 50 MiB; the script exits with status 1 when the best
   run misses either.
2. The sample project of tests/reportsample.h at --samples sites (by default
   100 and 1,000), through the report-probe program: a peak memory that does
   not grow with the pages.

Usage: scripts/benchmark-report.py [--build DIR] [--runs N] [--sites N] [--groups N]
                                   [--samples N ...]
Needs GNU time (Debian package time) and pdfinfo (poppler-utils); the probe
is built with: cmake --build DIR --target report-probe. Prints the best of
the runs: on a shared machine single runs vary by a third.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

TARGET_SECONDS, TARGET_MIB = 10.0, 50.0


def write_plan(path, sites, groups, seed=2026):
    rng = random.Random(seed)
    rates = ["1M", "2M", "4M", "4M", "6M", "8M", "2.5M", "512K"]
    disks = ["4T", "6T", "8T", "4000G"]
    raids = ["raid5", "raid6", "raid6", "raid10", "raid6+1"]
    remarks = ["", "", "夜间不录像", "周界含热成像", "高密度货架区"]
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("站点,分组,码流,路数,天数,小时,冗余,硬盘,盘位,RAID级别,机头,扩展柜,地址,备注\n")
        for s in range(sites):
            head = rng.choice(["server", "ipsan"])
            shelves = rng.randint(1, 4) if head == "ipsan" else ""
            hardware = f"{rng.choice(disks)},{rng.choice([16, 24, 36])},{rng.choice(raids)},{head},{shelves}"
            count = groups // sites + (1 if s < groups % sites else 0)
            for g in range(count):
                out.write(f"站点{s:04d},摄像机组 {g + 1},{rng.choice(rates)},{rng.randint(1, 8)},"
                          f"{rng.choice([7, 15, 30, 30, 60])},{rng.choice(['', '', '12', '24'])},"
                          f"{rng.choice(['', '', '110', '120'])},"
                          f"{hardware if g == 0 else ',,,,'},{s}号路 {g}号,{rng.choice(remarks)}\n")


def measure(command, runs, env):
    """Best wall time and peak resident memory (MiB) over the runs, the
    memory from GNU time: a child of this script would count the script's
    own memory, which Linux carries over into the child's peak at exec."""
    best_time, best_peak = None, None
    for _ in range(runs):
        with tempfile.NamedTemporaryFile("r") as report:
            start = time.perf_counter()
            subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name, *command],
                           check=True, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            peak = int(report.read().split()[-1]) / 1024.0
        best_time = elapsed if best_time is None else min(best_time, elapsed)
        best_peak = peak if best_peak is None else min(best_peak, peak)
    return best_time, best_peak


def pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sites", type=int, default=1000)
    parser.add_argument("--groups", type=int, default=200000)
    parser.add_argument("--samples", type=int, nargs="*", default=[100, 1000])
    args = parser.parse_args()

    program = os.path.join(args.build, "storage-plan")
    probe = os.path.join(args.build, "tests", "report-probe")
    for path in [program] + ([probe] if args.samples else []):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} not found: cmake --build {args.build} --target "
                     f"{os.path.basename(path)}")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    failed = False
    print(f"{'input':<34} {'pages':>6} {'seconds':>8} {'MiB file':>9} {'MiB peak':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        plan, pdf = os.path.join(tmp, "plan.csv"), os.path.join(tmp, "plan.pdf")
        write_plan(plan, args.sites, args.groups)
        seconds, peak = measure([program, "batch", plan, "--report", pdf], args.runs, env)
        name = f"plan, {args.sites} sites, {args.groups} groups"
        print(f"{name:<34} {pages(pdf):>6} {seconds:>8.2f} "
              f"{os.path.getsize(pdf) / 1048576.0:>9.2f} {peak:>9.1f}")
        for what, value, target, unit in (("time", seconds, TARGET_SECONDS, "s"),
                                          ("peak memory", peak, TARGET_MIB, "MiB")):
            verdict = "ok" if value <= target else "MISSED"
            failed |= value > target
            print(f"  {what}: {value:.2f} {unit} (target <= {target:g} {unit}): {verdict}")

        for sites in args.samples:
            path = os.path.join(tmp, f"sample-{sites}.pdf")
            seconds, peak = measure([probe, str(sites), path], args.runs, env)
            name = f"sample project, {sites} sites"
            print(f"{name:<34} {pages(path):>6} {seconds:>8.2f} "
                  f"{os.path.getsize(path) / 1048576.0:>9.2f} {peak:>9.1f}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
