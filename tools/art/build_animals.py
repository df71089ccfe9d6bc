"""Writes every animal kind's figure, singing figure, book icon and silhouette."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animals_a  # noqa: E402
from animal_kit import write_animal  # noqa: E402

try:
    import animals_b  # noqa: E402
    KINDS = animals_a.KINDS + animals_b.KINDS
except ImportError:
    KINDS = animals_a.KINDS

ORDER = ["Chick", "Duck", "Rabbit", "Frog", "Cat", "Dog", "Pig", "Sheep", "Cow", "Goat", "Hedgehog",
         "Fox", "Owl", "Raccoon", "Reindeer", "Bear", "Penguin", "Panda", "Horse", "Elephant"]


def build(reg):
    by_name = {k: (f, h) for k, f, h in KINDS}
    for kind in ORDER:
        if kind in by_name:
            f, h = by_name[kind]
            write_animal(reg, kind, f, h)


if __name__ == "__main__":
    from svglib import Registry
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    build(Registry(os.path.normpath(root)))
