"""Shared parts for the animal figures and the writer that turns one drawing
function into the four files each kind needs (figure, singing figure, book
icon, locked silhouette).

Drawing convention: a kind's function draw(d, sing) draws the animal standing
on the ground point (0, 0), y growing downward (so the figure lies at y < 0),
facing LEFT. Sizes are free; the writer scales the drawing to the kind's
height in pixels. Light comes from the top-left: main shapes use d.shade().
"""

import math

from svglib import BLUSH, EYE, OUT, SHADOW, WHITE, Doc, Path, dark, fit_canvas, light

MOUTH_IN = "#7a3b34"
TONGUE = "#f08c8c"
NOSE_PINK = "#e98a8a"

FIGURE_LINE_PX = 2.6   # outline width on the world figures, in final pixels
ICON_LINE_PX = 4.2     # outline width on the 256 px book icons
ICON_BOX = 216         # the animal fits inside this square on a 256 px icon


# ---------------------------------------------------------------- face parts

def eye(d, x, y, r, look=0.0):
    """One big glossy eye; look shifts the pupil sideways (negative = left)."""
    d.ellipse(x, y, r * 0.82, r, EYE, st=False)
    d.circle(x - r * 0.28 + look, y - r * 0.4, r * 0.36, WHITE, st=False)
    d.circle(x + r * 0.3 + look, y + r * 0.38, r * 0.15, WHITE, st=False)


def eyes(d, x, y, r, gap):
    """Two eyes of a head turned slightly left: the far (left) eye a bit smaller."""
    eye(d, x - gap / 2.0, y, r * 0.92)
    eye(d, x + gap / 2.0, y, r)


def blush(d, x, y, rx, ry=None):
    d.ellipse(x, y, rx, ry if ry else rx * 0.55, BLUSH, st=False, op=0.45)


def smile(d, x, y, w):
    """A small 'w' shaped mouth centred at x."""
    p = Path().M(x - w, y - w * 0.15).Q(x - w * 0.5, y + w * 0.6, x, y)
    p.Q(x + w * 0.5, y + w * 0.6, x + w, y - w * 0.15)
    d.path(p, None, st=(OUT, d.sw * 0.85))


def open_mouth(d, x, y, rx, ry):
    d.ellipse(x, y, rx, ry, MOUTH_IN, st=(OUT, d.sw * 0.85))
    d.ellipse(x, y + ry * 0.42, rx * 0.6, ry * 0.42, TONGUE, st=False)


def mouth(d, x, y, w, sing):
    if sing:
        open_mouth(d, x, y + w * 0.55, w * 0.75, w * 0.95)
    else:
        smile(d, x, y, w)


def wide_mouth(d, sing, open_at, smile_at):
    """The mouth of a muzzle: open_at (x, y, rx, ry) when singing, a smile
    smile_at (x, y, w) when not; the two shapes sit at their own places."""
    if sing:
        open_mouth(d, *open_at)
    else:
        smile(d, *smile_at)


def beak(d, x, y, size, color, sing):
    """A small bird beak pointing left, opening when singing."""
    s = size
    if sing:
        d.path(Path().M(x + s * 0.2, y - s * 0.15).Q(x - s * 0.9, y - s * 0.55, x - s * 1.25, y - s * 0.35)
               .Q(x - s * 0.6, y + s * 0.9, x + s * 0.2, y + s * 0.35).Z(), MOUTH_IN, st=(OUT, d.sw * 0.85))
        d.path(Path().M(x + s * 0.3, y - s * 0.6).Q(x - s * 0.7, y - s * 1.1, x - s * 1.3, y - s * 0.45)
               .Q(x - s * 0.5, y - s * 0.25, x + s * 0.3, y - s * 0.05).Z(), color)
        d.path(Path().M(x + s * 0.3, y + s * 0.15).Q(x - s * 0.5, y + s * 0.35, x - s * 1.0, y + s * 0.3)
               .Q(x - s * 0.5, y + s * 0.9, x + s * 0.3, y + s * 0.65).Z(), dark(color, 0.08))
    else:
        d.path(Path().M(x + s * 0.3, y - s * 0.5).Q(x - s * 0.7, y - s * 0.75, x - s * 1.25, y - s * 0.05)
               .Q(x - s * 0.5, y + s * 0.55, x + s * 0.3, y + s * 0.45).Z(), color)
        d.line([(x - s * 1.1, y - s * 0.02), (x + s * 0.2, y)], OUT, d.sw * 0.7)


# ---------------------------------------------------------------- body parts

def leg(d, x, top, w, color, bottom=0.0, foot=None, foot_h=None):
    """A stubby rounded leg from top down to the ground, with an optional
    differently coloured foot (hoof, sock) at the bottom."""
    h = bottom - top
    d.rect(x - w / 2.0, top, w, h, d.shade(color, hi=0.25), rx=w * 0.45)
    if foot:
        fh = foot_h if foot_h else w * 0.55
        d.rect(x - w / 2.0, bottom - fh, w, fh, foot, rx=w * 0.4)


def legs(d, xs, top, w, color, bottom=0.0, foot=None, foot_h=None):
    """A pair of like legs (the far pair or the near pair) at the x positions xs."""
    for x in xs:
        leg(d, x, top, w, color, bottom, foot, foot_h)


def ground_shadow(d, cx, rx):
    d.ellipse(cx, -5, rx, 5, SHADOW, st=False, op=0.16, fx=True)


def spikes_arc(cx, cy, rx, ry, a0, a1, count, depth):
    """Points of a zig-zag crown along an ellipse arc (for hedgehog spines)."""
    pts = []
    for i in range(count * 2 + 1):
        a = math.radians(a0 + (a1 - a0) * i / (count * 2))
        k = 1.0 + (depth if i % 2 else 0.0)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


def note(d, x, y, s, color="#8a6343"):
    """A small music note (used on the logo, the menu and the tutor)."""
    d.ellipse(x, y, s * 0.55, s * 0.4, color, st=False)
    d.rect(x + s * 0.4, y - s * 1.6, s * 0.16, s * 1.6, color, st=False)
    d.path(Path().M(x + s * 0.56, y - s * 1.6).Q(x + s * 1.1, y - s * 1.3, x + s * 1.0, y - s * 0.8)
           .Q(x + s * 0.9, y - s * 1.15, x + s * 0.56, y - s * 1.2).Z(), color, st=False)


# ---------------------------------------------------------------- the writer

def _figure(draw, scale):
    def fig(d, sing):
        with d.g(s=scale):
            draw(d, sing)
    return fig


def place_animal(d, draw, height, x, y, sing=False):
    """Draw a kind into another picture: ground point at (x, y), given height."""
    m = Doc()
    draw(m, False)
    s = height / -m.bounds[1]
    with d.g(tx=x, ty=y, s=s):
        draw(d, sing)


def write_animal(reg, kind, draw, height):
    probe = Doc()
    draw(probe, False)
    b = probe.bounds
    if b[3] > 4.0:
        raise ValueError("%s reaches below its ground line (%.1f)" % (kind, b[3]))
    scale = height / -b[1]
    fig = _figure(draw, scale)

    w, h, below = fit_canvas(lambda d: fig(d, False), extra=[lambda d: fig(d, True)])
    for suffix, sing in (("", False), ("_Sing", True)):
        d = Doc(w, h, sw=FIGURE_LINE_PX)
        with d.g(tx=w / 2.0, ty=h - below):
            fig(d, sing)
        reg.write("Sprites/Animals/%s%s" % (kind, suffix), d, "bottom-centre",
                  "world figure, facing left" + (", mouth open" if sing else ""))

    # Book icon and locked silhouette: the same drawing fitted into 256 x 256.
    bw, bh = b[2] - b[0], b[3] - b[1]
    k = ICON_BOX / max(bw, bh)
    tx = 128 - (b[0] + bw / 2.0) * k
    ty = 128 - (b[1] + bh / 2.0) * k
    for suffix, flat in (("_Icon", None), ("_Shadow", SHADOW)):
        d = Doc(256, 256, flat=flat, sw=ICON_LINE_PX)
        with d.g(tx=tx, ty=ty, s=k):
            draw(d, False)
        reg.write("Sprites/Animals/%s%s" % (kind, suffix), d, "centre",
                  "collection book icon" if not flat else "locked silhouette (#4b3f36)")
    return w, h


__all__ = ["eye", "eyes", "blush", "smile", "open_mouth", "mouth", "wide_mouth", "beak", "leg", "legs",
           "ground_shadow",
           "spikes_arc", "note", "write_animal", "place_animal", "OUT", "EYE", "WHITE", "BLUSH",
           "MOUTH_IN", "TONGUE", "NOSE_PINK", "light", "dark", "Path"]
