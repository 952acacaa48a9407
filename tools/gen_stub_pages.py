#!/usr/bin/env python3
"""Writes the stand-in page widgets of every folder that has a stub-pages.txt.

Each row of corvane/<folder>/stub-pages.txt is: class, frame, and for the frames with a task
panel the task sub-page ID (and, for TaskViewBase, its body picture). For each row the script
writes corvane/<folder>/<class>.h and <class>_stub.cpp, and lists every stub source in the
generated block of corvane/pending-stubs.cmake. Run it from anywhere; it is idempotent.
A folder's real page replaces its row: delete the row and the two files, then run the script.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORVANE = ROOT / "corvane"
PENDING = CORVANE / "pending-stubs.cmake"
BEGIN = "  # Stand-in pages (tools/gen_stub_pages.py writes this block)\n"
END = "  # End of the stand-in pages\n"

FRAMES = {
    "TitleViewBase": ("corvane/views/TitleViewBase.h", 0),
    "TitleLineViewBase": ("corvane/views/TitleLineViewBase.h", 0),
    "TreeItemExchangeBaseDlg": ("corvane/widgets/TreeItemExchangeBaseDlg.h", 0),
    "ModifyBodyViewBase": ("corvane/views/ModifyBodyViewBase.h", 1),
    "TaskBlackViewBase": ("corvane/widgets/TaskBlackViewBase.h", 1),
    "TaskViewBase": ("corvane/views/TaskViewBase.h", 2),
}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
ARG = re.compile(r"^[A-Za-z0-9_:/.]+$")

HEADER = """\
// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "{include}"

class {cls} : public {frame}
{{
public:
    explicit {cls}(QWidget* parent = nullptr);
}};
"""

SOURCE = """\
// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/{folder}/{cls}.h"

{cls}::{cls}(QWidget* parent)
    : {frame}({args})
{{
}}
"""


def read_table(path):
    rows = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split()
        cls, frame, extra = fields[0], fields[1], fields[2:]
        if not IDENT.match(cls) or frame not in FRAMES:
            sys.exit(f"{path}:{number}: bad class or frame")
        if len(extra) != FRAMES[frame][1] or not all(ARG.match(a) for a in extra):
            sys.exit(f"{path}:{number}: {frame} takes {FRAMES[frame][1]} argument(s)")
        rows.append((cls, frame, extra))
    return rows


def main():
    stubs = []
    for table in sorted(CORVANE.glob("*/stub-pages.txt")):
        folder = table.parent.name
        for cls, frame, extra in read_table(table):
            args = ", ".join([f'QStringLiteral("{a}")' for a in extra] + ["parent"])
            (table.parent / f"{cls}.h").write_text(HEADER.format(include=FRAMES[frame][0], cls=cls, frame=frame))
            (table.parent / f"{cls}_stub.cpp").write_text(
                SOURCE.format(folder=folder, cls=cls, frame=frame, args=args))
            stubs.append(f"corvane/{folder}/{cls}_stub.cpp")
    text = PENDING.read_text()
    block = BEGIN + "".join(f"  {s}\n" for s in stubs) + END
    if BEGIN in text:
        head, rest = text.split(BEGIN, 1)
        text = head + block + rest.split(END, 1)[1]
    else:
        head, tail = text.rsplit(")", 1)
        text = head + block + ")" + tail
    PENDING.write_text(text)
    print(f"{len(stubs)} stand-in pages")


if __name__ == "__main__":
    main()
