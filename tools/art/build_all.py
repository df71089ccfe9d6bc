"""Regenerates every SVG under assets/ that the art scripts own, then writes
assets/ART.md (file, pixel size, pivot). Run: python3 tools/art/build_all.py"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svglib import Registry  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

INTRO = """# Meadow Choir art

Every picture here is an SVG written by `tools/art/*.py` (python3 standard
library only; regenerate with `python3 tools/art/build_all.py`, look at them with
`tools/art/contact_sheet.sh`). They keep to the subset the game's loader draws:
paths, rects, circles, ellipses, polygons, groups with transforms, gradients in
percent, #rrggbb colours, fill-opacity; no text, filters, masks or CSS.

Scale: 100 px = 1 world unit. Unmirrored figures face LEFT. "Pivot" is the point
of the picture that sits on the object's position: bottom-centre means the
feet/ground contact at the middle of the bottom edge.
"""


MODULES = ("build_animals", "build_player", "build_world", "build_ui")


def main():
    reg = Registry(ROOT)
    lines = [INTRO]
    for name in MODULES:
        mod = __import__(name)
        start = len(reg.entries)
        mod.build(reg)
        lines.append("## %s\n" % mod.TITLE)
        lines.append(mod.NOTES.strip() + "\n")
        lines.append("| file | size (px) | pivot | what |")
        lines.append("|---|---|---|---|")
        for path, w, h, pivot, note in reg.entries[start:]:
            lines.append("| %s.svg | %dx%d | %s | %s |" % (path, w, h, pivot, note))
        lines.append("")
    with open(os.path.join(ROOT, "ART.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("wrote %d files" % len(reg.entries))


if __name__ == "__main__":
    main()
