"""The meadow itself: sky, hills, ground, plateau, pond and the small things
that stand on the ground (rocks, trees, flowers, a bush, fence, clouds, the
placement slot marker). Ground-standing pieces are drawn on the ground point
(0, 0) with y up negative; backdrops are drawn on their full canvas."""

import math
import random

from animal_kit import WHITE, Path, dark, light
from svglib import OUT, SHADOW, smooth_closed, smooth_open

GRASS = "#a8cf88"
GRASS_DK = "#86b46b"
LEAF = "#8fbd74"
EARTH = "#b98a5e"
STONE = "#c4b9aa"


# ---------------------------------------------------------------- backdrops

def sky(d):
    d.rect(0, 0, d.w, d.h, d.vgrad([(0, "#9fd0ea"), (55, "#cbe6ef"), (100, "#fdf1da")]), st=False)
    # a warm sun glow at the top-left, where all the light comes from
    d.circle(700, 260, 620, d.rgrad([(0, "#fff6d8", 0.85), (40, "#fff1cf", 0.35), (100, "#fff1cf", 0)]),
             st=False)
    d.circle(700, 260, 120, "#fff6dc", st=False, op=0.9)


def _ridge(d, w, base, amp, waves, seed, fill, top_pts=None):
    rnd = random.Random(seed)
    pts = []
    steps = 40
    phase = [rnd.uniform(0, 6.3) for _ in waves]
    for i in range(steps + 1):
        x = w * i / steps
        y = base
        for (k, a), ph in zip(waves, phase):
            y -= a * amp * (0.5 + 0.5 * math.sin(x / w * math.pi * 2 * k + ph))
        pts.append((x, y))
    p = smooth_open(pts)
    p.L(w, d.h + 2).L(0, d.h + 2).Z()
    d.path(p, fill)
    if top_pts is not None:
        top_pts.extend(pts)
    return pts


def hills_far(d):
    pts = []
    _ridge(d, d.w, d.h - 260, 440, [(3, 0.5), (7, 0.3), (13, 0.2)], 3,
           d.vgrad([(0, "#c3dbbb"), (100, "#acc9a4")]), pts)
    rnd = random.Random(11)
    # distant copses sitting on the far slopes
    for (x, y) in pts[1:-1:2]:
        tx, ty = x + rnd.uniform(-40, 40), y + rnd.uniform(40, 90)
        for k in range(3):
            r = rnd.uniform(14, 22)
            d.circle(tx + k * 20, ty - r * (1.4 if k == 1 else 1.0), r, "#a3c39c", st=False)
    _ridge(d, d.w, d.h - 80, 260, [(5, 0.6), (11, 0.4)], 5, d.vgrad([(0, "#b7d4a8"), (100, "#a5c796")]))


def hills_near(d):
    pts = []
    _ridge(d, d.w, d.h - 120, 420, [(4, 0.55), (9, 0.3), (17, 0.15)], 21,
           d.vgrad([(0, "#a9d08e"), (100, "#94c07c")]), pts)
    rnd = random.Random(5)
    for (x, y) in pts[2:-2:3]:
        cx = x + rnd.uniform(-40, 40)
        for k in range(rnd.randint(2, 4)):
            r = rnd.uniform(28, 46)
            tx = cx + k * r * 1.1
            d.rect(tx - 5, y + 40 - 30, 10, 34, "#8a6343", st=False)
            d.circle(tx, y + 10 - r * 0.8, r, d.shade("#86b46b", hi=0.3), st=(dark("#86b46b", 0.35), 2))
    # hedgerow lines
    for i in range(9):
        x0 = d.w * (i + rnd.uniform(0.1, 0.4)) / 9
        d.path(smooth_open([(x0, d.h - 60), (x0 + 180, d.h - 90), (x0 + 420, d.h - 70)]), None,
               st=("#86b46b", 14), sop=0.7)


def ground(d):
    w, h = d.w, d.h
    rnd = random.Random(7)
    pts = []
    for i in range(33):
        x = w * i / 32
        pts.append((x, 70 + 40 * math.sin(i * 1.3) + rnd.uniform(-14, 14)))
    p = smooth_open(pts)
    p.L(w, h + 2).L(0, h + 2).Z()
    d.path(p, d.vgrad([(0, "#b6da92"), (35, GRASS), (100, "#94c176")]), st=(dark(GRASS, 0.3), 3))
    # soft patches of light and shade
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(180, h - 40)
        c = light(GRASS, 0.35) if rnd.random() < 0.5 else dark(GRASS, 0.12)
        d.ellipse(x, y, rnd.uniform(120, 320), rnd.uniform(30, 70), c, st=False, op=0.25)
    # a worn footpath winding along the meadow
    path_pts = [(x, 760 + 120 * math.sin(x / 900.0)) for x in range(-100, w + 200, 400)]
    d.path(smooth_open(path_pts), None, st=("#d9c29a", 90), sop=0.55)
    d.path(smooth_open(path_pts), None, st=("#e6d3ae", 50), sop=0.5)
    # grass tufts
    for _ in range(420):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(150, h - 20)
        s = rnd.uniform(0.7, 1.3) * (0.6 + 0.6 * y / h)
        _tuft(d, x, y, s, dark(GRASS, rnd.uniform(0.15, 0.3)))
    # tiny flowers
    for _ in range(260):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(160, h - 20)
        _tiny_flower(d, rnd, x, y)


def _tuft(d, x, y, s, c):
    """A tuft of grass standing on (x, y), s times the usual size."""
    d.path(Path().M(x - 9 * s, y).Q(x - 8 * s, y - 10 * s, x - 12 * s, y - 18 * s)
           .Q(x - 3 * s, y - 10 * s, x, y - 22 * s).Q(x + 3 * s, y - 10 * s, x + 11 * s, y - 16 * s)
           .Q(x + 7 * s, y - 8 * s, x + 9 * s, y).Z(), c, st=False)


def _tiny_flower(d, rnd, x, y):
    """Five petals of a random colour and size round a yellow heart at (x, y)."""
    c = rnd.choice(["#fffaf0", "#fbe08a", "#f6b9b4", "#bcdcf0"])
    r = rnd.uniform(3.5, 6)
    for k in range(5):
        a = k * 1.2566
        d.circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.75, c, st=False)
    d.circle(x, y, r * 0.6, "#f3b34d", st=False)


def ground_below(d):
    """The meadow past the world's bottom edge. The camera shows it only while it stands at
    that edge with the bottom bar over the view's lowest strip, so it carries on the
    ground's lowest colour with its shade, tufts and flowers, and has no path or edge."""
    w, h = d.w, d.h
    rnd = random.Random(11)
    d.rect(0, 0, w, h, "#94c176", st=False)
    for _ in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(20, h - 20)
        c = light(GRASS, 0.35) if rnd.random() < 0.5 else dark(GRASS, 0.12)
        d.ellipse(x, y, rnd.uniform(120, 320), rnd.uniform(30, 60), c, st=False, op=0.25)
    for _ in range(110):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(30, h - 10)
        s = rnd.uniform(0.7, 1.3) * 1.2
        _tuft(d, x, y, s, dark(GRASS, rnd.uniform(0.15, 0.3)))
    for _ in range(70):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(20, h - 12)
        _tiny_flower(d, rnd, x, y)


def upper_ground(d):
    w, h = d.w, d.h
    # cliff face: warm earth with stone bands, wider at the bottom
    face = Path().M(40, 150).Q(w / 2, 120, w - 40, 150).L(w - 10, h - 6).Q(w / 2, h + 4, 10, h - 6).Z()
    d.path(face, d.vgrad([(0, "#c99b6c"), (100, "#a87c55")]))
    rnd = random.Random(3)
    for _ in range(14):
        x, y = rnd.uniform(60, w - 60), rnd.uniform(220, h - 30)
        d.ellipse(x, y, rnd.uniform(16, 34), rnd.uniform(9, 16), d.shade(STONE, hi=0.3), st=(dark(EARTH, 0.3), 2.2))
    for y in (240, 310):
        d.path(smooth_open([(30, y), (w * 0.3, y - 10), (w * 0.6, y + 8), (w - 30, y - 4)]), None,
               st=(dark(EARTH, 0.15), 3), sop=0.6)
    # grassy top with a soft overhanging lip
    top = smooth_closed([(20, 150), (120, 60), (w * 0.3, 30), (w * 0.6, 26), (w - 120, 48), (w - 16, 140),
                         (w - 120, 196), (w * 0.5, 204), (120, 196)], 1.0)
    d.path(top, d.vgrad([(0, "#bde09a"), (100, "#98c478")]), st=(dark(GRASS, 0.35), 3))
    for i in range(30):
        x = 70 + (w - 140) * i / 29
        y = 196 - 8 * math.sin(i * 1.3)
        d.ellipse(x, y + 4, 22, 12, "#98c478", st=False)
    for _ in range(46):
        x, y = rnd.uniform(100, w - 100), rnd.uniform(60, 180)
        s = rnd.uniform(0.8, 1.2)
        d.path(Path().M(x - 9 * s, y).Q(x - 8 * s, y - 10 * s, x - 12 * s, y - 18 * s)
               .Q(x - 3 * s, y - 10 * s, x, y - 22 * s).Q(x + 3 * s, y - 10 * s, x + 11 * s, y - 16 * s)
               .Q(x + 7 * s, y - 8 * s, x + 9 * s, y).Z(), dark(GRASS, 0.2), st=False)


def water(d):
    w, h = d.w, d.h
    cx, cy = w / 2.0, h / 2.0 + 10
    rim = smooth_closed([(cx - w * 0.48, cy), (cx - w * 0.3, cy - h * 0.36), (cx + w * 0.1, cy - h * 0.42),
                         (cx + w * 0.46, cy - h * 0.22), (cx + w * 0.47, cy + h * 0.18),
                         (cx + w * 0.12, cy + h * 0.4), (cx - w * 0.34, cy + h * 0.34)], 1.0)
    d.path(rim, d.shade("#e6d3ae", hi=0.3), st=(dark("#d9c29a", 0.3), 3))
    pond = smooth_closed([(cx - w * 0.44, cy), (cx - w * 0.28, cy - h * 0.3), (cx + w * 0.1, cy - h * 0.35),
                          (cx + w * 0.42, cy - h * 0.18), (cx + w * 0.43, cy + h * 0.15),
                          (cx + w * 0.1, cy + h * 0.33), (cx - w * 0.32, cy + h * 0.28)], 1.0)
    d.path(pond, d.vgrad([(0, "#8fc6de"), (100, "#6aa9c8")]), st=(dark("#6aa9c8", 0.3), 3))
    for (x, y, rx) in ((cx - 140, cy - 30, 90), (cx + 80, cy + 20, 130), (cx + 230, cy - 40, 60)):
        d.path(Path().M(x - rx, y).Q(x, y - 12, x + rx, y), None, st=(WHITE, 5), sop=0.55)
    d.ellipse(cx - 180, cy - 50, 70, 14, WHITE, st=False, op=0.35)
    for (x, y, r) in ((cx + 160, cy + 40, 30), (cx - 60, cy + 60, 24), (cx + 290, cy - 10, 20)):
        d.path(Path().M(x, y).L(x + r, y - r * 0.2).Q(x + r * 0.6, y + r * 0.8, x - r * 0.4, y + r * 0.5)
               .Q(x - r, y, x - r * 0.5, y - r * 0.4).Q(x, y - r * 0.6, x + r * 0.8, y - r * 0.45).Z(),
               d.shade("#8fbd74"), st=(dark("#8fbd74", 0.35), 2))
    d.circle(cx + 150, cy + 30, 8, "#f6b9b4", st=(OUT, 2))
    for x0 in (cx - w * 0.44, cx + w * 0.4):
        for k in range(5):
            x = x0 + k * 12
            top = cy - 110 - (k % 3) * 24
            d.line([(x, cy + 20), (x - 4, top)], "#7fa86a", 5)
            if k % 2 == 0:
                d.rect(x - 9, top - 4, 10, 30, "#9a6a44", rx=5, st=(OUT, 2))


# ---------------------------------------------------------------- ground pieces

def rock(d, big):
    s = 1.5 if big else 1.0
    d.ellipse(0, -4, 70 * s, 7 * s, SHADOW, st=False, op=0.16, fx=True)
    pts = [(-70, -4), (-62, -52), (-24, -84), (22, -88), (58, -56), (70, -6)]
    if big:
        pts = [(-72, -4), (-66, -46), (-36, -80), (4, -92), (44, -78), (70, -40), (72, -4)]
    p = smooth_closed([(x * s, y * s) for x, y in pts], 0.8)
    d.path(p, d.shade(STONE, hi=0.4, lo=0.2))
    d.path(Path().M(-40 * s, -60 * s).Q(-20 * s, -78 * s, 6 * s, -80 * s), None, st=(WHITE, 5), sop=0.6)
    d.path(Path().M(10 * s, -30 * s).Q(30 * s, -40 * s, 46 * s, -30 * s), None, st=(dark(STONE, 0.25), 3))
    d.path(smooth_closed([(-66 * s, -6), (-60 * s, -30 * s), (-40 * s, -20 * s), (-20 * s, -8 * s)], 0.8),
           "#9cc77e", st=False, op=0.85)


def tree(d, kind):
    trunk = "#9a6a44"
    if kind == 0:       # round oak
        d.ellipse(0, -6, 150, 12, SHADOW, st=False, op=0.16, fx=True)
        d.path(Path().M(-26, 0).Q(-18, -120, -24, -220).L(22, -220).Q(16, -120, 28, 0).Z(), d.shade(trunk))
        d.limb([(0, -200), (40, -260)], trunk, 16)
        blobs = [(-90, -300, 80), (80, -300, 84), (0, -380, 100), (-60, -420, 70), (70, -420, 74), (0, -270, 90)]
        for x, y, r in blobs:
            d.circle(x, y, r + 3, dark(LEAF, 0.35), st=False)
        for x, y, r in blobs:
            d.circle(x, y, r, d.shade(LEAF, hi=0.35), st=False)
        for x, y in ((-80, -420), (-10, -440), (-110, -320), (40, -360)):
            d.ellipse(x, y, 28, 16, light(LEAF, 0.45), st=False, op=0.6)
        for x, y in ((60, -330), (-40, -300), (100, -400), (-70, -380)):
            d.circle(x, y, 8, "#f08a7a", st=(OUT, 2))
    elif kind == 1:     # pine
        d.ellipse(0, -6, 110, 10, SHADOW, st=False, op=0.16, fx=True)
        d.rect(-16, -110, 32, 110, d.shade(trunk), rx=8)
        pine = "#79a86e"
        for k, (y, hw) in enumerate(((-100, 120), (-220, 96), (-330, 72), (-430, 48))):
            p = Path().M(-hw, y).Q(-hw * 0.4, y - 40, 0, y - 150).Q(hw * 0.4, y - 40, hw, y)
            p.Q(0, y + 24, -hw, y).Z()
            d.path(p, d.shade(pine, hi=0.35))
            d.path(Path().M(-hw * 0.6, y - 12).Q(-hw * 0.3, y - 50, -hw * 0.05, y - 110), None,
                   st=(light(pine, 0.4), 6), sop=0.6)
    else:               # blossom
        d.ellipse(0, -6, 140, 12, SHADOW, st=False, op=0.16, fx=True)
        d.path(Path().M(-20, 0).Q(-8, -100, -40, -200).L(-14, -210).Q(10, -150, 20, -200).L(40, -190)
               .Q(18, -100, 24, 0).Z(), d.shade("#a7785a"))
        blossom = "#f6c6c0"
        blobs = [(-100, -270, 70), (90, -280, 76), (-10, -350, 96), (-80, -380, 60), (60, -390, 66)]
        for x, y, r in blobs:
            d.circle(x, y, r + 3, dark(blossom, 0.3), st=False)
        for x, y, r in blobs:
            d.circle(x, y, r, d.shade(blossom, hi=0.4), st=False)
        rnd = random.Random(9)
        for _ in range(30):
            x, y = rnd.uniform(-140, 140), rnd.uniform(-430, -230)
            if any((x - bx) ** 2 + (y - by) ** 2 < (r - 10) ** 2 for bx, by, r in blobs):
                d.circle(x, y, rnd.uniform(4, 7), WHITE, st=False, op=0.85)


FLOWERS = [("#fffaf0", "#f3b34d"), ("#f08a7a", "#f6c27a"), ("#9fcbe6", "#fffaf0"), ("#ffd866", "#8a6343")]


def flower(d, kind):
    petal, centre = FLOWERS[kind]
    stem = "#7fa86a"
    top = (-70, -80, -62, -96)[kind]
    d.ellipse(0, -3, 22, 3, SHADOW, st=False, op=0.15, fx=True)
    d.limb([(0, 0), (2, top / 2), (0, top)], stem, 4.5, smooth=True)
    d.path(Path().M(1, -18).Q(18, -30, 22, -22).Q(14, -12, 1, -14).Z(), d.shade(LEAF), st=(OUT, 2))
    d.path(Path().M(0, -30).Q(-18, -42, -20, -34).Q(-12, -24, 0, -26).Z(), d.shade(LEAF), st=(OUT, 2))
    if kind == 0 or kind == 3:
        k = 8 if kind == 0 else 12
        r = 14 if kind == 0 else 18
        for i in range(k):
            a = math.tau * i / k
            d.ellipse(math.cos(a) * r * 0.9, top + math.sin(a) * r * 0.9, r * 0.55, r * 0.3, petal,
                      st=(OUT, 1.6))
        for i in range(k):
            a = math.tau * i / k
            d.ellipse(math.cos(a) * r * 0.9, top + math.sin(a) * r * 0.9, r * 0.45, r * 0.2, petal, st=False)
        d.circle(0, top, r * 0.5, d.shade(centre), st=(OUT, 1.8))
    elif kind == 1:
        p = Path().M(-14, top - 14).L(-7, top - 4).L(0, top - 18).L(7, top - 4).L(14, top - 14)
        p.Q(16, top + 10, 0, top + 12).Q(-16, top + 10, -14, top - 14).Z()
        d.path(p, d.shade(petal), st=(OUT, 2))
    else:
        for (x, y) in ((-10, top + 10), (6, top + 18), (0, top)):
            d.path(Path().M(x - 9, y + 6).Q(x - 10, y - 10, x, y - 10).Q(x + 10, y - 10, x + 9, y + 6)
                   .L(x + 5, y + 3).L(x + 2, y + 7).L(x - 2, y + 3).L(x - 6, y + 7).Z(), d.shade(petal), st=(OUT, 2))
        d.limb([(0, top + 24), (-6, top + 14), (-10, top + 6)], stem, 3, outline=False)


def bush(d):
    d.ellipse(0, -5, 105, 8, SHADOW, st=False, op=0.16, fx=True)
    blobs = [(-70, -40, 38), (70, -42, 40), (-30, -70, 46), (30, -76, 48), (0, -40, 50)]
    for x, y, r in blobs:
        d.circle(x, y, r + 3, dark(LEAF, 0.35), st=False)
    for x, y, r in blobs:
        d.circle(x, y, r, d.shade(LEAF, hi=0.35), st=False)
    d.rect(-104, -24, 208, 20, LEAF, st=False, rx=10)
    for x, y in ((-50, -56), (10, -96), (52, -60), (-10, -40), (80, -30)):
        d.circle(x, y, 6.5, "#e9785f", st=(OUT, 1.8))
        d.circle(x - 2, y - 2, 2, WHITE, st=False)


def fence(d):
    wood = "#c99b6c"
    w = d.w
    d.rect(-4, 44, w + 8, 16, d.shade(wood, hi=0.3), rx=6, st=(OUT, 2.4))
    d.rect(-4, 94, w + 8, 16, d.shade(wood, hi=0.3), rx=6, st=(OUT, 2.4))
    for x in (w * 0.25, w * 0.75):
        d.path(Path().M(x - 14, d.h - 8).L(x - 14, 24).L(x, 8).L(x + 14, 24).L(x + 14, d.h - 8).Z(),
               d.shade(wood, hi=0.3), st=(OUT, 2.4))
        d.line([(x - 4, 30), (x - 4, d.h - 20)], light(wood, 0.35), 3)
    d.rect(0, d.h - 10, w, 8, "#4b3f36", st=False, op=0.12)


def cloud(d, kind):
    w, h = d.w, d.h
    shapes = [
        [(0.2, 0.62, 0.2), (0.4, 0.42, 0.28), (0.62, 0.48, 0.24), (0.8, 0.64, 0.17)],
        [(0.18, 0.64, 0.16), (0.36, 0.46, 0.22), (0.55, 0.4, 0.26), (0.74, 0.52, 0.2), (0.88, 0.68, 0.11)],
        [(0.28, 0.6, 0.22), (0.5, 0.42, 0.3), (0.72, 0.6, 0.2)],
    ][kind]
    base = h * 0.8
    for x, y, r in shapes:
        d.circle(x * w, y * h + 6, r * h * 1.05, "#c9d9e6", st=False, op=0.55)
    for x, y, r in shapes:
        d.circle(x * w, y * h, r * h, d.shade("#fffdf6", hi=0.2, lo=0.06, cy=20), st=False)
    d.rect(shapes[0][0] * w, base - h * 0.2, (shapes[-1][0] - shapes[0][0]) * w, h * 0.2, "#fffdf6", st=False)
    d.ellipse(w / 2, base, (shapes[-1][0] - shapes[0][0]) * w / 2 + h * 0.1, h * 0.06, "#dce8f0", st=False)


def slot(d):
    w, h = d.w, d.h
    d.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, "#5f7f4a", st=False, op=0.18)
    d.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, None, st=("#fffaf0", 3), sop=0.45)
    d.ellipse(w / 2, h / 2 - 2, w / 2 - 18, h / 2 - 11, "#fffaf0", st=False, op=0.12)
