"""Writes every animal kind's figure, singing figure, book icon and silhouette."""

import animals_a
import animals_b
from animal_kit import write_animal

TITLE = "Animals"
NOTES = """
Twenty kinds in catalogue order (Chick ... Elephant). Each kind has four files:
`<Kind>` (world figure, facing left), `<Kind>_Sing` (the same figure with the mouth
or beak open, on the same canvas so the two can alternate in place),
`<Kind>_Icon` (256 x 256, for the collection book) and `<Kind>_Shadow` (the icon's
silhouette in flat #4b3f36, for kinds not yet adopted). Figures are 120-180 px
tall, bigger animals bigger; the feet stand on the bottom edge (outlines may
reach 1-3 px lower, which the canvas includes).
"""

ORDER = ["Chick", "Duck", "Rabbit", "Frog", "Cat", "Dog", "Pig", "Sheep", "Cow", "Goat", "Hedgehog",
         "Fox", "Owl", "Raccoon", "Reindeer", "Bear", "Penguin", "Panda", "Horse", "Elephant"]


def build(reg):
    by_name = {k: (f, h) for k, f, h in animals_a.KINDS + animals_b.KINDS}
    for kind in ORDER:
        f, h = by_name[kind]
        write_animal(reg, kind, f, h)
