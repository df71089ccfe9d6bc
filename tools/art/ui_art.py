"""Pictures for the screens: the tutorial guide (Pip, a round bluebird in a
straw hat) happy and sad, the title emblem (no lettering: the game's font
writes the title on its empty ribbon) and the main-menu background."""

import math
import random

import animals_a
import animals_b
import world_nature as wn
from animal_kit import EYE, MOUTH_IN, TONGUE, WHITE, Path, blush, dark, eye, note, place_animal
from svglib import OUT, SHADOW

BIRD = "#9fcbe6"
BELLY = "#fff3dc"
BEAK = "#f5a04a"
STRAW = "#f1d08a"


def _happy_eye(d, x, y, r):
    d.path(Path().M(x - r, y + r * 0.3).Q(x, y - r * 1.1, x + r, y + r * 0.3), None, st=(EYE, r * 0.45))


def tutor(d, happy):
    w, h = d.w, d.h
    cx, cy = w / 2, h / 2 + 30
    d.ellipse(cx, h - 22, 120, 14, SHADOW, st=False, op=0.14)
    # tail feathers and wings behind the body
    d.path(Path().M(cx + 110, cy + 40).Q(cx + 170, cy + 10, cx + 176, cy - 30).Q(cx + 150, cy + 50, cx + 100, cy + 90)
           .Z(), d.shade(dark(BIRD, 0.1)))
    d.circle(cx, cy, 140, d.shade(BIRD, hi=0.35))
    d.ellipse(cx - 14, cy + 52, 92, 80, d.shade(BELLY), st=False)
    # wings: raised in joy, or one wing at the cheek when sad
    wing = d.shade(dark(BIRD, 0.08))
    if happy:
        for s in (-1, 1):
            with d.g(tx=cx + s * 134, ty=cy - 30, rot=s * 35):
                d.ellipse(0, 0, 24, 52, wing)
    else:
        with d.g(tx=cx + 128, ty=cy + 60, rot=-12):
            d.ellipse(0, 0, 22, 50, wing)
        with d.g(tx=cx - 104, ty=cy + 20, rot=50):
            d.ellipse(0, 0, 22, 46, wing)
    # straw hat with a little flower
    d.ellipse(cx + 6, cy - 116, 118, 26, d.shade(STRAW), st=True)
    d.path(Path().M(cx - 60, cy - 120).Q(cx - 58, cy - 190, cx + 6, cy - 192).Q(cx + 70, cy - 190, cx + 72, cy - 120)
           .Q(cx + 6, cy - 104, cx - 60, cy - 120).Z(), d.shade(STRAW))
    d.path(Path().M(cx - 60, cy - 132).Q(cx + 6, cy - 116, cx + 72, cy - 132).L(cx + 71, cy - 146)
           .Q(cx + 6, cy - 130, cx - 59, cy - 146).Z(), "#e9785f", st=(OUT, 3))
    for k in range(5):
        a = math.tau * k / 5
        d.circle(cx + 48 + math.cos(a) * 9, cy - 146 + math.sin(a) * 9, 7.5, "#fffaf0", st=(OUT, 2.4))
    d.circle(cx + 48, cy - 146, 6, "#f3c44d", st=(OUT, 2.4))
    # face
    ex, ey = cx - 16, cy - 34
    if happy:
        _happy_eye(d, ex - 36, ey, 16)
        _happy_eye(d, ex + 34, ey, 17)
    else:
        eye(d, ex - 36, ey + 4, 15)
        eye(d, ex + 34, ey + 4, 16)
        d.line([(ex - 56, ey - 24), (ex - 24, ey - 32)], OUT, 5)   # worried brows
        d.line([(ex + 20, ey - 32), (ex + 52, ey - 24)], OUT, 5)
        d.path(Path().M(ex + 56, ey + 20).Q(ex + 48, ey + 40, ex + 56, ey + 46).Q(ex + 64, ey + 40, ex + 56, ey + 20).Z(),
               "#bfe3f5", st=(OUT, 2.5))
    blush(d, ex - 64, ey + 36, 18)
    blush(d, ex + 64, ey + 36, 18)
    bx, by = ex, ey + 38
    if happy:
        d.path(Path().M(bx - 30, by - 4).Q(bx, by - 16, bx + 30, by - 4).Q(bx, by + 8, bx - 30, by - 4).Z(), BEAK)
        d.path(Path().M(bx - 24, by + 2).Q(bx, by + 46, bx + 24, by + 2).Z(), MOUTH_IN, st=True)
        d.ellipse(bx, by + 22, 12, 8, TONGUE, st=False)
    else:
        d.path(Path().M(bx - 22, by).Q(bx, by - 14, bx + 22, by).Q(bx, by + 26, bx - 22, by).Z(), BEAK)
        d.line([(bx - 18, by + 4), (bx + 18, by + 4)], OUT, 2.5)
    if happy:
        note(d, 64, 120, 20, "#8a6343")
        note(d, w - 60, 90, 16, "#e9785f")
        for x, y in ((40, 200), (w - 40, 190)):
            d.path(Path().M(x, y - 12).Q(x + 2, y - 2, x + 12, y).Q(x + 2, y + 2, x, y + 12).Q(x - 2, y + 2, x - 12, y)
                   .Q(x - 2, y - 2, x, y - 12).Z(), "#f3c44d", st=False)


def logo(d):
    w, h = d.w, d.h
    cx, cy = w / 2, h / 2 - 40
    R = 250
    d.circle(cx, cy + 12, R + 14, SHADOW, st=False, op=0.2)
    d.circle(cx, cy, R + 14, d.shade("#8fbf7a", hi=0.3), st=(OUT, 6))
    d.circle(cx, cy, R, d.vgrad([(0, "#a8d6ee"), (60, "#d8eef2"), (100, "#fdf1da")]), st=(OUT, 4))
    # sun, hills, meadow (kept inside the disc)
    d.circle(cx - 120, cy - 120, 46, "#fff1c6", st=False)
    d.circle(cx - 120, cy - 120, 70, d.rgrad([(0, "#fff1c6", 0.6), (100, "#fff1c6", 0)]), st=False)
    d.path(Path().M(cx - R * 0.97, cy + 60).Q(cx - 120, cy - 40, cx + 20, cy + 40).Q(cx + 140, cy - 30, cx + R * 0.97,
           cy + 50).Q(cx + R * 0.8, cy + R * 0.6, cx, cy + R).Q(cx - R * 0.8, cy + R * 0.6, cx - R * 0.97, cy + 60).Z(),
           d.vgrad([(0, "#b7d4a8"), (100, "#9cc184")]), st=False)
    d.path(Path().M(cx - R * 0.92, cy + 110).Q(cx - 60, cy + 40, cx + R * 0.92, cy + 110).Q(cx + R * 0.6, cy + R * 0.85,
           cx, cy + R).Q(cx - R * 0.6, cy + R * 0.85, cx - R * 0.92, cy + 110).Z(),
           d.vgrad([(0, "#b6da92"), (100, "#94c176")]), st=False)
    d.circle(cx, cy, R, None, st=(OUT, 4))
    # three singers
    place_animal(d, animals_a.rabbit, 150, cx + 110, cy + 150, sing=True)
    place_animal(d, animals_a.sheep, 140, cx - 100, cy + 160, sing=True)
    place_animal(d, animals_a.chick, 100, cx + 10, cy + 190, sing=True)
    for x, y, s, c in ((cx - 40, cy - 120, 26, "#8a6343"), (cx + 70, cy - 150, 22, "#e9785f"),
                       (cx + 150, cy - 60, 18, "#8a6343"), (cx - 170, cy - 20, 18, "#e9785f")):
        note(d, x, y, s, c)
    # an empty ribbon across the bottom: the title is written on it by the game
    rw, ry = 420, cy + R - 10
    for s in (-1, 1):
        d.path(Path().M(cx + s * (rw - 40), ry - 10).L(cx + s * (rw + 40), ry - 10).L(cx + s * (rw + 10), ry + 35)
               .L(cx + s * (rw + 40), ry + 80).L(cx + s * (rw - 40), ry + 80).Z(), dark("#e9785f", 0.15))
    d.path(Path().M(cx - rw, ry - 40).Q(cx, ry - 70, cx + rw, ry - 40).L(cx + rw, ry + 50).Q(cx, ry + 20, cx - rw, ry + 50)
           .Z(), d.vgrad([(0, "#f4a98a"), (100, "#e9785f")]), st=(OUT, 5))
    d.path(Path().M(cx - rw + 20, ry - 28).Q(cx, ry - 56, cx + rw - 20, ry - 28), None, st=(WHITE, 4), sop=0.5)


def menu_background(d):
    w, h = d.w, d.h
    d.rect(0, 0, w, h, d.vgrad([(0, "#9fd0ea"), (60, "#cbe6ef"), (100, "#fdf1da")]), st=False)
    d.circle(260, 170, 320, d.rgrad([(0, "#fff6d8", 0.85), (45, "#fff1cf", 0.3), (100, "#fff1cf", 0)]), st=False)
    d.circle(260, 170, 70, "#fff6dc", st=False)
    rnd = random.Random(8)
    for x, y, s in ((640, 150, 1.0), (1320, 110, 0.8), (1700, 230, 0.6), (980, 260, 0.5)):
        for dx, dy, r in ((-60, 10, 40), (0, -14, 56), (62, 6, 42)):
            d.circle(x + dx * s, y + dy * s, r * s, "#fffdf6", st=False)
        d.rect(x - 70 * s, y + 2 * s, 140 * s, 40 * s, "#fffdf6", st=False, rx=20 * s)
    wn._ridge(d, w, 620, 260, [(2, 0.6), (5, 0.4)], 31, d.vgrad([(0, "#c3dbbb"), (100, "#acc9a4")]))
    wn._ridge(d, w, 720, 200, [(3, 0.6), (7, 0.4)], 17, d.vgrad([(0, "#a9d08e"), (100, "#94c07c")]))
    ground = Path().M(0, 760).Q(w * 0.3, 720, w * 0.55, 750).Q(w * 0.8, 780, w, 740).L(w, h).L(0, h).Z()
    d.path(ground, d.vgrad([(0, "#b6da92"), (100, "#94c176")]), st=(dark("#a8cf88", 0.3), 3))
    for _ in range(160):
        x, y = rnd.uniform(0, w), rnd.uniform(780, h - 10)
        c = rnd.choice(["#fffaf0", "#fbe08a", "#f6b9b4", "#bcdcf0"])
        d.circle(x, y, rnd.uniform(3, 5.5), c, st=False)
    with d.g(tx=150, ty=820, s=0.9):
        wn.tree(d, 0)
    with d.g(tx=1780, ty=830, s=0.85):
        wn.tree(d, 2)
    with d.g(tx=1620, ty=800, s=0.6):
        wn.tree(d, 1)
    with d.g(tx=380, ty=900, s=0.8):
        wn.bush(d)
    for i, x in enumerate((300, 520, 1440, 1560, 1700)):
        with d.g(tx=x, ty=960 + (i % 2) * 40, s=1.2):
            wn.flower(d, i % 4)
    # a little choir in the foreground
    choir = ((animals_a.cow, 200, 640), (animals_b.bear, 190, 820), (animals_a.duck, 140, 990),
             (animals_b.fox, 160, 1140), (animals_b.penguin, 160, 1290))
    for fn, ht, x in choir:
        place_animal(d, fn, ht, x, 980, sing=True)
    for i in range(7):
        x = 620 + i * 110 + rnd.uniform(-20, 20)
        y = 660 - (i % 3) * 60 + rnd.uniform(-20, 20)
        note(d, x, y, rnd.uniform(18, 26), rnd.choice(["#8a6343", "#e9785f", "#6f9d6a"]))
