#!/usr/bin/env python3
"""Writes the older-database fixture in olddb/: a Config.qd5 and category files laid out as the older
program wrote them (Windows-1252, CR LF). Made by this project; free to use like the rest of it."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "olddb")
FIELDS = [5, 1, 5, 5, 5, 3]


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        for line in lines:
            f.write(line.encode("cp1252") if isinstance(line, str) else line)
            f.write(b"\r\n")


def config():
    lines = ["[Corvellum old settings]", "version 1.6"] + [f"C1-B{b:02}" for b in range(1, 21)]
    lines[2] = "K\u00e4se"  # a byte above 127 in a name
    lines += ["filler", "filler", "/srv/old-backup"]  # 22, 23, 24
    lines += ["filler"] * 6 + ["C:\\Backup\\2009-05-01\\"]  # 25..30, 31
    lines += ["filler"] * 3  # 32..34
    for k in range(1, 11):  # 35..64
        lines += [f"Plugin {k}", "0" if k % 2 else f"-x{k}", f"C:\\Programs\\tool{k}.exe"]
    lines += ["filler"] * 3  # 65..67
    lines += [f"C2-B{b:02}" for b in range(1, 21)]  # 68..87
    lines += ["filler"] * 2  # 88, 89
    lines += [f"C3-B{b:02}" for b in range(1, 21)]  # 90..109
    write("Config.qd5", lines)


def rtf(text):
    return ["{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}", "\\f0\\fs20 " + text + "\\par", "}"]


def category(name, number, design="0", order=None, marker="CV", sections=None, descriptions=None, drop_mark=None):
    """sections: {(page, field): lines}; by default every field holds RTF with a unique text."""
    desc = descriptions or {}
    head = []
    for page in range(1, 7):
        head.append(f"T{number}-{page}")  # title line
        if page == 2:
            continue
        fields = [2, 3] if page == 6 else range(1, 6)
        head += [desc.get((page, k), f"D{number}-{page}-{k}") for k in fields]
    assert len(head) == 28
    head += [f"Tab {t + 1}" for t in range(6)]  # 28..33
    head += [marker, "filler", "filler", design]  # 34..37
    if order is not None:
        head += order  # 38..43
    head.append("@@@END OF DESC@@@")
    body = []
    s = 0
    for page, count in enumerate(FIELDS, start=1):
        for k in range(1, count + 1):
            s += 1
            content = (sections or {}).get((page, k), rtf(f"S{number}-{page}-{k}"))
            body += content
            mark = f"____{s}" if s < 24 else "@@@END OF FILE@@@"
            if mark != drop_mark:
                body.append(mark)
    write(name, head + body)


def main():
    os.makedirs(HERE, exist_ok=True)
    config()
    # Old layout, a tab order, an escaped and a raw byte above 127, a plain-text section.
    category("01 Site.QD5", 1, order=["1", "0", "2", "3", "4", "5"], sections={
        (1, 2): rtf("S1-1-2 K\\'e4se"),
        (3, 3): [b"{\\rtf1\\ansi\\ansicpg1252 S1-3-3 K\xe4se\\par", b"}"],
        (6, 3): ["S1-6-3 plain text", "second line"],
    })
    # Lower-case name, no tab order, written before the marker line: lines with two backslashes.
    category("03 site.qd5", 3, marker="old", sections={(1, 1): ["\\\\server\\share S3-1-1"]},
             descriptions={(1, 1): "\\\\D3-1-1"})
    # Category design "1" (one field a page) with text in fields the design hides.
    category("20 Site.QD5", 20, design="1", sections={(2, 1): []})
    # Category design "2"; a tab order that names page 0 twice.
    category("21 Site.QD5", 21, design="2", order=["0", "0", "2", "3", "4", "5"])
    # An unknown category design and a tab order with a page that does not exist.
    category("40 Site.QD5", 40, design="7", order=["-1", "1", "2", "3", "4", "5"])
    # A missing section mark.
    category("60 Site.QD5", 60, drop_mark="____5")


if __name__ == "__main__":
    main()
