#!/usr/bin/env python3
"""Keeps the layers of the game one way.

    platform <- core <- voice <- world <- screens <- game <- scenes

A file may include headers of its own layer and of the layers below it, never above.
Inside platform/, each service keeps its private headers under <service>/detail/ (and
its backends under sdl/, null/, fake/): only that service's own files include them.
SDL and Box2D headers are included only in platform/ (and in bench/, whose baselines
time bare SDL on purpose).

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository). Exit 1 on a fault,
with one line per offending include.
"""
import os
import re
import sys

LAYERS = ["platform", "core", "voice", "world", "screens", "game", "scenes"]
RANK = {name: i for i, name in enumerate(LAYERS)}
PRIVATE_PARTS = {"detail", "sdl", "null", "fake"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
THIRD_PARTY = re.compile(r"^(SDL2?/|SDL[_A-Za-z0-9]*\.h$|box2d/)")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".inl")


def platform_service(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "platform" else None


def is_private(path):
    parts = path.split("/")
    return len(parts) > 3 and parts[0] == "platform" and parts[2] in PRIVATE_PARTS


def check_file(root, rel):
    faults = []
    top = rel.split("/")[0]
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{rel}:{n}: "
            if kind == "<":
                if THIRD_PARTY.match(target) and top not in ("platform", "bench"):
                    faults.append(where + f"<{target}> outside platform/")
                continue
            layer = target.split("/")[0]
            if top in RANK and layer in RANK and RANK[layer] > RANK[top]:
                faults.append(where + f'"{target}": {top}/ may not include {layer}/')
            if is_private(target) and top != "tests":
                if platform_service(rel) != platform_service(target):
                    faults.append(where + f'"{target}" is private to platform/{platform_service(target)}/')
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for top in LAYERS + ["bench", "tests"]:
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    faults += check_file(root, rel)
    for f in faults:
        print(f)
    if faults:
        print(f"check_layers: {len(faults)} include(s) against the layer order")
        return 1
    print("check_layers: includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
