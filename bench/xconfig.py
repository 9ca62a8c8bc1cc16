#!/usr/bin/env python3
"""Times the configuration dialog's openings (F10) in the real window, from the key to its last paint.

    bench/xconfig.py [-r ROUNDS] [-b OTHER_DIST] [--font NAME] [--size N] [--screen WxH] [--no-wm] BUILD_DIR

BUILD_DIR is a build folder (a Release build, or the usual one); its dist/ is the program folder. OTHER_DIST,
when given, is another program folder (for example the build before a change) measured in the same rounds.
The settings are those of a user on a laptop: every font size of User.xml, Calendar.xml and ReminderConfig.xml
at --size points (12), the main font --font ("Liberation Sans"), a --screen screen (1366x768) with openbox as
its window manager. Install many fonts first (Debian: fonts-liberation fonts-noto-core fonts-dejavu-extra): the
report names how many families fontconfig knows.

Each round runs the floor (bench/xtools/minqt, its first paint) and every program folder once, in a rotated
order, each on a fresh copy of its template: F10 opens the dialog on its Info page (the first opening of the
run), Esc closes it, F10 opens it again (a later opening). Reported: the median (min-max) of the rounds, in ms
and as ratios to the floor taken inside each round. Needs what bench/xbench.py needs, and openbox.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xbench  # noqa: E402

# The size lists hold "Automatic" and then 6 .. 26 points: the entry of a size is its points less 5.
USER_SIZES = ("userFontSizeTextFields", "userFontSizeDecriptions", "userFontSizeCategoryButtons",
              "userFontSizePageTabs")
CALENDAR_SIZES = ("FontSize",)
REMINDER_SIZES = ("reminderConfigFontSizeMainReminder", "reminderConfigFontSizeAlarmDialog",
                  "reminderConfigPreviewFieldFontSize")


def set_values(path, values):
    with open(path, encoding="latin-1", newline="") as f:
        text = f.read()
    for name, value in values.items():
        text, count = re.subn(rf'(<{name}>\s*= ")[^"]*(")', lambda m: m.group(1) + value + m.group(2), text)
        if count != 1:
            raise SystemExit(f"{path}: no single {name}")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(text)


class ConfigBench(xbench.Bench):
    def start_wm(self):
        self.wm = None
        if self.args.no_wm:
            return
        env = self.env(self.fresh_dir("openbox"))
        self.wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout
            if "window id" in out:
                return
            time.sleep(0.05)
        raise SystemExit("openbox did not start")

    def stop_xvfb(self):
        if getattr(self, "wm", None):
            self.wm.terminate()
            self.wm.wait()
        super().stop_xvfb()

    def make_template(self, dist, key):
        """A program folder after its first start (closed normally, without a window manager), with the sizes
        and the font of the measurement."""
        _, second = self.first_start(dist, f"{key}-template")
        if not second:
            raise SystemExit(f"the first start of {dist} did not end normally")
        entry = str(self.args.size - 5)
        set_values(f"{second}/User.xml", {"userFontMain": self.args.font, **{n: entry for n in USER_SIZES}})
        set_values(f"{second}/Calendar.xml", {n: entry for n in CALENDAR_SIZES})
        set_values(f"{second}/ReminderConfig.xml", {n: entry for n in REMINDER_SIZES})
        template = f"{self.work}/templates/{key}"
        shutil.copytree(second, template, symlinks=True)
        return template, second

    def v_f10(self, template, started_as, key):
        run, prog = self.copy_program(template, f"{key}-f10")
        # User.xml names the skin folder by its full path, that of the first start's folder.
        with open(f"{prog}/User.xml", encoding="latin-1", newline="") as f:
            text = f.read().replace(f"{started_as}/", f"{prog}/")
        with open(f"{prog}/User.xml", "w", encoding="latin-1", newline="") as f:
            f.write(text)
        steps = self.scene(prog, "mark; settle; dialog F10 first; key Escape close; dialog F10 again", self.env(run))
        if float(steps.get("first", {}).get("map", -1)) < 0 or float(steps.get("again", {}).get("map", -1)) < 0:
            raise RuntimeError(f"no dialog opened: {steps}")
        return {"first": float(steps["first"]["last"]), "first_cpu": float(steps["first"]["cpu"]),
                "again": float(steps["again"]["last"])}

    def run(self):
        self.screen = self.args.screen
        self.run_rounds(self.variants)

    def variants(self, builds):
        templates = {k: self.make_template(d, k) for k, d in builds.items()}
        self.start_wm()
        return [("floor", self.v_floor)] + [(k, lambda t=t, k=k: self.v_f10(t[0], t[1], k))
                                             for k, t in templates.items()]

    def report(self, rounds, keys):
        def row(label, values, goal=""):
            xbench.print_row(label, values, goal, width=52)

        def get(fig, name, field):
            return fig.get(name, {}).get(field)

        def ratio(fig, a, fa, b, fb):
            x, y = get(fig, a, fa), get(fig, b, fb)
            return x / y if x is not None and y else None

        families = subprocess.run(["fc-list", ":", "family"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
        load = os.getloadavg()
        print(f"load: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; rounds: {len(rounds)}; screen {self.args.screen}, "
              f"{'no window manager' if self.args.no_wm else 'openbox'}, {self.args.font} at {self.args.size} points, "
              f"{len(set(families))} font families installed; median (min-max) of the per-round figures")
        for k in keys:
            print(f"-- {k} ({self.args.build if k == 'new' else self.args.other})")
            row("first F10, key to the last paint, ms", [get(f, k, "first") for f in rounds], "goal < 150")
            row("first F10 / floor's first paint", [ratio(f, k, "first", "floor", "paint") for f in rounds])
            row("first F10, CPU ms", [get(f, k, "first_cpu") for f in rounds])
            row("later F10, key to the last paint, ms", [get(f, k, "again") for f in rounds])
            if k == "new" and "old" in keys:
                row("first F10: new / old", [ratio(f, "new", "first", "old", "first") for f in rounds])
                row("later F10: new / old", [ratio(f, "new", "again", "old", "again") for f in rounds])
        row("   floor first paint ms", [get(f, "floor", "paint") for f in rounds])


def main():
    p = xbench.arguments(__doc__, "the build folder (with dist/)")
    p.add_argument("--font", default="Liberation Sans", help="the main font of User.xml")
    p.add_argument("--size", type=int, default=12, choices=range(6, 27), metavar="6..26",
                   help="every font size, in points")
    p.add_argument("--screen", default="1366x768")
    p.add_argument("--no-wm", action="store_true", help="no window manager")
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    ConfigBench(args).run()


if __name__ == "__main__":
    main()
