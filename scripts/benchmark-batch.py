#!/usr/bin/env python3
"""Speed and memory of `storage-plan batch` on a large spreadsheet export.

Writes two CSVs of camera groups (by default 1,000,000 rows over 1,000 sites:
a mix of stream rates, redundancy, disk sizes, RAID levels and head kinds,
with each site's groups spread over the whole file): one with each site's
hardware on its first row only, one with it on every row, as many exports
write it. For each it times, side by side and best of --runs:

  wc -l         reading the file and nothing else (the floor);
  awk -F,       a one-liner that computes only each row's capacity, as a
                user would write instead: with printf "%.4f" on the first
                file, with a plain print (Debian's default awk, mawk) on the
                second;
  storage-plan  the whole job: every group, every site total and its hardware.

It also runs storage-plan on the first 10,000 rows and compares the peak
resident memory of the two runs: memory should grow with the sites, not the
rows.

Then files whose size is in one place, which must take time in proportion
to their size: one line of --line-mb MB (a site's name, read whole and then
refused, as no spreadsheet cell holds such a name), read as UTF-8 and as
GB18030; a header of --columns columns, within the 16,384 a sheet has; and
one of 200,000 columns, refused as no sheet holds it.

Usage: scripts/benchmark-batch.py [--rows N] [--sites N] [--runs N] [--program PATH]
                                  [--line-mb N] [--columns N]
Needs GNU time (Debian package time) for the memory figures.
"""
import argparse
import os
import random
import subprocess
import tempfile
import time

AWK_PRINTF = (
    'NR > 1 { r = $3; u = tolower(substr(r, length(r))); v = r + 0; '
    'if (u == "k") v = v / 1024; c = ($6 == "") ? 100 : $6; '
    'printf "%.4f\\n", v * $4 * $5 * c * 864 / 8388608 }'
)
AWK_PRINT = (
    'NR>1{m = ($6 == "") ? 100 : $6; if ($3 ~ /[kK]$/) m /= 1024; '
    'print $3*$4*$5*m*864/8388608}'
)


def write_rows(path, rows, sites, every_row=False, seed=2026):
    rng = random.Random(seed)
    rates = ["512K", "1M", "1.5M", "2M", "3M", "4M", "4M", "4M", "5M", "6M", "8M", "300K", "768K"]
    disks = ["2T", "1T", "4000G", "6000G", "8000G"]
    raids = ["raid0", "raid10", "raid5", "raid6", "raid6", "raid6+1"]
    hardware_of = {}
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\r\n")
        for i in range(rows):
            s = rng.randrange(sites)
            hardware = ",,,,"
            if s not in hardware_of:
                head = rng.choice(["server", "ipsan"])
                shelves = str(rng.randint(1, 4)) if head == "ipsan" else ""
                hardware = f"{rng.choice(disks)},{rng.choice([12, 16, 24, 36])},{rng.choice(raids)},{head},{shelves}"
                hardware_of[s] = hardware
            elif every_row:
                hardware = hardware_of[s]
            cbr = rng.choice(["", "", "110", "120"])
            out.write(f"站点{s:04d},group {i},{rng.choice(rates)},{rng.randint(1, 64)},"
                      f"{rng.choice([7, 15, 30, 60, 90])},{cbr},{hardware}\r\n")


def measure(command, stdin_path, runs, statuses=(0, 1)):
    """Best wall time and peak resident memory (MiB) over the runs. GNU time
    reports the memory: a child of this script would count the script's own
    memory, which Linux carries over into the child's peak at exec."""
    best_time, peak = None, 0
    for _ in range(runs):
        with open(stdin_path, "rb") as stdin, tempfile.NamedTemporaryFile("r") as report:
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name, *command],
                                  stdin=stdin, stdout=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            if done.returncode not in statuses:
                raise SystemExit(f"{command[0]} failed with status {done.returncode}")
            peak = max(peak, int(report.read().split()[-1]))
        best_time = elapsed if best_time is None else min(best_time, elapsed)
    return best_time, peak / 1024


def write_long_line(path, megabytes):
    with open(path, "w", encoding="utf-8") as out:
        out.write("site,rate,channels,days\n" + "x" * (megabytes * 1_000_000) + ",4M,1,1\n")


def write_wide_header(path, columns):
    with open(path, "w", encoding="utf-8") as out:
        out.write("site,rate,channels,days," + ",".join(f"c{i}" for i in range(columns)) + "\n")
        out.write("A,4M,1,1\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--sites", type=int, default=1_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--program", default="build/storage-plan")
    parser.add_argument("--line-mb", type=int, default=100)
    parser.add_argument("--columns", type=int, default=16_000)
    args = parser.parse_args()

    plan = [args.program, "batch"]
    with tempfile.TemporaryDirectory() as work:
        small = os.path.join(work, "small.csv")
        for title, every_row, awk in (("hardware on each site's first row", False, AWK_PRINTF),
                                      ("hardware on every row", True, AWK_PRINT)):
            big = os.path.join(work, "sites.csv")
            write_rows(big, args.rows, args.sites, every_row)
            size = os.path.getsize(big) / 2**20
            results = [
                ("wc -l", measure(["wc", "-l"], big, args.runs)),
                ("awk -F,", measure(["awk", "-F,", awk], big, args.runs)),
                ("storage-plan batch", measure(plan, big, args.runs)),
            ]
            print(f"{args.rows} rows, {args.sites} sites, {title}, {size:.1f} MiB; "
                  f"best of {args.runs}; {os.cpu_count()} cores")
            print(f"{'command':<20}{'time (s)':>10}{'peak memory (MiB)':>20}")
            for name, (seconds, peak) in results:
                print(f"{name:<20}{seconds:>10.3f}{peak:>20.1f}")
            plan_time, plan_peak = results[2][1]
            print(f"speed: storage-plan / awk = {plan_time / results[1][1][0]:.2f} "
                  "(target <= 1.00)\n")
            if not every_row:
                with open(big, encoding="utf-8") as src, open(small, "w", encoding="utf-8") as dst:
                    for n, line in enumerate(src):
                        if n > 10_000:
                            break
                        dst.write(line)
                small_time, small_peak = measure(plan, small, args.runs)
                print(f"{'storage-plan, 10k':<20}{small_time:>10.3f}{small_peak:>20.1f}")
                print(f"memory: 1M rows / 10k rows = {plan_peak / small_peak:.2f} "
                      "(target <= 1.20)\n")

        long_line = os.path.join(work, "long-line.csv")
        wide = os.path.join(work, "wide.csv")
        write_long_line(long_line, args.line_mb)
        write_wide_header(wide, args.columns)
        too_wide = os.path.join(work, "too-wide.csv")
        write_wide_header(too_wide, 200_000)
        print(f"{'one long line, wide header':<36}{'time (s)':>10}{'peak memory (MiB)':>20}")
        for name, command, path in (
                (f"{args.line_mb} MB line, UTF-8", plan, long_line),
                (f"{args.line_mb} MB line, GB18030", plan + ["--encoding", "gb18030"], long_line),
                (f"header of {args.columns} columns", plan, wide),
                ("header of 200000 columns, refused", plan, too_wide)):
            seconds, peak = measure(command, path, args.runs, (0, 1, 2))
            print(f"{name:<36}{seconds:>10.3f}{peak:>20.1f}")

if __name__ == "__main__":
    main()
