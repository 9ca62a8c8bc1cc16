#!/usr/bin/env python3
"""Counts the instructions of xbench's search scene under callgrind: a figure that a busy machine leaves alone.

    bench/xinstructions.py [-r RUNS] [-b OTHER_DIST] [-w WORK] BUILD_DIR

The scene is xbench.py's (word in the 45th of 60 categories, F3, the word, Return), played on a private Xvfb on a
fresh copy of each program folder, with the program run by valgrind's callgrind. Counted: the main thread from the
Return key to the end of the search, apart from its paints, and the scans of the other categories on their
worker threads. The paints are counted apart: the search paints at most once a frame, so how many paints fall into
it depends on the machine's speed and load, which callgrind slows down too (and some work outside the paints
follows their number: the main thread's figure moved by up to 5%). Wall-clock ratios of the search (xbench.py)
are only as good as the machine is quiet: on a shared 8-core machine at a load of 30 to 50, two program folders
of one build came out up to 9% apart in the median of 20 rounds; the sum of these counts, by under 0.6%.

Reported per program folder: the median (min-max) of the runs (RUNS, default 1; each takes minutes), and with
OTHER_DIST the new/old ratios. Needs what xbench.py needs, and valgrind.
"""
import os
import re
import shutil
import subprocess

import xbench

SEARCH = "TSearch::StartSearchClick()"
SCAN = "TSearchPrescan::scan*"
PAINT = "QWidgetRepaintManager::paintAndFlush()"
FOUND = "TSearch::loadActualCategoryAt(int)"


def collected(path):
    """The instructions a callgrind file holds."""
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    return 0


def calls_and_inclusive(path, name):
    """How often name was called in a callgrind file and the instructions spent inside it, callees included."""
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    inclusive = 0
    for line in out.splitlines():
        m = re.match(r"^\s*([\d,]+) \(\s*[\d.]+%\)\s+(?:\?\?\?:)?(.*?)(?: \[[^\]]*\])?$", line)
        if m and m.group(2) == name:
            inclusive = int(m.group(1).replace(",", ""))
    calls, ids, target = 0, {}, None
    with open(path, errors="replace") as f:
        for line in f:
            # Names are given once, at their first "fn=" or "cfn=" line; later lines give only the number.
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                if m.group(3):
                    ids[m.group(2)] = m.group(3)
                target = ids.get(m.group(2)) if m.group(1) == "cfn" else None
            elif line.startswith("calls="):
                if target == name:
                    calls += int(line.split()[0][len("calls="):])
                target = None
    return calls, inclusive


class InstructionBench(xbench.Bench):
    def v_search_instructions(self, t, key):
        run, prog = self.copy_program(t["search"], f"{key}-callgrind")
        out = f"{run}/callgrind"
        os.makedirs(out)
        env = self.env(run)
        # The search step ends on a minute without a paint: valgrind runs one thread at a time, and the search
        # waits for the scans of 44 categories before it shows the 45th.
        script = (f"mark; settle; key F3 box; type {xbench.WORD}; quiet 60000; key Return search; quiet 3000; "
                  "close leave")
        argv = [f"{self.tools}/xscene", "-m", env["CV_STARTED_FILE"], "-q", "3000", "-T", "1800000",
                "-W", "1800000", "-S", script, "--", "valgrind", "--tool=callgrind", "--separate-threads=yes",
                f"--callgrind-out-file={out}/cg.%p", f"--toggle-collect={SEARCH}", f"--toggle-collect={SCAN}",
                f"{prog}/cv"]
        steps = {}
        for line in self.tool(argv, env, timeout=3600).splitlines():
            label, _, rest = line.partition(" ")
            steps[label] = xbench.parse_pairs(rest)
        if steps.get("leave", {}).get("status") != "0":
            raise RuntimeError(f"the program did not end normally: {steps}")
        # The program's own process wrote the main thread's file (-01) with the search in it; forked helpers
        # wrote empty ones.
        mains = [f for f in os.listdir(out) if f.endswith("-01") and collected(f"{out}/{f}") > 0]
        if len(mains) != 1:
            raise RuntimeError(f"no single main thread with a search in {out}: {os.listdir(out)}")
        pid = mains[0][:-len("-01")]
        main = f"{out}/{mains[0]}"
        found, _ = calls_and_inclusive(main, FOUND)
        if found < 1:
            raise RuntimeError("the search did not reach the word")
        paints, painted = calls_and_inclusive(main, PAINT)
        scans = sum(collected(f"{out}/{f}") for f in os.listdir(out) if f.startswith(pid + "-") and f != mains[0])
        steps_main = collected(main) - painted
        if not self.args.keep:
            shutil.rmtree(out, ignore_errors=True)
        return {"work": (steps_main + scans) / 1e6, "main": steps_main / 1e6, "scans": scans / 1e6,
                "paints": paints, "per_paint": painted / paints / 1e6 if paints else None}

    def variants(self, builds):
        templates = {k: self.make_templates(d, k, ("search",)) for k, d in builds.items()}
        return [(k, lambda t=t, k=k: self.v_search_instructions(t, k)) for k, t in templates.items()]

    def report(self, rounds, keys):
        def row(label, values):
            xbench.print_row(label, values, width=60, digits=3)

        def get(fig, key, field):
            return fig.get(key, {}).get(field)

        load = os.getloadavg()
        print(f"load: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; runs: {len(rounds)}; median (min-max) of the runs")
        for k in keys:
            print(f"-- {k} ({self.args.build if k == 'new' else self.args.other})")
            row("search outside paints, M instructions (main + scans)", [get(f, k, "work") for f in rounds])
            row("   main thread outside paints, M", [get(f, k, "main") for f in rounds])
            row("   scans of the other categories (worker threads), M", [get(f, k, "scans") for f in rounds])
            row("paints during the search (paced: depends on speed)", [get(f, k, "paints") for f in rounds])
            row("   M instructions a paint", [get(f, k, "per_paint") for f in rounds])
        if "old" in keys:
            def ratio(field):
                return [get(f, "new", field) / get(f, "old", field)
                        if get(f, "new", field) and get(f, "old", field) else None for f in rounds]
            print("-- new / old")
            row("search outside paints", ratio("work"))
            row("   main thread outside paints", ratio("main"))
            row("   scans", ratio("scans"))
            row("   instructions a paint", ratio("per_paint"))


def main():
    p = xbench.arguments(__doc__, "the Release build folder (with dist/ and bench/cv_bench_data)")
    p.set_defaults(rounds=1)
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    InstructionBench(args).run()


if __name__ == "__main__":
    main()
