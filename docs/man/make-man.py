#!/usr/bin/env python3
"""Turns a manual page written as plain text into roff for man(1).

The text starts with three header lines (NAME, SECTION, SUMMARY). Then:
  # HEADING        a section
  TERM / : text    a line followed by a line starting with ": " is a tagged paragraph
  blank line       a new paragraph
  **bold**, *italic* inline
Usage: make-man.py IN.txt OUT.N
"""
import re
import sys


def inline(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    text = re.sub(r"\*\*(.+?)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"\*(.+?)\*", r"\\fI\1\\fR", text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def convert(lines):
    header = {}
    while lines and lines[0].split(" ", 1)[0] in ("NAME", "SECTION", "SUMMARY"):
        key, value = lines.pop(0).split(" ", 1)
        header[key] = value.strip()
    out = [
        '.TH "%s" "%s" "" "Quendal" "User Commands"' % (header["NAME"].upper(), header["SECTION"]),
        ".SH NAME",
        "%s \\- %s" % (inline(header["NAME"]), inline(header["SUMMARY"])),
    ]
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        following = lines[i + 1].rstrip() if i + 1 < len(lines) else ""
        if line.startswith("# "):
            out.append(".SH " + line[2:].strip())
        elif not line:
            out.append(".PP")
        elif following.startswith(": "):
            out += [".TP", inline(line), inline(following[2:])]
            i += 1
        else:
            out.append(inline(line))
        i += 1
    cleaned = []
    for line in out:
        # A paragraph mark right after a heading or another mark adds nothing.
        if line == ".PP" and cleaned and (cleaned[-1] == ".PP" or cleaned[-1].startswith(".SH")):
            continue
        cleaned.append(line)
    return "\n".join(cleaned) + "\n"


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        lines = source.read().splitlines()
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write(convert(lines))


if __name__ == "__main__":
    main()
