#!/usr/bin/env python3
"""A random sweep of every kind's options through rulivane-render.

Each run picks a kind, a random set of its options (ordinary values and
hostile ones: lengths of 0, of 1e15 mm and of 320 zeros, counts past
their range, unknown colours, long titles, odd sheets and resolutions)
and a format, and runs the renderer on it, one run per process. Meant for
a build with -fsanitize=address,undefined: every sanitizer report counts,
and so does every run that breaks the renderer's contract:

  - it ends with a signal, or a status other than 0 and 2;
  - status 0 without the output file, or with a stray line on stderr;
  - status 2 without exactly one line on stderr, or with a file written;

(a note that the margin is widened, said as the paper is laid out, is
neither stray nor the refusal's line).
  - it runs past the time limit.

Prints the counts, and each failing command (to re-run it by hand).
Exits 1 when any run failed.

    fuzz/option_sweep.py --renderer build-asan/rulivane-render --runs 500
"""

import argparse
import concurrent.futures
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

SANITIZER = re.compile(
    r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")

# Sheet and delivery options that need a printer or take no part here.
SKIPPED = {"o", "printer", "timeout", "help"}

UNITS = ["mm", "cm", "in", "pt"]


def kinds(renderer):
    text = run_text([renderer, "--help"])
    names = re.findall(r"^  ([a-z]+) +.*\n +e\.g\. rulivane-render ", text, re.M)
    if not names:
        sys.exit("no kinds in rulivane-render --help")
    return names


def run_text(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=600).stdout


def options(renderer, kind):
    """The kind's options as (name, value name or '')."""
    found = []
    for line in run_text([renderer, kind, "--help"]).splitlines():
        m = re.match(r"^  --([a-z-]+)(?: (\S+))?", line)
        if m and m.group(1) not in SKIPPED:
            found.append((m.group(1), m.group(2) or ""))
    return found


def length(rng):
    pick = rng.random()
    if pick < 0.55:
        return "%g%s" % (rng.choice([0.05, 0.1, 0.3, 1, 2, 3.5, 5, 8, 12, 25]) *
                         rng.uniform(0.5, 2), rng.choice(UNITS))
    if pick < 0.8:
        return rng.choice([
            "0.01mm", "5080mm", "200in", "0mm", "-1mm", "0.009mm", "5081mm",
            "0.0001mm", "1e3mm", "1000000000000000mm", "0." + "0" * 320 + "1mm",
            "0." + "0" * 322 + "1mm", "9" * 400 + "mm", "nanmm", "infmm", "mm", "5", "5px",
            "1..2mm", "-0mm", ".5mm", "5.mm", "0x10mm", "1 mm", "",
        ])
    return "%.6f%s" % (10 ** rng.uniform(-3, 4), rng.choice(UNITS))


def count(rng):
    if rng.random() < 0.6:
        return str(rng.choice([1, 2, 3, 4, 5, 8, 10, 12, 20, 36, 100]))
    return rng.choice(["0", "-1", "999", "1000", "10000", "32767", "32768", "65535",
                       "99999999999", "1e3", "x", "", "3.5"])


def color(rng):
    return rng.choice(["black", "red", "lightskyblue", "#4f8fdf", "#000000", "#12", "bluish",
                       "transparent", "", "#gggggg"])


def text(rng):
    return rng.choice(["A", "Voltage (V)", "x" * rng.randint(1, 400), "\u00e9t\u00e9 \u2192 \u221e",
                       "", "%s%n%p", "-", "a\tb"])


def sheet(rng):
    return rng.choice(["A4", "A4", "A5", "A3", "A0", "Letter", "Legal", "b5", "100x100mm",
                       "10x10mm", "5080x5080mm", "0.001x1mm", "1x1in", "A9", "", "210x297"])


def value(rng, name, value_name):
    if name == "paper" or name == "tile":
        return sheet(rng)
    if name == "format":
        return None  # chosen apart
    if name == "dpi":
        return rng.choice(["72", "150", "300", "300", "600", "30", "1", "4800", "0", "4801"])
    if name == "pages":
        return rng.choice(["1", "2", "3", "0", "1001"])
    if name == "calibrated-for":
        return rng.choice(["Q", "no/queue"])
    if value_name in ("LENGTH",):
        return length(rng)
    if "," in value_name or value_name in ("WIDTH",):
        return ",".join(length(rng) for _ in range(rng.choice([1, 1, 2, 2, 3])))
    if value_name == "N":
        return count(rng)
    if value_name == "COLOR":
        return color(rng)
    if "|" in value_name:
        choices = value_name.split("|")
        return rng.choice(choices + choices + ["nonsense"])
    if value_name == "":
        return ""  # a flag
    return text(rng)


def command(rng, renderer, kind, specs, out_dir):
    args = [renderer, kind]
    chosen = rng.sample(specs, k=min(len(specs), rng.randint(0, 6)))
    for name, value_name in chosen:
        v = value(rng, name, value_name)
        if v is None:
            continue
        args.append("--" + name)
        if value_name:
            args.append(v)
    formats = ["pdf", "svg", "png", "geometry"] + (["trace"] if kind in ("linlog", "polar") else [])
    fmt = rng.choice(formats)
    out = os.path.join(out_dir, "out." + fmt)
    args += ["--format", fmt, "-o", out]
    return args, out


def one(args, out, timeout, env):
    if os.path.exists(out):
        os.unlink(out)
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env,
                              errors="replace")
    except subprocess.TimeoutExpired:
        return "timeout", ""
    err = done.stderr
    if SANITIZER.search(err):
        return "sanitizer", err
    lines = [line for line in err.splitlines() if line and "the margin is widened" not in line]
    written = os.path.exists(out) and os.path.getsize(out) > 0
    if done.returncode == 0:
        if not written or lines:
            return "contract", err
        return "ok", ""
    if done.returncode == 2:
        if len(lines) != 1 or os.path.exists(out):
            return "contract", err
        return "refused", ""
    return "crash", "status %d\n%s" % (done.returncode, err)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--renderer", required=True)
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=300, help="seconds a run may take")
    arguments = parser.parse_args()
    renderer = os.path.abspath(arguments.renderer)
    rng = random.Random(arguments.seed)
    specs = {kind: options(renderer, kind) for kind in kinds(renderer)}
    counts = {}
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   QT_QPA_PLATFORM="offscreen",
                   UBSAN_OPTIONS="print_stacktrace=1",
                   ASAN_OPTIONS="detect_leaks=1")
        planned = []
        for i in range(arguments.runs):
            out_dir = os.path.join(scratch, str(i % (2 * arguments.jobs)))
            os.makedirs(out_dir, exist_ok=True)
            kind = rng.choice(sorted(specs))
            planned.append(command(rng, renderer, kind, specs[kind], out_dir))
        # Runs that share an output folder never run at once.
        lanes = [planned[lane::2 * arguments.jobs] for lane in range(2 * arguments.jobs)]

        def lane_runs(runs):
            return [(args, one(args, out, arguments.timeout, env)) for args, out in runs]

        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            for results in pool.map(lane_runs, lanes):
                for args, (outcome, detail) in results:
                    counts[outcome] = counts.get(outcome, 0) + 1
                    if outcome not in ("ok", "refused"):
                        failures.append((outcome, args, detail))
    for outcome, args, detail in failures:
        print("%s: %s" % (outcome, shlex.join(args[1:])))
        print("  " + "\n  ".join(detail.strip().splitlines()[:30]))
    print("%d runs: %s" % (arguments.runs,
                           ", ".join("%d %s" % (n, k) for k, n in sorted(counts.items()))))
    reports = counts.get("sanitizer", 0)
    print("sanitizer reports: %d" % reports)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
