#!/usr/bin/env python3
"""Writes COUNT random calculator expressions for a number base, one a line, to standard output.

    random_expressions.py BASE COUNT      (BASE: dec, hex, bin or oct)

The expressions come from a small grammar of the base, so most are well formed; one in five is
then damaged (a character dropped, doubled or replaced, the end cut off) and one in twenty put in
upper case, so that the errors are exercised too. The random start is fixed: the same call writes the
same lines.
"""
import random
import sys

FUNCTIONS = ["sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh", "log", "ln",
             "exp", "sqrt", "abs", "int", "frac"]
INTEGER_OPERATORS = ["+", "-", "*", "/", "<<", ">>", "and", "or", "xor", "xnor"]
BASES = {
    # digits, longest number, binary operators
    "dec": ("0123456789", 6, ["+", "-", "*", "/"] * 4 + ["^", "^", "%", "p", "c", "<<", ">>"]),
    "hex": ("0123456789abcdef", 8, INTEGER_OPERATORS),
    "bin": ("01", 20, INTEGER_OPERATORS),
    "oct": ("01234567", 9, INTEGER_OPERATORS),
}
JUNK = "#$&?;:',[]{}|~`@=_\\!^%.eEXxzSIN "


def number(rng, base):
    digits, longest, _ = BASES[base]
    text = "".join(rng.choice(digits) for _ in range(rng.randint(1, rng.randint(1, longest))))
    if base == "dec":
        r = rng.random()
        if r < 0.2:
            text += "." + "".join(rng.choice(digits) for _ in range(rng.randint(1, 6)))
        elif r < 0.25:
            text += "e" + rng.choice(["", "-", "+"]) + str(rng.randint(0, 320))
        elif r < 0.3:
            text = rng.choice(["pi", "0", "90", "180", "1", "0.5", "270"])
    return text


def term(rng, base, depth):
    r = rng.random()
    if depth > 3 or r < 0.45:
        text = number(rng, base)
    elif r < 0.6:
        text = "(" + expression(rng, base, depth + 1) + ")"
    elif r < 0.72:
        if base == "dec":
            text = rng.choice(FUNCTIONS) + rng.choice(["", " ", "("]) + term(rng, base, depth + 1)
            if text.count("(") > text.count(")"):
                text += ")"
        else:
            text = "not " + term(rng, base, depth + 1)
    elif r < 0.82:
        text = "-" + term(rng, base, depth + 1)
    else:
        text = number(rng, base)
    if base == "dec" and rng.random() < 0.02:
        text += "!"
    return text


def expression(rng, base, depth=0):
    parts = [term(rng, base, depth)]
    for _ in range(rng.randint(0, 4)):
        op = rng.choice(BASES[base][2])
        space = rng.choice(["", " "]) if len(op) == 1 else " "
        parts.append(space + op + space + term(rng, base, depth))
    return "".join(parts)


def damage(rng, text):
    if not text:
        return text
    i = rng.randrange(len(text))
    r = rng.random()
    if r < 0.3:
        return text[:i] + text[i + 1:]
    if r < 0.5:
        return text[:i] + text[i] + text[i:]
    if r < 0.8:
        return text[:i] + rng.choice(JUNK) + text[i + 1:]
    return text[:i]


def main():
    base, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random("tavcalc-" + base)
    out = sys.stdout
    for _ in range(count):
        text = expression(rng, base)
        if rng.random() < 0.2:
            text = damage(rng, text)
        if rng.random() < 0.05:
            text = text.upper()
        out.write(text + "\n")


if __name__ == "__main__":
    main()
