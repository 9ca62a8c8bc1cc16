#!/usr/bin/env python3
"""Black-box timing of the program as a user sees it: X events to the pixels drawn (bench/xtools).

    bench/xbench.py [-r ROUNDS] [-b OTHER_DIST] [--peer] [-o MEASURES] [-w WORK] BUILD_DIR

BUILD_DIR is a Release build (CV_BUILD_DIR=build-rel CV_BUILD_TYPE=Release scripts/build.sh): its dist/
is the program folder and its bench/cv_bench_data makes the data. OTHER_DIST, when given, is another
program folder (for example the last round's build) measured in the same rounds. --peer installs the tree
peer (cherrytree, through apt-get) and times its node switch the same way as a category switch.

Every variant runs once a round in a rotated order, each on a fresh copy of its folder, on a private Xvfb
with no window manager; each ratio is taken inside one round and reported as the median (min-max) of the
rounds. Needs: Xvfb, gcc, cmake, ninja, libx11-dev, libxdamage-dev, libxtst-dev, Qt 6 (for the floor).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORD = "quokka"  # the search word: only in the 45th category
SETTLE_MS = 1500


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def parse_pairs(line):
    return {k: v.strip('"') for k, v in re.findall(r'(\w+)=("[^"]*"|\S+)', line)}


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="cv-xbench-"))
        os.makedirs(self.work, exist_ok=True)
        self.tools = os.path.join(self.work, "tools")
        self.runs = 0
        self.xvfb = None
        self.screen = "1600x1000"

    # ---- set-up

    def build_tools(self):
        os.makedirs(self.tools, exist_ok=True)
        src = os.path.join(HERE, "xtools")
        subprocess.run(["gcc", "-O2", "-o", f"{self.tools}/xstart", f"{src}/xstart.c", "-lX11", "-lXdamage"], check=True)
        subprocess.run(["gcc", "-O2", "-o", f"{self.tools}/xscene", f"{src}/xscene.c", "-lX11", "-lXdamage", "-lXtst"],
                       check=True)
        build = f"{self.tools}/minqt-build"
        subprocess.run(["cmake", "-S", f"{src}/minqt", "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build], check=True, stdout=subprocess.DEVNULL)
        self.minqt = f"{build}/minqt"

    def start_xvfb(self):
        for n in range(140, 240):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.display = f":{n}"
                break
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{self.screen}x24", "-nolisten", "tcp",
                                      "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
                return
            time.sleep(0.05)
        raise SystemExit("Xvfb did not start")

    def stop_xvfb(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    def fresh_dir(self, name):
        self.runs += 1
        path = os.path.join(self.work, "runs", f"{self.runs:04d}-{name}")
        os.makedirs(path)
        return path

    def env(self, run):
        home, rt = f"{run}/home", f"{run}/rt"
        os.makedirs(home, exist_ok=True)
        os.makedirs(rt, mode=0o700, exist_ok=True)
        env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER")}
        env.update(DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=rt, CV_STARTED_FILE=f"{rt}/started",
                   XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share")
        return env

    def tool(self, argv, env, timeout=180):
        out = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             timeout=timeout).stdout
        return out

    def scene(self, folder, script, env, program=None, quiet=400):
        argv = [f"{self.tools}/xscene", "-m", env["CV_STARTED_FILE"], "-q", str(quiet), "-S", script, "--",
                program or f"{folder}/cv"]
        steps = {}
        for line in self.tool(argv, env).splitlines():
            label, _, rest = line.partition(" ")
            steps[label] = parse_pairs(rest)
        return steps

    def copy_program(self, template, name):
        run = self.fresh_dir(name)
        shutil.copytree(template, f"{run}/prog", symlinks=True)
        return run, f"{run}/prog"

    # ---- templates: a program folder after its first start, and the scenes' data on copies of it

    def first_start(self, dist, name):
        """A first start on a fresh copy: the time to the welcome box; the copy, closed normally, is returned."""
        run, prog = self.copy_program(dist, name)
        env = self.env(run)
        # The main window maps first, the welcome box over it; Enter closes the box.
        steps = self.scene(prog, "window welcome; sleep 300; key Return closewelcome; mark; settle; close leave", env)
        ok = steps.get("leave", {}).get("status") == "0"
        return float(steps.get("welcome", {}).get("map", -1)), (prog if ok else None)

    def make_templates(self, dist, key, scenes=("leave-2mb", "leave-20mb", "switch", "search")):
        welcome, second = self.first_start(dist, f"{key}-template")
        if not second:
            raise SystemExit(f"the first start of {dist} did not end normally")
        data = f"{self.args.build}/bench/cv_bench_data"
        templates = {"second": f"{self.work}/templates/{key}-second"}
        shutil.copytree(second, templates["second"], symlinks=True)
        for scene in scenes:
            folder = f"{self.work}/templates/{key}-{scene}"
            shutil.copytree(second, folder, symlinks=True)
            subprocess.run([data, scene, folder, WORD], check=True, stdout=subprocess.DEVNULL,
                           env=self.env(self.fresh_dir("data")))
            templates[scene] = folder
        return templates

    # ---- the variants; each returns a dict of figures

    def v_floor(self):
        run = self.fresh_dir("floor")
        r = parse_pairs(self.tool([f"{self.tools}/xstart", "-s", str(SETTLE_MS), "--", self.minqt], self.env(run)))
        return {"paint": float(r["paint"]), "rss": int(r["rss"])}

    def v_first(self, dist, key):
        welcome, _ = self.first_start(dist, f"{key}-first")
        return {"welcome": welcome}

    def v_second(self, t, key):
        run, prog = self.copy_program(t["second"], f"{key}-second")
        env = self.env(run)
        r = parse_pairs(self.tool([f"{self.tools}/xstart", "-m", env["CV_STARTED_FILE"], "-s", str(SETTLE_MS), "--",
                                   f"{prog}/cv"], env))
        return {"paint": float(r["paint"]), "rss": int(r["rss"])}

    def v_leave(self, t, key, scene):
        # Leaving takes some 20 ms, as long as the machine's noise: the least of three starts counts.
        times = []
        for _ in range(3):
            run, prog = self.copy_program(t[scene], f"{key}-{scene}")
            steps = self.scene(prog, "mark; settle; close leave", self.env(run))
            times.append(float(steps["leave"]["exit_ms"]))
        return {"leave": min(times)}

    def v_switch(self, t, key):
        # The first switch builds the pages' controls; the later ones are what a user meets. The least of
        # three counts, as for the peer.
        run, prog = self.copy_program(t["switch"], f"{key}-switch")
        script = "mark; settle; key Alt_L+Down there; " + "; ".join(
            f"key Alt_L+Up back{n}; key Alt_L+Down again{n}" for n in range(3))
        steps = self.scene(prog, script, self.env(run))
        best = min(range(3), key=lambda n: float(steps[f"again{n}"]["last"]))
        return {"switch": float(steps[f"again{best}"]["last"]), "switch_cpu": float(steps[f"again{best}"]["cpu"])}

    def v_search(self, t, key):
        run, prog = self.copy_program(t["search"], f"{key}-search")
        # The scan of other categories draws nothing for a while: a long quiet ends the step.
        steps = self.scene(prog, f"mark; settle; mem before; key F3 box; type {WORD}; quiet 3000; "
                           "key Return search; mem after", self.env(run))
        return {"search": float(steps["search"]["last"]),
                "search_mem": (int(steps["after"]["rss"]) - int(steps["before"]["rss"])) / 1024.0}

    def v_grep(self, t):
        files = sorted(f"{t['search']}/{f}" for f in os.listdir(t["search"]) if f.endswith("-Category.cvw"))
        best = None
        for _ in range(5):
            t0 = time.perf_counter()
            out = subprocess.run(["grep", "-il", WORD] + files, stdout=subprocess.PIPE, text=True).stdout
            ms = (time.perf_counter() - t0) * 1000
            best = ms if best is None else min(best, ms)
        if len(out.split()) != 1:
            raise SystemExit(f"the word must be in exactly one category: {out}")
        return {"grep": best}

    # ---- the tree peer

    def peer_setup(self, t):
        if not shutil.which("cherrytree"):
            subprocess.run(["apt-get", "install", "-y", "cherrytree"], check=True, stdout=subprocess.DEVNULL)
        # Two nodes that each hold about what a shown page of the switch category holds: two fields of text.
        words = ("meeting Monday notes project call budget Järvi draft review plan idea list order invoice "
                 "garden travel ").split()
        text = " ".join(words[(i * 7) % len(words)] for i in range(700))
        nodes = "".join(
            f'<node name="Node {n}" unique_id="{n}" prog_lang="custom-colors" tags="" readonly="0" '
            f'custom_icon_id="0" is_bold="0" foreground="" ts_creation="0" ts_lastsave="0">'
            f'<rich_text>{text}</rich_text></node>' for n in (1, 2))
        self.peer_file = f"{self.work}/templates/peer.ctd"
        with open(self.peer_file, "w", encoding="utf-8") as f:
            f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<cherrytree>{nodes}</cherrytree>\n')

    def v_peer(self):
        run = self.fresh_dir("peer")
        shutil.copy(self.peer_file, f"{run}/peer.ctd")
        env = self.env(run)
        # The text has the focus at start, so the nodes are clicked in the tree: with no settings of its own
        # the window opens at the screen's corner with Node 1 and Node 2 as its first rows.
        script = "settle; click 70 100 there; " + "; ".join(
            f"click 70 77 back{n}; click 70 100 again{n}" for n in range(3))
        argv = [f"{self.tools}/xscene", "-q", "400", "-S", script, "--", "cherrytree", f"{run}/peer.ctd"]
        steps = {}
        for line in self.tool(argv, env).splitlines():
            label, _, rest = line.partition(" ")
            steps[label] = parse_pairs(rest)
        return {"peer_switch": min(float(steps[f"again{n}"]["last"]) for n in range(3))}

    # ---- rounds

    def program_folders(self):
        """The program folders measured: "new" (the build's), and "old" when another is given."""
        builds = {"new": os.path.join(self.args.build, "dist")}
        if self.args.other:
            builds["old"] = os.path.abspath(self.args.other)
        return builds

    def run(self):
        self.run_rounds(self.variants)

    def variants(self, builds):
        templates = {k: self.make_templates(d, k) for k, d in builds.items()}
        if self.args.peer:
            self.peer_setup(templates["new"])
        variants = [("floor", self.v_floor), ("grep", lambda: self.v_grep(templates["new"]))]
        if self.args.peer:
            variants.append(("peer", self.v_peer))
        for k, d in builds.items():
            t = templates[k]
            variants += [
                (f"{k}.first", lambda d=d, k=k: self.v_first(d, k)),
                (f"{k}.second", lambda t=t, k=k: self.v_second(t, k)),
                (f"{k}.leave-small", lambda t=t, k=k: self.v_leave(t, k, "second")),
                (f"{k}.leave-2mb", lambda t=t, k=k: self.v_leave(t, k, "leave-2mb")),
                (f"{k}.leave-20mb", lambda t=t, k=k: self.v_leave(t, k, "leave-20mb")),
                (f"{k}.switch", lambda t=t, k=k: self.v_switch(t, k)),
                (f"{k}.search", lambda t=t, k=k: self.v_search(t, k)),
            ]
        if self.args.only:
            wanted = set(self.args.only.split(","))
            # The floor, grep and the peer stay: the ratios are taken against them.
            variants = [(n, fn) for n, fn in variants if n.split(".")[-1] in wanted or "." not in n]
        return variants

    def run_rounds(self, variants_of):
        """On the private X server: the rounds of the variants that variants_of(program folders) makes, and
        their report; the run folders go at the end unless kept."""
        self.build_tools()
        self.start_xvfb()
        try:
            builds = self.program_folders()
            self.report(self.rounds(variants_of(builds)), list(builds))
        finally:
            self.stop_xvfb()
            if not self.args.keep:
                shutil.rmtree(f"{self.work}/runs", ignore_errors=True)

    def rounds(self, variants):
        """Runs every variant once a round, the order rotated each round; a dict of figures per round."""
        rounds = []
        for r in range(self.args.rounds):
            shift = r % len(variants)
            figures = {}
            for name, fn in variants[shift:] + variants[:shift]:
                try:
                    figures[name] = fn()
                except Exception as e:  # a failed run leaves its figures out of this round
                    log(f"round {r + 1}: {name} failed: {e}")
            rounds.append(figures)
            log(f"round {r + 1}/{self.args.rounds} done")
        return rounds

    def report(self, rounds, keys):
        def get(fig, name, field):
            return fig.get(name, {}).get(field)

        row = print_row

        print(f"load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}; "
              f"rounds: {len(rounds)}; median (min-max) of the per-round figures")
        for k in keys:
            print(f"-- {k} ({self.args.build if k == 'new' else self.args.other})")

            def ratio(num_name, num_field, den_name, den_field):
                out = []
                for fig in rounds:
                    a, b = get(fig, num_name, num_field), get(fig, den_name, den_field)
                    out.append(a / b if a is not None and b else None)
                return out

            def absolute(name, field):
                return [get(fig, name, field) for fig in rounds]

            row("second start to first paint / floor", ratio(f"{k}.second", "paint", "floor", "paint"), "goal <= 1.5")
            row("memory after start / floor", ratio(f"{k}.second", "rss", "floor", "rss"))
            row("memory after start, MB", [v / 1024 if v else None for v in absolute(f"{k}.second", "rss")],
                "goal <= 42")
            row("first start to the welcome box / goal 500 ms",
                [v / 500 if v and v > 0 else None for v in absolute(f"{k}.first", "welcome")], "goal < 1")
            row("leaving, 2.1 MB category / small category",
                ratio(f"{k}.leave-2mb", "leave", f"{k}.leave-small", "leave"), "goal <= 1.2")
            row("leaving, 20 MB category / goal 200 ms",
                [v / 200 if v else None for v in absolute(f"{k}.leave-20mb", "leave")], "goal <= 1")
            row("leaving, 20 MB category / small category",
                ratio(f"{k}.leave-20mb", "leave", f"{k}.leave-small", "leave"))
            if self.args.peer:
                row("category switch 50 pages 361 KB / peer's node switch",
                    ratio(f"{k}.switch", "switch", "peer", "peer_switch"), "goal <= 1")
            row("search, word in the 45th of 60 categories / grep -il",
                ratio(f"{k}.search", "search", "grep", "grep"), "goal <= 15")
            row("memory after one full search, MB more / goal 10 MB",
                [v / 10 if v is not None else None for v in absolute(f"{k}.search", "search_mem")], "goal <= 1")
            if "old" in keys and k == "new":
                for name, field, label in (("second", "paint", "second start"), ("leave-2mb", "leave", "leaving 2.1 MB"),
                                           ("leave-20mb", "leave", "leaving 20 MB"), ("switch", "switch", "switch"),
                                           ("search", "search", "search")):
                    row(f"{label}: new / old", ratio(f"new.{name}", field, f"old.{name}", field))
            print("   absolute, ms or MB (medians):")
            for name, field in (("second", "paint"), ("first", "welcome"), ("leave-small", "leave"),
                                ("leave-2mb", "leave"), ("leave-20mb", "leave"), ("switch", "switch"),
                                ("switch", "switch_cpu"), ("search", "search"), ("search", "search_mem")):
                row(f"   {name} {field}", absolute(f"{k}.{name}", field))
        row("   floor paint ms", [get(f, "floor", "paint") for f in rounds])
        row("   floor rss MB", [get(f, "floor", "rss") / 1024 if get(f, "floor", "rss") else None for f in rounds])
        row("   grep -il ms", [get(f, "grep", "grep") for f in rounds])
        if self.args.peer:
            row("   peer node switch ms", [get(f, "peer", "peer_switch") for f in rounds])


def print_row(label, per_round, goal="", width=58, digits=2):
    """One line of a report: the median (min-max) of the figures that are there."""
    values = [v for v in per_round if v is not None]
    if not values:
        print(f"{label:{width}s} no figures")
        return
    med, low, high = statistics.median(values), min(values), max(values)
    print(f"{label:{width}s} {med:8.{digits}f}  ({low:.{digits}f}-{high:.{digits}f})  {goal}")


def arguments(doc, build_help):
    """The options every bench script of this folder takes; the caller adds its own and parses."""
    p = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("build", help=build_help)
    p.add_argument("-b", "--other", help="another program folder measured in the same rounds")
    p.add_argument("-r", "--rounds", type=int, default=10)
    p.add_argument("-w", "--work", help="work folder (default: a new temporary folder)")
    p.add_argument("-k", "--keep", action="store_true", help="keep every run's folder")
    return p


def main():
    p = arguments(__doc__, "the Release build folder (with dist/ and bench/cv_bench_data)")
    p.add_argument("--peer", action="store_true", help="install and time the tree peer (apt-get)")
    p.add_argument("-o", "--only", help="comma-separated measures to run: first, second, leave-small, "
                   "leave-2mb, leave-20mb, switch, search (default: all)")
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    Bench(args).run()


if __name__ == "__main__":
    main()
