"""Places in the meadow: the four camps (Forest, Snow, Jungle, Savannah, in the
order of the game's camp types), the camp spot and for-sale markers, the two
locked areas with their blockers, and the padlock sign. All drawn on their full
canvas (y down)."""

import math
import random

from animal_kit import WHITE, Path, dark, light, note
from svglib import OUT, SHADOW, smooth_closed, smooth_open

WOOD = "#c99b6c"
WOOD_DK = "#9a6a44"
GOLD = "#f3c44d"


def _patch(d, cx, cy, rx, ry, color, edge):
    d.ellipse(cx, cy + 6, rx + 6, ry + 4, SHADOW, st=False, op=0.12)
    d.ellipse(cx, cy, rx, ry, d.vgrad([(0, light(color, 0.2)), (100, color)]), st=(edge, 3))


def _log(d, x, y, length, r):
    d.rect(x - length / 2, y - r, length, 2 * r, d.shade(WOOD_DK, hi=0.3), rx=r)
    d.ellipse(x - length / 2 + r * 0.4, y, r * 0.55, r, d.shade("#e8c999"), st=(OUT, 2.2))
    d.ellipse(x - length / 2 + r * 0.4, y, r * 0.25, r * 0.5, None, st=(WOOD_DK, 1.6))


def _fire(d, x, y, s=1.0):
    for a in (-30, 30):
        with d.g(tx=x, ty=y, rot=a):
            d.rect(-34 * s, -7 * s, 68 * s, 14 * s, d.shade(WOOD_DK), rx=7 * s, st=(OUT, 2.2))
    d.path(Path().M(x - 26 * s, y).Q(x - 30 * s, y - 40 * s, x - 6 * s, y - 70 * s).Q(x - 4 * s, y - 44 * s, x + 6 * s,
           y - 40 * s).Q(x + 12 * s, y - 62 * s, x + 8 * s, y - 84 * s).Q(x + 34 * s, y - 50 * s, x + 26 * s, y).Z(),
           d.vgrad([(0, "#f7b35a"), (100, "#ec7d4f")]), st=(dark("#ec7d4f", 0.35), 2.4))
    d.path(Path().M(x - 12 * s, y).Q(x - 14 * s, y - 24 * s, x, y - 42 * s).Q(x + 14 * s, y - 24 * s, x + 12 * s, y)
           .Z(), "#ffe08a", st=False)
    d.circle(x, y - 30 * s, 110 * s, d.rgrad([(0, "#ffd98a", 0.35), (100, "#ffd98a", 0)]), st=False)


# Each camp is two pictures on the same 600 x 300 canvas and pivot: its ground (the patch
# and what lies flat on it) and what stands on it (tent, igloo, trees, lanterns, ...). The
# standing pieces all meet the ground along the back of the patch, STAND_BASE px from the
# top, so the game sorts them as one with the player and the animals. The five spots sit in
# a shallow arc across the front half of the patch (y 250..282), clear of every piece.
STAND_BASE = 204


def camp_forest(d):
    w, h = d.w, d.h
    _patch(d, w / 2, h - 70, 280, 58, "#c9a77a", dark("#c9a77a", 0.3))
    _log(d, 176, STAND_BASE + 14, 100, 13)


def camp_forest_stand(d):
    w = d.w
    b = STAND_BASE
    # a pine at the back left and a small tent at the back right
    for k, (y, hw) in enumerate(((b - 4, 60), (b - 50, 48), (b - 92, 34))):
        d.path(Path().M(100 - hw, y).Q(100 - hw * 0.3, y - 30, 100, y - 80).Q(100 + hw * 0.3, y - 30, 100 + hw, y)
               .Q(100, y + 12, 100 - hw, y).Z(), d.shade("#79a86e"))
    d.path(Path().M(430, b).L(505, b - 128).L(590, b).Z(), d.shade("#f1c8a0"), st=True)
    d.path(Path().M(505, b - 128).L(487, b).L(523, b).Z(), dark("#f1c8a0", 0.3), st=(OUT, 2.4))
    d.line([(505, b - 128), (515, b - 146)], OUT, 3)
    # the fire in its ring of stones, at the back of the patch
    cx, cy = w / 2, b - 10
    for i in range(10):
        a = math.tau * i / 10
        d.ellipse(cx + math.cos(a) * 56, cy + math.sin(a) * 14, 13, 8, d.shade("#c4b9aa"), st=(OUT, 2.2))
    _fire(d, cx, cy, 0.9)


def camp_snow(d):
    w, h = d.w, d.h
    _patch(d, w / 2, h - 70, 280, 58, "#eef4f8", "#9fb8c8")
    for x, y in ((60, 40), (250, 30), (540, 30), (300, 80), (20, 120)):
        d.circle(x, y, 4, WHITE, st=False, op=0.9)


def camp_snow_stand(d):
    b = STAND_BASE
    dy = b - 212
    # igloo at the back right
    d.path(Path().M(350, 212 + dy).Q(350, 90 + dy, 465, 90 + dy).Q(580, 90 + dy, 580, 212 + dy).Z(),
           d.shade("#f7fbfd", lo=0.2))
    for y in (128, 168):
        d.line([(362 if y == 168 else 374, y + dy), (568 if y == 168 else 556, y + dy)], "#b7cbd8", 2.4)
    for x, y in ((415, 108), (495, 108), (395, 148), (465, 148), (535, 148), (425, 188), (505, 188)):
        d.line([(x, y - 18 + dy), (x, y + 18 + dy)], "#b7cbd8", 2.4)
    d.path(Path().M(435, 212 + dy).Q(435, 164 + dy, 465, 164 + dy).Q(495, 164 + dy, 495, 212 + dy).Z(), "#5d6f7d",
           st=True)
    # snowman at the back left
    sy = b - 230
    d.circle(110, 188 + sy, 42, d.shade("#fbfdff", lo=0.18))
    d.circle(110, 124 + sy, 30, d.shade("#fbfdff", lo=0.18))
    d.rect(86, 86 + sy, 48, 14, "#6d5a4c", rx=4)
    d.rect(96, 60 + sy, 28, 32, "#6d5a4c", rx=4)
    d.circle(100, 120 + sy, 3.5, "#3a2a22", st=False)
    d.circle(118, 120 + sy, 3.5, "#3a2a22", st=False)
    d.path(Path().M(106, 130 + sy).L(86, 134 + sy).L(106, 136 + sy).Z(), "#f0a04b", st=(OUT, 1.6))
    d.rect(84, 146 + sy, 54, 10, "#e9785f", rx=5)
    d.rect(122, 150 + sy, 10, 30, "#e9785f", rx=5)
    # a garland of little lights between them, high over the patch
    pts = [(150, 96), (250, 126), (350, 112)]
    d.path(smooth_open(pts), None, st=(OUT, 2))
    for i, t in enumerate((0.1, 0.3, 0.5, 0.7, 0.9)):
        x = 150 + 200 * t
        y = 96 + 26 * math.sin(math.pi * t) + 10 * t
        c = ("#f3c44d", "#e9785f", "#9fcbe6", "#9cc77e", "#f6b9b4")[i]
        d.circle(x, y + 8, 7, c, st=(OUT, 1.8))


def camp_jungle(d):
    w, h = d.w, d.h
    _patch(d, w / 2, h - 70, 280, 58, "#9cc77e", dark("#9cc77e", 0.35))


def camp_jungle_stand(d):
    w = d.w
    b = STAND_BASE
    # big leaves at the back
    for x, a, c in ((120, -24, "#6fa366"), (480, 24, "#6fa366"), (200, -8, "#86b46b"), (400, 10, "#86b46b")):
        with d.g(tx=x, ty=b - 6, rot=a):
            p = Path().M(0, 0).Q(-70, -80, 0, -190).Q(70, -80, 0, 0).Z()
            d.path(p, d.shade(c, hi=0.3))
            d.line([(0, -4), (0, -170)], dark(c, 0.3), 3)
            for k in range(1, 5):
                d.line([(0, -38 * k), (-30, -38 * k + 22)], dark(c, 0.3), 2)
                d.line([(0, -38 * k), (30, -38 * k + 22)], dark(c, 0.3), 2)
    # mushrooms along the back of the patch, on both sides of the drum
    rnd = random.Random(4)
    for i, x in enumerate((70, 150, 220, 380, 450, 530)):
        y = b + 4 + rnd.uniform(-4, 4)
        s = rnd.uniform(0.85, 1.15)
        d.rect(x - 7 * s, y - 28 * s, 14 * s, 28 * s, d.shade("#fbf1de"), rx=6 * s)
        d.path(Path().M(x - 24 * s, y - 22 * s).Q(x - 22 * s, y - 50 * s, x, y - 52 * s)
               .Q(x + 22 * s, y - 50 * s, x + 24 * s, y - 22 * s).Q(x, y - 28 * s, x - 24 * s, y - 22 * s).Z(),
               d.shade("#e9785f" if i % 2 else "#f0a04b"))
        d.circle(x - 8 * s, y - 38 * s, 3.5 * s, WHITE, st=False)
        d.circle(x + 8 * s, y - 42 * s, 2.5 * s, WHITE, st=False)
    # a bongo drum at the back in the middle
    cx, cy = w / 2, b - 4
    d.path(Path().M(cx - 34, cy - 60).L(cx + 34, cy - 60).L(cx + 24, cy).L(cx - 24, cy).Z(), d.shade("#c98a56"))
    for x in (-20, 0, 20):
        d.line([(cx + x * 1.2, cy - 56), (cx + x, cy - 4)], dark("#c98a56", 0.3), 2)
    d.ellipse(cx, cy - 60, 34, 10, d.shade("#f3e3c4"))


def camp_savannah(d):
    w, h = d.w, d.h
    _patch(d, w / 2, h - 70, 280, 58, "#e6cf94", dark("#e6cf94", 0.3))
    # picnic blanket in perspective, checked peach and cream, at the back of the patch
    x0, x1, y0, y1 = 200, 400, STAND_BASE - 22, STAND_BASE + 26
    d.path(Path().M(x0 + 24, y0).L(x1 - 24, y0).L(x1, y1).L(x0, y1).Z(), "#fff1dc", st=True)
    for i in range(6):
        if i % 2 == 0:
            t0, t1 = i / 6.0, (i + 1) / 6.0
            a0 = x0 + 24 + (x1 - x0 - 48) * t0
            a1 = x0 + 24 + (x1 - x0 - 48) * t1
            b0 = x0 + (x1 - x0) * t0
            b1 = x0 + (x1 - x0) * t1
            d.path(Path().M(a0, y0).L(a1, y0).L(b1, y1).L(b0, y1).Z(), "#f4a98a", st=False, op=0.7)
    for t in (1 / 3.0, 2 / 3.0):
        y = y0 + (y1 - y0) * t
        xa = x0 + 24 * (1 - t)
        xb = x1 - 24 * (1 - t)
        d.path(Path().M(xa, y - 7).L(xb, y - 7).L(xb + 3, y + 7).L(xa - 3, y + 7).Z(), "#f4a98a", st=False,
               op=0.45)
    d.path(Path().M(x0 + 24, y0).L(x1 - 24, y0).L(x1, y1).L(x0, y1).Z(), None, st=True)
    for x in (10, 590):
        for k in (-8, 0, 8):
            d.line([(x, h - 36), (x + k * 1.6, h - 80 - abs(k) * 2)], "#d9b86a", 4)


def camp_savannah_stand(d):
    b = STAND_BASE
    # flat-topped acacia at the back, a little left of the middle
    d.path(Path().M(250, b).Q(260, b - 70, 230, b - 120).L(246, b - 124).Q(268, b - 90, 280, b - 110).L(290, b - 104)
           .Q(270, b - 60, 270, b).Z(), d.shade(WOOD_DK))
    d.path(smooth_closed([(110, b - 120), (180, b - 160), (280, b - 170), (380, b - 152), (420, b - 116),
                          (320, b - 100), (200, b - 100)], 1.0), d.shade("#9cb86a", hi=0.3))
    # basket on the blanket
    d.rect(330, b - 30, 52, 30, d.shade("#d9a86c"), rx=6)
    d.path(Path().M(338, b - 30).Q(356, b - 62, 374, b - 30), None, st=(OUT, 5))
    d.path(Path().M(338, b - 30).Q(356, b - 62, 374, b - 30), None, st=("#d9a86c", 2.5))
    # lanterns on poles at the back corners of the patch
    for x in (44, 556):
        d.line([(x, b), (x, 60)], WOOD_DK, 6)
        lx = x + (20 if x < 300 else -20)
        d.line([(x, 60), (lx, 60)], WOOD_DK, 5)
        d.circle(lx, 100, 60, d.rgrad([(0, "#ffd98a", 0.4), (100, "#ffd98a", 0)]), st=False)
        d.line([(lx, 60), (lx, 74)], OUT, 2)
        d.rect(lx - 13, 74, 26, 36, d.shade("#f7c873"), rx=9)
        d.rect(lx - 9, 70, 18, 6, "#8a6343", rx=2)


def camp_spot(d):
    w, h = d.w, d.h
    d.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, "#fff4dc", st=False, op=0.35)
    d.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, None, st=("#e9a25f", 4), sop=0.85)
    d.ellipse(w / 2, h / 2, w / 2 - 16, h / 2 - 10, None, st=("#fff4dc", 3), sop=0.8)
    with d.g(tx=w / 2 - 4, ty=h / 2 + 6, sy=0.55, sx=1.0):
        note(d, 0, 0, 12, "#c98a56")


def sign_board(d, shadow, post_top, margin, top, height, rx):
    """A wooden board on a post standing in the middle of the picture: the
    post from post_top down to the ground, the board inset by margin at the
    sides, from top for height, with a lighter frame 10 px inside its edge."""
    w, h = d.w, d.h
    d.ellipse(w / 2, h - 8, shadow[0], shadow[1], SHADOW, st=False, op=0.16)
    d.rect(w / 2 - 9, post_top, 18, h - post_top - 6, d.shade(WOOD_DK), rx=6)
    d.rect(margin, top, w - 2 * margin, height, d.shade(WOOD, hi=0.3), rx=rx)
    d.rect(margin + 10, top + 10, w - 2 * margin - 20, height - 20, None, rx=rx - 6, st=(light(WOOD, 0.35), 3))


def camp_locked(d):
    w = d.w
    sign_board(d, (70, 8), 70, 14, 20, 96, 16)
    # a coin: this place is for sale
    cx, cy = w / 2, 68
    d.circle(cx, cy, 30, d.shade(GOLD, hi=0.4))
    d.circle(cx, cy, 21, None, st=(dark(GOLD, 0.25), 3))
    d.path(Path().M(cx - 3, cy - 12).L(cx + 5, cy - 12).L(cx + 5, cy + 12).L(cx - 3, cy + 12).Z(), dark(GOLD, 0.25),
           st=False)
    for x in (34, w - 34):
        d.circle(x, 40, 4, "#8a6343", st=False)
    d.path(Path().M(w - 50, 112).Q(w - 30, 130, w - 44, 150).Q(w - 60, 136, w - 50, 112).Z(), "#9cc77e")


def wind_island(d):
    w, h = d.w, d.h
    # little clouds under the island
    for x, y, r in ((260, 760, 60), (340, 790, 50), (1080, 740, 70), (1160, 780, 50), (700, 860, 40)):
        d.circle(x, y, r, "#fffdf6", st=False, op=0.85)
    # rocky underside hanging below the grass
    under = Path().M(120, 520).Q(260, 600, 420, 680).Q(560, 840, 700, 880).Q(840, 840, 980, 680).Q(1140, 600, 1280, 520)
    under.Z()
    d.path(under, d.vgrad([(0, "#c99b6c"), (100, "#8a6343")]))
    for y, c in ((600, "#b4855a"), (700, "#a07450")):
        d.path(smooth_open([(260, y), (500, y + 30), (700, y + 10), (940, y + 30), (1140, y)]), None,
               st=(c, 6), sop=0.8)
    for x, l in ((420, 120), (620, 160), (860, 110), (1000, 90)):
        d.path(smooth_open([(x, 640), (x + 10, 640 + l * 0.5), (x - 6, 640 + l)]), None, st=("#7a5a3c", 4))
    # grassy top surface
    top = smooth_closed([(90, 500), (200, 380), (460, 330), (800, 320), (1120, 350), (1300, 420), (1310, 520),
                         (1100, 570), (700, 580), (300, 570)], 1.0)
    d.path(top, d.vgrad([(0, "#c3e3a0"), (100, "#98c478")]), st=(dark("#98c478", 0.35), 3))
    for i in range(26):
        x = 140 + 1120 * i / 25
        y = 560 + 8 * math.sin(i * 1.7)
        d.path(Path().M(x - 16, y - 8).Q(x - 8, y + 18, x, y + 24).Q(x + 8, y + 14, x + 16, y - 6).Z(), "#98c478",
               st=False)
    # windmill on the right
    bx = 1010
    d.path(Path().M(bx - 70, 470).L(bx - 46, 200).L(bx + 46, 200).L(bx + 70, 470).Z(), d.shade("#fbf1de"))
    d.path(Path().M(bx - 60, 206).Q(bx, 110, bx + 60, 206).Z(), d.shade("#8fb382"))
    d.path(Path().M(bx - 20, 470).L(bx - 20, 420).Q(bx, 396, bx + 20, 420).L(bx + 20, 470).Z(), "#9a6a44")
    d.circle(bx, 300, 18, "#9fcbe6", st=True)
    hub = (bx, 206)
    for a in (20, 110, 200, 290):
        with d.g(tx=hub[0], ty=hub[1], rot=a):
            d.rect(-5, -190, 10, 190, "#9a6a44", rx=4, st=(OUT, 2.4))
            d.rect(6, -180, 44, 130, "#fff6e4", rx=6, st=(OUT, 2.4), op=0.95)
            for k in range(1, 4):
                d.line([(6, -180 + 32 * k), (50, -180 + 32 * k)], "#c9b495", 2)
    d.circle(hub[0], hub[1], 14, d.shade("#c99b6c"))
    # flowers and a fence on the island
    rnd = random.Random(6)
    for _ in range(30):
        x, y = rnd.uniform(200, 1200), rnd.uniform(380, 540)
        d.circle(x, y, rnd.uniform(4, 6), rnd.choice(["#fffaf0", "#fbe08a", "#f6b9b4"]), st=False)
    for x in range(180, 500, 80):
        d.rect(x, 420, 10, 56, d.shade("#c99b6c"), rx=3, st=(OUT, 2))
    d.rect(176, 436, 316, 9, "#c99b6c", rx=4, st=(OUT, 2))


def wind_island_block(d):
    w, h = d.w, d.h
    rnd = random.Random(12)
    blobs = []
    cx, cy, rx, ry = 700, 470, 640, 400
    for row in range(7):
        for col in range(10):
            x = 60 + col * 142 + rnd.uniform(-30, 30)
            y = 70 + row * 130 + rnd.uniform(-25, 25)
            e = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if e > 1.0:
                continue
            edge = min(x, w - x, y, h - 14 - y) - 6
            r = min(rnd.uniform(120, 170) * (1.15 - 0.5 * e), edge)
            if r > 70:
                blobs.append((x, y, r))
    for x, y, r in blobs:
        d.circle(x, y + 10, r, "#c7d6e3", st=False, op=0.9)
    for x, y, r in blobs:
        d.circle(x, y, r, d.shade("#fbfcfd", hi=0.2, lo=0.08, cy=22), st=False)
    for x, y in ((420, 330), (820, 290), (640, 560), (1000, 480)):
        d.path(smooth_open([(x - 110, y), (x - 40, y - 20), (x + 40, y), (x + 110, y - 18)]), None,
               st=("#dbe6ef", 9), sop=0.9)


def deep_cave(d):
    w, h = d.w, d.h
    rockc = "#9c8f86"
    hill = smooth_closed([(40, 880), (90, 520), (260, 260), (560, 120), (900, 130), (1180, 300), (1340, 560),
                          (1370, 880)], 1.0)
    d.path(hill, d.vgrad([(0, "#b4a89e"), (100, "#8a7d74")]))
    d.path(smooth_open([(260, 270), (560, 132), (900, 140), (1150, 290)]), None, st=("#9cc77e", 26))
    for x, y, r in ((300, 420, 60), (1100, 450, 80), (200, 700, 50), (1250, 720, 60), (700, 200, 50)):
        d.ellipse(x, y, r, r * 0.6, dark(rockc, 0.08), st=(dark(rockc, 0.3), 2.4), op=0.7)
    # the dark mouth and the cave floor inside
    mouth = Path().M(260, 880).Q(260, 330, 700, 300).Q(1140, 330, 1140, 880).Z()
    d.path(mouth, d.vgrad([(0, "#3d3340"), (100, "#54475a")]), st=(OUT, 4))
    d.path(Path().M(300, 880).Q(320, 640, 700, 620).Q(1080, 640, 1100, 880).Z(),
           d.vgrad([(0, "#6d5f73"), (100, "#877a8c")]), st=False)
    # stalactites
    for x, l in ((420, 70), (520, 110), (640, 60), (760, 100), (880, 80), (980, 60)):
        top = 330 + abs(700 - x) * 0.18
        d.path(Path().M(x - 20, top).L(x, top + l).L(x + 20, top).Z(), "#6d6072", st=(OUT, 2))
    # glowing crystals and mushrooms
    for x, y, s, c in ((380, 820, 1.0, "#b9a6e6"), (1010, 800, 1.2, "#9fd6e6"), (860, 700, 0.7, "#b9a6e6")):
        d.circle(x, y - 40 * s, 110 * s, d.rgrad([(0, c, 0.45), (100, c, 0)]), st=False)
        for dx, hh, a in ((-18, 60, -14), (0, 90, 0), (20, 54, 16)):
            with d.g(tx=x + dx * s, ty=y, rot=a):
                d.path(Path().M(-12 * s, 0).L(-10 * s, -hh * s).L(0, -(hh + 16) * s).L(10 * s, -hh * s).L(12 * s, 0).Z(),
                       d.shade(c, hi=0.5), st=(OUT, 2.2))
    for x, y in ((560, 840), (600, 850), (1100, 860)):
        d.rect(x - 4, y - 20, 8, 20, "#e8dcc6", rx=3, st=(OUT, 1.8))
        d.path(Path().M(x - 16, y - 16).Q(x, y - 40, x + 16, y - 16).Z(), "#9fe0c8", st=(OUT, 1.8))
        d.circle(x, y - 22, 40, d.rgrad([(0, "#9fe0c8", 0.35), (100, "#9fe0c8", 0)]), st=False)
    # a lantern by the entrance
    d.line([(230, 880), (230, 560)], "#7a5a3c", 7)
    d.line([(230, 560), (290, 560)], "#7a5a3c", 6)
    d.circle(290, 610, 70, d.rgrad([(0, "#ffd98a", 0.5), (100, "#ffd98a", 0)]), st=False)
    d.rect(276, 580, 28, 40, d.shade("#f7c873"), rx=9)


def deep_cave_block(d):
    w, h = d.w, d.h
    rnd = random.Random(2)
    rocks = []
    for y, x0, x1, r in ((800, 350, 1050, 110), (660, 360, 1040, 105), (530, 400, 1000, 100), (420, 480, 920, 92),
                         (350, 600, 800, 70)):
        k = int(round((x1 - x0) / (r * 1.45)))
        for i in range(k + 1):
            rocks.append((x0 + (x1 - x0) * i / max(k, 1) + rnd.uniform(-14, 14), y + rnd.uniform(-12, 12),
                          r * rnd.uniform(0.9, 1.1)))
    for x, y, r in rocks:
        pts = []
        for i in range(8):
            a = math.tau * i / 8 + rnd.uniform(-0.2, 0.2)
            k = rnd.uniform(0.85, 1.05)
            pts.append((x + math.cos(a) * r * k, y + math.sin(a) * r * 0.8 * k))
        d.path(smooth_closed(pts, 0.9), d.shade("#a89c92", hi=0.35, lo=0.2), st=(OUT, 3))
        d.path(Path().M(x - r * 0.5, y - r * 0.45).Q(x - r * 0.1, y - r * 0.7, x + r * 0.3, y - r * 0.55), None,
               st=(WHITE, 6), sop=0.4)
    # vines hanging across the top of the mouth
    for x in range(300, 1120, 70):
        l = rnd.uniform(160, 340)
        pts = [(x, 320), (x + 14, 320 + l * 0.35), (x - 10, 320 + l * 0.7), (x + 6, 320 + l)]
        d.path(smooth_open(pts), None, st=(OUT, 8))
        d.path(smooth_open(pts), None, st=("#7fa86a", 5))
        for t in (0.3, 0.6, 0.9):
            lx, ly = x + rnd.uniform(-6, 6), 320 + l * t
            d.path(Path().M(lx, ly).Q(lx - 20, ly - 6, lx - 22, ly + 8).Q(lx - 8, ly + 10, lx, ly).Z(),
                   d.shade("#8fbd74"), st=(OUT, 2))


def lock_sign(d):
    w = d.w
    sign_board(d, (60, 7), 90, 12, 16, 120, 18)
    cx, cy = w / 2, 84
    d.path(Path().M(cx - 20, cy - 8).L(cx - 20, cy - 26).Q(cx - 20, cy - 48, cx, cy - 48).Q(cx + 20, cy - 48, cx + 20,
           cy - 26).L(cx + 20, cy - 8), None, st=(OUT, 13))
    d.path(Path().M(cx - 20, cy - 8).L(cx - 20, cy - 26).Q(cx - 20, cy - 48, cx, cy - 48).Q(cx + 20, cy - 48, cx + 20,
           cy - 26).L(cx + 20, cy - 8), None, st=("#c4b9aa", 7))
    d.rect(cx - 32, cy - 12, 64, 50, d.shade(GOLD, hi=0.4), rx=10)
    d.circle(cx, cy + 8, 7, dark(GOLD, 0.45), st=False)
    d.rect(cx - 3, cy + 10, 6, 14, dark(GOLD, 0.45), rx=3, st=False)
