"""Interface pieces: panels, buttons, sliders, toggles, fields, bars, frames and
the 128 px icons. One look throughout: cream and warm-brown rounded shapes, a
soft shadow drawn as the same shape offset down in translucent brown, a light
rim along the top edge (light from the top-left).

Stretchable pieces keep their corners inside the 9-slice border noted in ART.md.
"""

import math

from animal_kit import Path, dark, light, note
from svglib import OUT, SHADOW, WHITE

CREAM = "#fff6e4"
CREAM_DK = "#f1e0c2"
BROWN = "#8a6343"
SAGE = "#8fbf7a"
PEACH = "#f4a98a"
CORAL = "#e9785f"
GOLD = "#f3c44d"
SKY = "#9fcbe6"
GREY = "#c9bfb2"
LINE = "#6b5240"


def _shadow(d, x, y, w, h, r, dy=7, op=0.22):
    d.rect(x, y + dy, w, h, SHADOW, rx=r, st=False, op=op)


def rounded_box(d, x, y, w, h, r, fill, edge=LINE, lw=4, rim=True, sh=True):
    if sh:
        _shadow(d, x, y, w, h, r)
    d.rect(x, y, w, h, fill, rx=r, st=(edge, lw))
    if rim:
        d.rect(x + lw * 1.5, y + lw * 1.5, w - lw * 3, h - lw * 3, None, rx=max(1, r - lw * 1.5),
               st=(WHITE, lw * 0.6), sop=0.55)


# ---------------------------------------------------------------- panels

def panel(d):
    rounded_box(d, 8, 6, d.w - 16, d.h - 20, 36, d.vgrad([(0, "#fffaf0"), (100, CREAM)]))
    d.rect(22, 20, d.w - 44, d.h - 48, None, rx=26, st=(CREAM_DK, 3))


def panel_dark(d):
    rounded_box(d, 8, 6, d.w - 16, d.h - 20, 36, d.vgrad([(0, "#7a5c46"), (100, "#644a38")]), edge="#4a3628")
    d.rect(22, 20, d.w - 44, d.h - 48, None, rx=26, st=("#8e6e55", 3))


def dialogue_box(d):
    rounded_box(d, 8, 6, d.w - 16, d.h - 20, 40, d.vgrad([(0, "#fffaf0"), (100, CREAM)]), lw=5)
    d.rect(22, 20, d.w - 44, d.h - 48, None, rx=28, st=(CREAM_DK, 3))
    # little leaves tucked into the top-left corner (inside the corner slice)
    for a, c in ((-30, SAGE), (10, dark(SAGE, 0.1))):
        with d.g(tx=34, ty=30, rot=a):
            d.path(Path().M(0, 0).Q(8, -14, 0, -26).Q(-8, -14, 0, 0).Z(), c, st=(LINE, 2))


def toast(d):
    w, h = d.w, d.h
    _shadow(d, 8, 8, w - 16, h - 24, (h - 24) / 2.0, dy=6)
    d.rect(8, 8, w - 16, h - 24, d.vgrad([(0, "#7a5c46", 0.94), (100, "#5e4534", 0.94)]), rx=(h - 24) / 2.0,
           st=("#4a3628", 4))
    d.rect(16, 14, w - 32, (h - 24) / 2.0 - 6, WHITE, rx=(h - 24) / 4.0, st=False, op=0.1)


# ---------------------------------------------------------------- buttons

def _button(d, face, lip, pressed=False, disabled=False):
    w, h = d.w, d.h
    r = 40
    top = 10 if pressed else 4
    lip_h = 4 if pressed else 10
    _shadow(d, 6, top + 6, w - 12, h - 18, r, dy=4 if pressed else 6, op=0.2)
    d.rect(6, top + lip_h, w - 12, h - 16 - lip_h + (0 if pressed else 0), lip, rx=r, st=(LINE, 4))
    d.rect(6, top, w - 12, h - 16 - lip_h, d.vgrad([(0, light(face, 0.25)), (100, face)]), rx=r, st=(LINE, 4))
    if not disabled:
        d.rect(22, top + 8, w - 44, (h - 16 - lip_h) * 0.32, WHITE, rx=12, st=False, op=0.35)


def button(d):
    _button(d, SAGE, dark(SAGE, 0.25))


def button_pressed(d):
    _button(d, dark(SAGE, 0.1), dark(SAGE, 0.3), pressed=True)


def button_disabled(d):
    _button(d, GREY, dark(GREY, 0.2), disabled=True)


def button_round(d):
    w = d.w
    d.circle(w / 2, w / 2 + 6, w / 2 - 10, SHADOW, st=False, op=0.22)
    d.circle(w / 2, w / 2 + 3, w / 2 - 10, dark(CREAM_DK, 0.2), st=(LINE, 4))
    d.circle(w / 2, w / 2 - 2, w / 2 - 10, d.vgrad([(0, "#fffaf0"), (100, CREAM_DK)]), st=(LINE, 4))
    d.ellipse(w / 2 - 10, w / 2 - 28, 28, 12, WHITE, st=False, op=0.5)


# ---------------------------------------------------------------- sliders, toggles, fields, bars

def _pill(d, inset, fill, edge=LINE, lw=3, rim=True):
    w, h = d.w, d.h
    d.rect(inset, inset, w - 2 * inset, h - 2 * inset, fill, rx=(h - 2 * inset) / 2.0, st=(edge, lw))
    if rim:
        d.rect(inset + 8, inset + 4, w - 2 * inset - 16, (h - 2 * inset) * 0.3, WHITE, rx=(h - 2 * inset) * 0.15,
               st=False, op=0.35)


def slider_track(d):
    _pill(d, 6, d.vgrad([(0, dark(CREAM_DK, 0.22)), (100, CREAM_DK)]), rim=False)


def slider_fill(d):
    _pill(d, 6, d.vgrad([(0, light(SAGE, 0.25)), (100, SAGE)]))


def level_back(d):
    _pill(d, 4, d.vgrad([(0, "#5e4534"), (100, "#7a5c46")]), edge="#4a3628", rim=False)


def level_fill(d):
    _pill(d, 4, d.vgrad([(0, "#ffe07a"), (100, "#f0a04b")]), edge=dark("#f0a04b", 0.3))


def slider_knob(d):
    w = d.w
    d.circle(w / 2, w / 2 + 4, w / 2 - 8, SHADOW, st=False, op=0.25)
    d.circle(w / 2, w / 2, w / 2 - 8, d.shade("#fffaf0", hi=0.2, lo=0.1), st=(LINE, 4))
    d.circle(w / 2, w / 2, w / 2 - 20, SAGE, st=(dark(SAGE, 0.3), 2))


def toggle(d, on):
    w, h = d.w, d.h
    fill = d.vgrad([(0, dark(SAGE, 0.1)), (100, light(SAGE, 0.15))]) if on else \
        d.vgrad([(0, dark(CREAM_DK, 0.25)), (100, CREAM_DK)])
    d.rect(4, 8, w - 8, h - 16, fill, rx=(h - 16) / 2.0, st=(LINE, 3.5))
    kx = w - h / 2.0 - 2 if on else h / 2.0 + 2
    d.circle(kx, h / 2 + 3, h / 2 - 6, SHADOW, st=False, op=0.25)
    d.circle(kx, h / 2, h / 2 - 6, d.shade("#fffaf0", hi=0.2, lo=0.1), st=(LINE, 3.5))
    if on:
        d.path(Path().M(kx - 8, h / 2).L(kx - 2, h / 2 + 6).L(kx + 9, h / 2 - 6), None, st=(dark(SAGE, 0.2), 4))


def _field(d, r):
    w, h = d.w, d.h
    d.rect(6, 6, w - 12, h - 14, "#fffdf6", rx=r, st=(LINE, 3.5))
    d.rect(10, 10, w - 20, 10, dark(CREAM_DK, 0.1), rx=5, st=False, op=0.5)   # inset shade at the top


def input_field(d):
    _field(d, 22)


def dropdown(d):
    w, h = d.w, d.h
    _shadow(d, 6, 4, w - 12, h - 14, 22, dy=5, op=0.18)
    d.rect(6, 4, w - 12, h - 14, d.vgrad([(0, "#fffaf0"), (100, CREAM)]), rx=22, st=(LINE, 3.5))
    d.line([(w - 70, 16), (w - 70, h - 24)], CREAM_DK, 3)
    cx, cy = w - 38, h / 2 - 4
    d.path(Path().M(cx - 12, cy - 5).L(cx, cy + 7).L(cx + 12, cy - 5), None, st=(BROWN, 6))


def select_frame(d):
    w = d.w
    d.rect(8, 8, w - 16, w - 16, None, rx=34, st=(dark(GOLD, 0.25), 12))
    d.rect(8, 8, w - 16, w - 16, None, rx=34, st=(GOLD, 7))
    d.rect(14, 12, w - 28, w - 28, None, rx=30, st=(WHITE, 2.5), sop=0.6)
    for x, y in ((22, 22), (w - 22, 22), (22, w - 22), (w - 22, w - 22)):
        d.circle(x, y, 9, d.shade("#fff3c4"), st=(dark(GOLD, 0.3), 2.4))


# ---------------------------------------------------------------- icons (128 x 128)

def icon_gold(d):
    d.circle(64, 70, 50, SHADOW, st=False, op=0.2)
    d.circle(64, 64, 50, dark(GOLD, 0.25), st=(OUT, 4.5))
    d.circle(60, 60, 46, d.shade(GOLD, hi=0.5), st=(OUT, 3))
    d.circle(60, 60, 34, None, st=(dark(GOLD, 0.22), 4))
    note(d, 54, 74, 22, dark(GOLD, 0.32))
    d.path(Path().M(28, 46).Q(34, 28, 52, 22), None, st=(WHITE, 5), sop=0.7)


def icon_book(d):
    d.rect(22, 24, 84, 90, SHADOW, rx=10, st=False, op=0.2)
    d.rect(30, 18, 76, 88, "#fffaf0", rx=8, st=(OUT, 4))
    d.line([(100, 26), (100, 98)], CREAM_DK, 3)
    d.rect(20, 14, 76, 90, d.shade(SAGE), rx=10, st=(OUT, 4.5))
    d.rect(20, 14, 16, 90, dark(SAGE, 0.15), rx=8, st=(OUT, 4.5))
    # a paw print on the cover
    cx, cy = 64, 64
    d.ellipse(cx, cy + 6, 13, 11, CREAM, st=False)
    for dx, dy in ((-14, -10), (-5, -18), (6, -18), (15, -10)):
        d.ellipse(cx + dx, cy + dy, 5, 6, CREAM, st=False)
    d.rect(82, 104, 10, 16, CORAL, st=(OUT, 2.5))


def icon_costume(d):
    c = PEACH
    p = Path().M(40, 56).L(14, 74).L(26, 92).L(40, 84).L(40, 120).L(88, 120).L(88, 84).L(102, 92).L(114, 74)
    p.L(88, 56).Q(64, 66, 40, 56).Z()
    d.path(p, d.shade(c), st=(OUT, 4.5))
    # the animal hood: round, with cat ears, and its soft lining showing
    for x0, tip, x1 in ((34, (30, 4), 56), (72, (98, 4), 94)):
        d.path(Path().M(x0, 30).L(tip[0], tip[1]).L(x1, 22).Z(), d.shade(c), st=(OUT, 4))
        d.path(Path().M(x0 + 5, 26).L(tip[0] + 3, tip[1] + 9).L(x1 - 5, 22).Z(), "#f6b9b4", st=False)
    d.circle(64, 38, 30, d.shade(c), st=(OUT, 4.5))
    d.circle(62, 44, 20, d.shade("#fff1dc"), st=(OUT, 3))
    d.circle(55, 44, 3, OUT, st=False)
    d.circle(69, 44, 3, OUT, st=False)
    d.path(Path().M(64, 110).Q(48, 100, 52, 90).Q(57, 84, 64, 92).Q(71, 84, 76, 90).Q(80, 100, 64, 110).Z(), CREAM,
           st=(OUT, 3))


def icon_settings(d):
    pts = []
    for i in range(8):
        a = math.tau * i / 8
        for da, r in ((-0.26, 38), (-0.15, 52), (0.15, 52), (0.26, 38)):
            pts.append((64 + math.cos(a + da) * r, 64 + math.sin(a + da) * r))
    d.poly([(x, y + 5) for x, y in pts], SHADOW, st=False, op=0.2)
    d.poly(pts, d.shade("#b6a79a", hi=0.45), st=(OUT, 4.5))
    d.circle(64, 64, 28, d.shade("#d8ccbf"), st=(OUT, 4))
    d.circle(64, 64, 11, CREAM, st=(OUT, 4))


def icon_gift(d):
    d.rect(18, 52, 92, 64, SHADOW, rx=8, st=False, op=0.2)
    d.rect(22, 52, 84, 60, d.shade(PEACH), rx=8, st=(OUT, 4.5))
    d.rect(14, 38, 100, 22, d.shade(light(PEACH, 0.15)), rx=7, st=(OUT, 4.5))
    d.rect(56, 38, 16, 74, d.shade(SAGE), st=(OUT, 4))
    for s in (-1, 1):
        d.path(Path().M(64, 38).Q(64 + s * 36, 4, 64 + s * 38, 30).Q(64 + s * 30, 40, 64, 38).Z(), d.shade(SAGE),
               st=(OUT, 4))
    d.circle(64, 36, 8, d.shade(SAGE), st=(OUT, 4))


def icon_mic(d):
    d.path(Path().M(34, 58).Q(34, 92, 64, 92).Q(94, 92, 94, 58), None, st=(OUT, 9))
    d.path(Path().M(34, 58).Q(34, 92, 64, 92).Q(94, 92, 94, 58), None, st=(BROWN, 4))
    d.rect(58, 92, 12, 20, BROWN, st=(OUT, 3.5))
    d.rect(40, 110, 48, 10, d.shade(BROWN), rx=5, st=(OUT, 3.5))
    d.rect(44, 12, 40, 68, d.shade(CORAL), rx=20, st=(OUT, 4.5))
    for y in (30, 42, 54):
        d.line([(52, y), (76, y)], dark(CORAL, 0.25), 3)
    d.ellipse(54, 24, 5, 8, WHITE, st=False, op=0.6)


def icon_play(d):
    p = Path().M(40, 22).Q(34, 22, 34, 30).L(34, 98).Q(34, 106, 42, 102).L(102, 70).Q(108, 64, 102, 58).L(42, 24)
    p.Z()
    d.path(p, d.shade(SAGE, hi=0.45), st=(OUT, 5))


def icon_stop(d):
    d.rect(28, 28, 72, 72, d.shade(CORAL, hi=0.4), rx=16, st=(OUT, 5))


def icon_close(d):
    for a in (45, -45):
        with d.g(tx=64, ty=64, rot=a):
            d.rect(-48, -11, 96, 22, OUT, rx=11, st=(OUT, 4.5))
    for a in (45, -45):
        with d.g(tx=64, ty=64, rot=a):
            d.rect(-46, -9, 92, 18, CORAL, rx=9, st=False)
    d.path(Path().M(36, 30).L(54, 48), None, st=(WHITE, 4), sop=0.6)


def icon_lock(d):
    d.path(Path().M(40, 60).L(40, 42).Q(40, 16, 64, 16).Q(88, 16, 88, 42).L(88, 60), None, st=(OUT, 17))
    d.path(Path().M(40, 60).L(40, 42).Q(40, 16, 64, 16).Q(88, 16, 88, 42).L(88, 60), None, st=("#c4b9aa", 9))
    d.rect(24, 54, 80, 62, d.shade(GOLD, hi=0.45), rx=14, st=(OUT, 4.5))
    d.circle(64, 80, 9, dark(GOLD, 0.45), st=False)
    d.rect(60, 82, 8, 18, dark(GOLD, 0.45), rx=4, st=False)


def icon_check(d):
    p = Path().M(20, 66).L(50, 96).L(108, 32)
    d.path(p, None, st=(OUT, 26))
    d.path(p, None, st=(SAGE, 16))
    d.path(Path().M(24, 64).L(50, 90), None, st=(light(SAGE, 0.5), 5), sop=0.7)


def icon_listen(d):
    """An ear with two sound waves: the focus mode listens to one animal."""
    d.path(Path().M(40, 56).Q(40, 20, 70, 20).Q(98, 20, 98, 52).Q(98, 72, 82, 82).Q(72, 90, 72, 102)
           .Q(72, 118, 56, 118).Q(42, 118, 40, 104), None, st=(OUT, 12))
    ear = Path().M(40, 56).Q(40, 20, 70, 20).Q(98, 20, 98, 52).Q(98, 72, 82, 82).Q(72, 90, 72, 102)
    ear.Q(72, 118, 56, 118).Q(42, 118, 40, 104).L(40, 56).Z()
    d.path(ear, d.shade(PEACH, hi=0.45), st=(OUT, 4.5))
    d.path(Path().M(56, 58).Q(56, 36, 72, 36).Q(86, 36, 86, 52).Q(86, 64, 74, 70), None,
           st=(dark(PEACH, 0.3), 5))
    for r in (14, 26):
        d.path(Path().M(24 - r * 0.2, 50 - r).Q(10 - r * 0.6, 64, 24 - r * 0.2, 78 + r), None,
               st=(SAGE, 6))


def icon_camp(d):
    """A small tent by a camp-fire: the camp shop."""
    d.ellipse(64, 112, 52, 8, SHADOW, st=False, op=0.2)
    tent = Path().M(14, 108).L(56, 26).L(98, 108).Z()
    d.path(tent, d.shade(PEACH, hi=0.45), st=(OUT, 4.5))
    d.path(Path().M(56, 26).L(42, 108).L(70, 108).Z(), dark(PEACH, 0.25), st=(OUT, 3.5))
    d.line([(56, 26), (62, 14)], OUT, 4)
    d.path(Path().M(96, 108).Q(90, 96, 100, 84).Q(104, 94, 108, 88).Q(116, 100, 108, 108).Z(),
           d.shade(GOLD, hi=0.5), st=(OUT, 3.5))
    d.path(Path().M(101, 106).Q(98, 100, 103, 94).Q(107, 102, 101, 106).Z(), CORAL, st=False)


def icon_map(d):
    """A folded map with a dotted path and a flag: the area shop."""
    d.rect(14, 28, 100, 84, SHADOW, rx=8, st=False, op=0.2)
    pts = [(14, 26), (46, 18), (82, 26), (114, 18), (114, 102), (82, 110), (46, 102), (14, 110)]
    d.poly(pts, d.shade(CREAM, hi=0.4), st=(OUT, 4.5))
    d.poly([(46, 18), (82, 26), (82, 110), (46, 102)], CREAM_DK, st=(OUT, 3.5))
    d.ellipse(34, 82, 12, 9, SKY, st=False)
    for x, y in ((30, 56), (42, 48), (56, 52), (68, 62), (80, 58)):
        d.circle(x, y, 3.5, CORAL, st=False)
    d.line([(92, 70), (92, 38)], OUT, 4)
    d.poly([(92, 38), (108, 44), (92, 50)], d.shade(SAGE), st=(OUT, 3))
