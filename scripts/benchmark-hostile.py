#!/usr/bin/env python3
"""Time and peak memory of `storage-plan batch` on hostile workbooks and files.

Each input is small on disk and was built to cost much when read: a shared
string of 64 MiB used by 12 cells, a huge text cell, huge element names and
attributes, a row nested in a cell, a million rows with one cell at column
XFD (against the same at column F), a million merged ranges over 100,000
rows (all overlapping in the columns read, or all in columns not read) and
one range more than a sheet may have, a CSV whose site name is 8 MiB (of
ASCII, and of text that is not), given to --report. Each must be refused or
read within 2 s and 300 MiB.

Then the inflate budget: a valid sheet of about 125 MiB of XML, read twice
(its merged ranges first, as they follow its rows), just under the reader's
256 MiB budget, which sets the longest a workbook may take.

Last, workbook output: the peak memory of writing 10,000 and 1,000,000
camera groups to --output x.xlsx (the writer's temporary files beside the
target); the second should be within 1.5 times the first.

The second round: cell styles that share one number format code of 900 KB
(5,000 and 50,000 of them), more cell styles than Excel allows, 2,000 and
20,000 cells of a 900 KB date code, and text of 32,000 characters in 120
cells merged down 300 rows and down the whole sheet. Each is also written out
with --output, whose size is shown. With --planner, every workbook is
opened in the planner window as well (planner-probe open FILE), to the same
bounds.
--only TEXT runs only the inputs whose names hold it.

Usage: scripts/benchmark-hostile.py [--program PATH] [--planner PATH] [--skip-budget]
                                    [--only TEXT]
Build in Release first:
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
Needs GNU time (Debian package time) for the memory figures.
"""
import argparse
import os
import subprocess
import tempfile
import time
import zipfile

WORKBOOK = ('<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/>'
            '</sheets></workbook>')
RELATIONS = ('<Relationships><Relationship Id="rId1" Type="x/worksheet" '
             'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="x/sharedStrings" '
             'Target="sharedStrings.xml"/></Relationships>')
HEADER = ('<row r="1"><c r="A1" t="inlineStr"><is><t>site</t></is></c>'
          '<c r="B1" t="inlineStr"><is><t>rate</t></is></c>'
          '<c r="C1" t="inlineStr"><is><t>channels</t></is></c>'
          '<c r="D1" t="inlineStr"><is><t>days</t></is></c></row>')


def workbook(path, sheet_parts, shared="", after=(), styles=None):
    """A workbook whose sheet XML is the concatenation of sheet_parts (an
    iterable of strings, so that large sheets stream into the archive), and
    after its rows the parts after (merged ranges); styles, when given, the
    text of its styles part."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", RELATIONS)
        z.writestr("xl/sharedStrings.xml", "<sst>" + shared + "</sst>")
        if styles is not None:
            z.writestr("xl/styles.xml", styles)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(b"<worksheet><sheetData>")
            for part in sheet_parts:
                sheet.write(part.encode())
            sheet.write(b"</sheetData>")
            for part in after:
                sheet.write(part.encode())
            sheet.write(b"</worksheet>")


def group(row, extra=""):
    return (f'<row r="{row}"><c r="A{row}" t="inlineStr"><is><t>S</t></is></c>'
            f'<c r="B{row}" t="inlineStr"><is><t>4M</t></is></c><c r="C{row}"><v>36</v></c>'
            f'<c r="D{row}"><v>30</v></c>{extra}</row>')


def many_rows(rows, column):
    yield HEADER
    block = []
    for r in range(2, rows + 2):
        block.append(f'<row r="{r}"><c r="{column}{r}"><v>1</v></c></row>')
        if len(block) == 10000:
            yield "".join(block)
            block = []
    yield "".join(block)


def merges(count, ref):
    """A mergeCells element of count ranges, ref(i) each."""
    yield "<mergeCells>"
    for start in range(0, count, 10000):
        yield "".join(f'<mergeCell ref="{ref(i)}"/>' for i in range(start, min(count, start + 10000)))
    yield "</mergeCells>"


def groups(rows):
    yield HEADER
    for start in range(2, rows + 2, 10000):
        yield "".join(group(r) for r in range(start, min(rows + 2, start + 10000)))


def budget_rows(megabytes):
    yield HEADER.replace("</row>", '<c r="E1" t="inlineStr"><is><t>remark</t></is></c></row>')
    row, size, block = 2, 0, []
    remark = "备注" * 40
    while size < megabytes * 2**20:
        text = group(row, f'<c r="E{row}" t="inlineStr"><is><t>{remark}</t></is></c>')
        block.append(text)
        size += len(text.encode())
        row += 1
        if len(block) == 10000:
            yield "".join(block)
            block = []
    yield "".join(block)


def styles(count, code):
    """A styles part of count cell styles, all of number format 164, whose
    code is the one given."""
    code = code.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
    return (f'<styleSheet><numFmts count="1"><numFmt numFmtId="164" formatCode="{code}"/>'
            f'</numFmts><cellXfs count="{count}">' + '<xf numFmtId="164"/>' * count
            + "</cellXfs></styleSheet>")


def styled_cells(rows, style):
    """Groups with a carried number in column E of the given style."""
    yield HEADER.replace("</row>", '<c r="E1" t="inlineStr"><is><t>remark</t></is></c></row>')
    for start in range(2, rows + 2, 10000):
        yield "".join(group(r, f'<c r="E{r}" s="{style}"><v>{45000 + r}</v></c>')
                      for r in range(start, min(rows + 2, start + 10000)))


def column(n):
    name = ""
    while n >= 0:
        name = chr(65 + n % 26) + name
        n = n // 26 - 1
    return name


def merged_text(cells, rows, down=None):
    """A header with cells carried columns after D, each a text of 32,000
    characters in row 2, merged down the given rows (or down to row down)."""
    names = [column(4 + i) for i in range(cells)]
    head = HEADER.replace("</row>", "".join(
        f'<c r="{c}1" t="inlineStr"><is><t>note{i}</t></is></c>' for i, c in enumerate(names))
        + "</row>")
    text = "a" * 32000
    first = group(2, "".join(f'<c r="{c}2" t="inlineStr"><is><t>{text}</t></is></c>'
                             for c in names))
    rest = ("".join(group(r) for r in range(start, min(rows + 2, start + 10000)))
            for start in range(3, rows + 2, 10000))
    last = down or rows + 1
    return [head, first, *rest], merges(cells, lambda i: f"{names[i]}2:{names[i]}{last}")


def merged_workbook(path, cells, rows, down=None):
    parts, ranges = merged_text(cells, rows, down)
    workbook(path, parts, after=ranges)


SECOND_ROUND = {"5,000 styles, one 900 KB code", "50,000 styles, one 900 KB code",
                "64,001 cell styles", "2,000 cells, a 900 KB date code",
                "20,000 cells, a 900 KB date code", "120 cells of 32,000 merged 300 rows",
                "the same merged down the sheet"}


def measure(command):
    """Wall time, peak resident memory (MiB) and exit status of one run."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name, *command],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        peak = int(report.read().split()[-1]) / 1024
    message = [line for line in done.stderr.decode(errors="replace").strip().splitlines()
               if line.startswith("storage-plan:")]
    return elapsed, peak, done.returncode, message[0] if message else ""


def measure_planner(probe, path):
    """Wall time (to the window showing the file, or refusing it), peak
    memory (MiB) and exit status of the planner window opening a file."""
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name,
                               probe, "open", path], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        peak = int(report.read().split()[-1]) / 1024
    return elapsed, peak, done.returncode


def groups_csv(path, rows):
    with open(path, "w", encoding="utf-8") as out:
        out.write("site,group,rate,channels,days,disk,bays,raid\n")
        for i in range(rows):
            out.write(f"站点{i % 1000:04d},group {i},4M,36,30,2T,16,raid6\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build-release/storage-plan")
    parser.add_argument("--skip-budget", action="store_true")
    parser.add_argument("--planner", help="planner-probe, to open each workbook in the window "
                        "too")
    parser.add_argument("--only", help="only the inputs whose names hold this text")
    args = parser.parse_args()
    plan = [args.program, "batch"]
    with tempfile.TemporaryDirectory(dir=".") as work:
        def at(name):
            return os.path.join(work, name)

        big = "a" * (64 << 20)
        cases = [
            ("64 MiB shared string, 12 uses", lambda p: workbook(
                p, [HEADER, group(2, "".join(f'<c r="{c}2" t="s"><v>0</v></c>' for c in "EFGHIJKLMNOP"))],
                f"<si><t>{big}</t></si>")),
            ("one huge text cell", lambda p: workbook(
                p, [HEADER, group(2, f'<c r="E2" t="inlineStr"><is><t>{"a" * (200 << 20)}</t></is></c>')])),
            ("huge element name", lambda p: workbook(p, [HEADER, "<" + "x" * (200 << 20) + "/>"])),
            ("huge attribute", lambda p: workbook(
                p, [HEADER, '<row r="2" x="' + "x" * (200 << 20) + '"/>'])),
            ("row nested in a cell", lambda p: workbook(
                p, [HEADER, '<row r="2"><c r="A2"><row r="3"/></c></row>'])),
            ("1M rows, a cell at XFD", lambda p: workbook(p, many_rows(1_000_000, "XFD"))),
            ("1M rows, a cell at F", lambda p: workbook(p, many_rows(1_000_000, "F"))),
            ("1M merged ranges, overlapping", lambda p: workbook(
                p, groups(100_000), after=merges(1 << 20, lambda i: f"A{2 + i % 100_000}:B1048576"))),
            ("1M merged ranges, none read", lambda p: workbook(
                p, groups(100_000), after=merges(1 << 20, lambda i: f"Y{2 + i % 100_000}:Z{3 + i % 100_000}"))),
            ("one merged range too many", lambda p: workbook(
                p, groups(10), after=merges((1 << 20) + 1, lambda i: "A2:A3"))),
            # Number formats and cell styles.
            ("5,000 styles, one 900 KB code", lambda p: workbook(
                p, styled_cells(10, 4999), styles=styles(5000, '0"' + "年" * 300000 + '"'))),
            ("50,000 styles, one 900 KB code", lambda p: workbook(
                p, styled_cells(10, 49999), styles=styles(50000, '0"' + "年" * 300000 + '"'))),
            ("64,001 cell styles", lambda p: workbook(
                p, styled_cells(10, 0), styles=styles(64001, "0"))),
            ("2,000 cells, a 900 KB date code", lambda p: workbook(
                p, styled_cells(2000, 0), styles=styles(1, 'yyyy-mm-dd"' + "年" * 300000 + '"'))),
            ("20,000 cells, a 900 KB date code", lambda p: workbook(
                p, styled_cells(20000, 0), styles=styles(1, 'yyyy-mm-dd"' + "年" * 300000 + '"'))),
            # Text merged down: every cell of a range reads its first one's.
            ("120 cells of 32,000 merged 300 rows", lambda p: merged_workbook(p, 120, 300)),
            ("the same merged down the sheet", lambda p: merged_workbook(p, 120, 300, 1048576)),
        ]
        print(f"{'input':<34}{'file (KiB)':>11}{'time (s)':>10}{'peak (MiB)':>12}{'status':>8}"
              f"{'out (MiB)':>10}  message")
        failed = False
        for name, make in cases:
            if args.only and args.only not in name:
                continue
            path = at("hostile.xlsx")
            make(path)
            size = os.path.getsize(path) / 1024
            # The second round's are written out, so that what a file makes
            # others read counts too.
            second = name in SECOND_ROUND
            output = at("out.csv")
            seconds, peak, status, message = measure(
                plan + [path] + (["--output", output] if second else []))
            written = os.path.getsize(output) / 2**20 if os.path.exists(output) else 0
            if os.path.exists(output):
                os.remove(output)
            ok = seconds <= 2 and peak <= 300
            failed |= not ok
            print(f"{name:<34}{size:>11.0f}{seconds:>10.2f}{peak:>12.1f}{status:>8}{written:>10.1f}  "
                  f"{message[:70]}{'' if ok else '   <-- over 2 s or 300 MiB'}")
            if args.planner:
                seconds, peak, status = measure_planner(args.planner, path)
                ok = seconds <= 2 and peak <= 300
                failed |= not ok
                print(f"{'  in the planner':<34}{'':>11}{seconds:>10.2f}{peak:>12.1f}{status:>8}"
                      f"{'':>10}  {'' if ok else '   <-- over 2 s or 300 MiB'}")
        # ASCII, and text that utf8proc would have to normalize to tell the
        # site by its name.
        for title, piece in (("", "s"), (", 号é", "号é")) if not args.only else ():
            site = at("long-site.csv")
            with open(site, "w", encoding="utf-8") as out:
                out.write("site,rate,channels,days\n" + piece * ((8 << 20) // len(piece.encode()))
                          + ",4M,36,30\n")
            seconds, peak, status, message = measure(plan + [site, "--report", at("r.pdf")])
            ok = seconds <= 2 and peak <= 300
            failed |= not ok
            print(f"{'--report, 8 MiB site name' + title:<34}{os.path.getsize(site) / 1024:>11.0f}"
                  f"{seconds:>10.2f}{peak:>12.1f}{status:>8}{'':>10}  {message[:70]}")

        if not args.skip_budget and not args.only:
            path = at("budget.xlsx")
            workbook(path, budget_rows(125))
            seconds, peak, status, message = measure(plan + [path])
            print(f"\ninflate budget: a valid sheet of 125 MiB XML read in {seconds:.2f} s, "
                  f"{peak:.1f} MiB, status {status} {message[:60]}")

        if args.only:
            raise SystemExit(1 if failed else 0)
        print()
        peaks = {}
        for rows in (10_000, 1_000_000):
            source = at(f"groups-{rows}.csv")
            groups_csv(source, rows)
            seconds, peak, status, message = measure(plan + [source, "--output", at("out.xlsx")])
            peaks[rows] = peak
            print(f"workbook output, {rows:>9} groups: {seconds:7.2f} s, {peak:7.1f} MiB, "
                  f"status {status} {message[:60]}")
        print(f"memory: 1M groups / 10k groups = {peaks[1_000_000] / peaks[10_000]:.2f} "
              "(target <= 1.50)")
        raise SystemExit(1 if failed else 0)


if __name__ == "__main__":
    main()
