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


def main():
    reg = Registry(ROOT)
    sections = []
    import build_animals
    build_animals.build(reg)
    sections.append(("Animals", len(reg.entries)))
    for name in ("build_player", "build_world", "build_ui"):
        try:
            mod = __import__(name)
        except ImportError:
            continue
        mod.build(reg)
        sections.append((getattr(mod, "TITLE", name), len(reg.entries)))
    lines = [INTRO]
    notes = {}
    for name in ("build_player", "build_world", "build_ui"):
        if name in sys.modules and hasattr(sys.modules[name], "NOTES"):
            notes[getattr(sys.modules[name], "TITLE", name)] = sys.modules[name].NOTES
    start = 0
    for title, end in sections:
        lines.append("## %s\n" % title)
        if title in notes:
            lines.append(notes[title].strip() + "\n")
        lines.append("| file | size (px) | pivot | what |")
        lines.append("|---|---|---|---|")
        for path, w, h, pivot, note in reg.entries[start:end]:
            lines.append("| %s.svg | %dx%d | %s | %s |" % (path, w, h, pivot, note))
        lines.append("")
        start = end
    with open(os.path.join(ROOT, "ART.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("wrote %d files" % len(reg.entries))


if __name__ == "__main__":
    main()
