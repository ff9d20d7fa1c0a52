#!/usr/bin/env python3
"""Runs two tavcalc programs on the same random command lines and says whether they answer alike.

    tavcalc_commands.py OLD NEW WORKDIR COUNT

The cases, drawn from a fixed random start (the same call makes the same cases):
  * matrix: random matrix files and COUNT random matrix expressions a run, read from standard
    input, with and without --chain and with random display options;
  * stats: COUNT / 100 random one- and two-variable data files, each under --stats and every
    --regression model, with random estimates and display options;
  * plot: COUNT / 1000 random equations, windows and options, written as .bmp and .png;
  * usage: COUNT / 100 random command lines of option words, values and command words.
Each case compares the standard output, standard error, exit status and any written file; the
statistics' exit status 1 for a printed error text, where it was 0, counts as alike.
Prints one line a kind and exits 1 after showing the first case that differs.
"""
import os
import random
import subprocess
import sys

OLD, NEW, WORK, COUNT = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
rng = random.Random(20261218)
ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"),
           XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"), TMPDIR=WORK, QT_QPA_PLATFORM="offscreen")
JUNK = "#$&?;:',[]{}|~`@=_\\!^%.eEXxz "


def number():
    r = rng.random()
    if r < 0.1:
        return rng.choice(["0", "-0", "1e308", "-1e308", "1e-320", "1,234.5", "2.5000E+000", "nan"])
    text = str(rng.randint(-999, 999))
    if r < 0.5:
        text += "." + str(rng.randint(0, 99999))
    if r > 0.9:
        text += "e" + str(rng.randint(-30, 30))
    return text


def damaged(text):
    if not text or rng.random() > 0.15:
        return text
    i = rng.randrange(len(text))
    return rng.choice([text[:i] + text[i + 1:], text[:i] + text[i] + text[i:],
                       text[:i] + rng.choice(JUNK) + text[i + 1:], text[:i]])


def run(program, args, stdin=b"", outputs=()):
    for path in outputs:
        if os.path.exists(path):
            os.remove(path)
    p = subprocess.run([program] + args, input=stdin, capture_output=True, env=ENV, cwd=WORK,
                       timeout=600)
    files = []
    for path in outputs:
        files.append(open(path, "rb").read() if os.path.exists(path) else None)
    # The program's name in --help is the path it was started by.
    out = p.stdout.replace(program.encode(), b"tavcalc")
    return (p.returncode, out, p.stderr, files)


def holds_error_text(out):
    """Whether a "caption TAB text" line of the statistics shows a message instead of a value."""
    for line in out.decode("utf-8", "replace").splitlines():
        text = line.split("\t")[-1].replace(",", "")
        try:
            float(text)
        except ValueError:
            return True
    return False


def differs(kind, args, stdin=b"", outputs=()):
    old = run(OLD, args, stdin, outputs)
    new = run(NEW, args, stdin, outputs)
    # Statistics that print an error text exit 1 now, where they exited 0.
    if old[1:] == new[1:] and (old[0], new[0]) == (0, 1) and kind == "stats" and \
            holds_error_text(new[1]):
        return False
    if old == new:
        return False
    print(f"{kind}: outputs differ for {args!r}")
    for name, a, b in zip(("status", "stdout", "stderr", "files"), old, new):
        if a != b:
            print(f"  {name}: old {str(a)[:300]}\n  {name}: new {str(b)[:300]}")
    return True


def matrix_file(path):
    rows, cols = rng.randint(1, 4), rng.randint(1, 4)
    if rng.random() < 0.3:
        cols = rows
    lines = [f"[{rows}*{cols}]"] + ["\t".join(number() for _ in range(cols)) for _ in range(rows)]
    text = "\r\n".join(lines) + "\r\n"
    if rng.random() < 0.05:
        text = damaged(text)
    open(path, "w", encoding="latin-1").write(text)


def matrix_expression(depth=0):
    names = ["[M1]", "[M2]", "[M3]", "[M Ans]"]
    r = rng.random()
    if depth > 2 or r < 0.3:
        return rng.choice(names + [number(), "2", "pi"])
    if r < 0.5:
        f = rng.choice(["inverse", "transpose", "determinant", "triangular", "linearequation"])
        return f"{f}({matrix_expression(depth + 1)})"
    if r < 0.6:
        return f"{matrix_expression(depth + 1)}^{rng.choice(['2', '3', '-1', '0', '0.5'])}"
    if r < 0.65:
        return "-" + matrix_expression(depth + 1)
    op = rng.choice(["+", "-", "*", "*", "/"])
    return f"{matrix_expression(depth + 1)}{op}{matrix_expression(depth + 1)}"


def display_options():
    args = []
    if rng.random() < 0.5:
        args += ["--display", rng.choice(["float", "fixed", "sci", "currency", "eng"])]
    if rng.random() < 0.5:
        args += ["--precision", str(rng.randint(0, 12))]
    return args


def check_matrix():
    runs = 10
    for k in range(runs):
        args = ["--matrix"]
        for i, option in enumerate(["--m1", "--m2", "--m3", "--mans"]):
            if rng.random() < 0.8:
                path = os.path.join(WORK, f"m{i}.txt")
                matrix_file(path)
                args += [option, path]
        if rng.random() < 0.5:
            args.append("--chain")
        if rng.random() < 0.3:
            args += ["--angle", rng.choice(["deg", "rad"])]
        args += display_options()
        lines = [damaged(matrix_expression()) for _ in range(COUNT // runs)]
        stdin = ("\n".join(lines) + "\n").encode("latin-1")
        if differs("matrix", args, stdin):
            return False
    print(f"matrix: {runs} runs of {COUNT // runs} expressions, identical")
    return True


def data_file(path, variables):
    lines = []
    for _ in range(rng.randint(0, 30)):
        cells = [number() for _ in range(variables)]
        if variables == 1 and rng.random() < 0.2:
            cells.append(str(rng.randint(1, 5)))  # a frequency
        lines.append("\t".join(cells))
    text = "\r\n".join(lines) + ("\r\n" if lines else "")
    if rng.random() < 0.1:
        text = damaged(text)
    open(path, "w", encoding="latin-1").write(text)


def check_stats():
    cases = max(COUNT // 100, 10)
    for _ in range(cases):
        path = os.path.join(WORK, "data.txt")
        regression = rng.random() < 0.7
        data_file(path, 2 if regression else 1)
        if regression:
            args = ["--regression", rng.choice(["lin", "pow", "inv", "log", "exp", "quad"]), path]
            if rng.random() < 0.6:
                args += ["--x", number()]
            if rng.random() < 0.6:
                args += ["--y", number()]
        else:
            args = ["--stats", path]
        args += display_options()
        if differs("stats", args):
            return False
    print(f"stats: {cases} data files, identical")
    return True


def formula(depth=0):
    r = rng.random()
    if depth > 2 or r < 0.3:
        return rng.choice(["x", "x", number(), "pi", "2"])
    if r < 0.55:
        f = rng.choice(["sin", "cos", "tan", "log", "ln", "sqrt", "abs", "exp", "int"])
        return f"{f}({formula(depth + 1)})"
    return f"{formula(depth + 1)}{rng.choice(['+', '-', '*', '/', '^'])}{formula(depth + 1)}"


def check_plot():
    cases = max(COUNT // 1000, 10)
    for _ in range(cases):
        png = rng.random() < 0.5
        output = os.path.join(WORK, "graph." + ("png" if png else "bmp"))
        args = ["--plot"] + [damaged(formula()) for _ in range(rng.randint(1, 3))]
        if rng.random() < 0.7:
            x0, y0 = rng.uniform(-20, 5), rng.uniform(-20, 5)
            args += ["--window", f"{x0:.3g},{x0 + rng.uniform(0.1, 30):.3g},"
                                 f"{y0:.3g},{y0 + rng.uniform(0.1, 30):.3g}"]
        if rng.random() < 0.3:
            args += ["--angle", rng.choice(["deg", "rad"])]
        for flag in ["--no-grid", "--no-line", "--no-coordinates"]:
            if rng.random() < 0.2:
                args.append(flag)
        if png and rng.random() < 0.5:
            args += ["--scale", str(rng.randint(1, 3))]
        args += ["--output", output]
        if differs("plot", args, outputs=[output]):
            return False
    print(f"plot: {cases} pictures, identical")
    return True


USAGE_WORDS = ["--base", "hex", "--angle", "rad", "--display", "sci", "--precision", "3", "13",
               "--no-settings", "--help", "-h", "--version", "-v", "-x", "-hv", "--bogus",
               "--base=oct", "--", "-", "1+2", "-5", "sin 30",
               "--convert", "1", "Miles", "Kilometers", "--list-units", "Len",
               "--stats", "--regression", "lin", "quad", "--x", "--y", "2",
               "--matrix", "--m1", "--chain", "--mans=", "--plot", "x", "--window", "1,2,3,4",
               "--scale", "--output", "g.bmp", "g.png", "--no-grid"]


def check_usage():
    cases = max(COUNT // 100, 10)
    for _ in range(cases):
        args = [rng.choice(USAGE_WORDS) for _ in range(rng.randint(1, 6))]
        # Repeated options and command words are refused now, and --help lists no Qt options:
        # leave them out.
        options = [a.split("=")[0] for a in args if a.startswith("-") and len(a) > 1]
        if len(options) != len(set(options)) or {"--", "--help", "-h", "-hv"} & set(args):
            continue
        # --convert and --list-units now refuse a wrong value of the expression line's options
        # too, where they ignored it.
        if {"--convert", "--list-units"} & set(args) and {"--base", "--angle", "--display",
                                                          "--precision"} & set(options):
            continue
        if differs("usage", args, outputs=[os.path.join(WORK, "g.bmp"),
                                           os.path.join(WORK, "g.png")]):
            return False
    print(f"usage: {cases} random command lines, identical")
    return True


os.makedirs(os.path.join(WORK, "config"), exist_ok=True)
os.makedirs(os.path.join(WORK, "runtime"), mode=0o700, exist_ok=True)
ok = check_matrix() and check_stats() and check_plot() and check_usage()
sys.exit(0 if ok else 1)
