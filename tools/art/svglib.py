"""Small SVG authoring kit for the game's art (python3 standard library only).

Everything the game draws is an SVG drawn by the game's own rasteriser
(platform/render/detail/svg_raster.h), which draws a plain subset and leaves
any other text to SDL_image (nanosvg), far slower. So this kit only ever
writes: paths of absolute M, L, H, V, Q, C and Z, rect, circle, ellipse,
polygon, groups with translate, rotate and scale, and linear/radial gradients
in percent or userSpaceOnUse coordinates; strokes always with round joins and
caps. Colours are always #rrggbb; transparency is fill-opacity /
stroke-opacity. No text, no filters, no masks, no CSS.

A Doc records every shape together with its transformed bounding box, so the
figure writers can size a canvas to its content and put the pivot exactly at
the bottom centre. A Doc in "flat" mode paints every shape in one colour and
skips the shapes flagged fx (ground shadows, sparkles): that is how the locked
silhouettes are made from the very same drawing code.
"""

import math
import os
import re
from contextlib import contextmanager

OUT = "#5a4632"      # the warm dark outline used everywhere
EYE = "#3a2a22"      # pupils
WHITE = "#fffdf6"    # highlights (a warm white)
BLUSH = "#f49a8f"
SHADOW = "#4b3f36"   # ground shadows and locked silhouettes


# ---------------------------------------------------------------- colours

def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Blend colour a toward b by t (0..1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.3):
    return mix(c, "#fffaf0", t)


def dark(c, t=0.2):
    return mix(c, "#3a2a1e", t)


# ---------------------------------------------------------------- numbers

def n(v):
    """Short number text: at most two decimals, no trailing zeros."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- affine maths

def mat_mul(m1, m2):
    a1, b1, c1, d1, e1, f1 = m1
    a2, b2, c2, d2, e2, f2 = m2
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2,
            a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)


def mat_apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


# ---------------------------------------------------------------- paths

class Path:
    """Path builder that keeps its points so bounds can be computed."""

    def __init__(self):
        self.parts = []
        self.pts = []

    def _add(self, cmd, *xy):
        self.parts.append(cmd + " ".join(n(v) for v in xy))
        for i in range(0, len(xy), 2):
            self.pts.append((xy[i], xy[i + 1]))
        return self

    def M(self, x, y):
        return self._add("M", x, y)

    def L(self, x, y):
        return self._add("L", x, y)

    def Q(self, x1, y1, x, y):
        return self._add("Q", x1, y1, x, y)

    def C(self, x1, y1, x2, y2, x, y):
        return self._add("C", x1, y1, x2, y2, x, y)

    def Z(self):
        self.parts.append("Z")
        return self

    def d(self):
        return " ".join(self.parts)


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom curve through the points, as a Path."""
    p = Path()
    k = len(points)
    p.M(*points[0])
    for i in range(k):
        p0 = points[(i - 1) % k]
        p1 = points[i]
        p2 = points[(i + 1) % k]
        p3 = points[(i + 2) % k]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        p.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    return p.Z()


def smooth_open(points, tension=1.0):
    """Open Catmull-Rom curve through the points (ends clamped)."""
    p = Path()
    k = len(points)
    p.M(*points[0])
    for i in range(k - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, k - 1)]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        p.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    return p


def poly_path(points, close=True):
    p = Path()
    p.M(*points[0])
    for q in points[1:]:
        p.L(*q)
    return p.Z() if close else p


# ---------------------------------------------------------------- the document

def _stops(stops):
    """Gradient stops [(pct, colour[, opacity])] as SVG <stop> elements."""
    s = ""
    for st in stops:
        op = ' stop-opacity="%s"' % n(st[2]) if len(st) > 2 else ""
        s += '<stop offset="%d%%" stop-color="%s"%s/>' % (st[0], st[1], op)
    return s


class Doc:
    def __init__(self, w=0, h=0, flat=None, sw=3.0):
        self.w, self.h = w, h
        self.flat = flat          # one colour for everything (silhouettes) or None
        self.sw = sw              # outline width in the current local units
        self.body = []
        self.defs = []
        self._grad_cache = {}
        self._mat = [IDENTITY]
        self._indent = 1
        self.bounds = None        # (x0, y0, x1, y1) in document coordinates

    # -- groups
    @contextmanager
    def g(self, tx=0.0, ty=0.0, s=1.0, sx=None, sy=None, rot=0.0, op=None):
        sx = s if sx is None else sx
        sy = s if sy is None else sy
        parts = []
        if tx or ty:
            parts.append("translate(%s %s)" % (n(tx), n(ty)))
        if rot:
            parts.append("rotate(%s)" % n(rot))
        if sx != 1 or sy != 1:
            parts.append("scale(%s %s)" % (n(sx), n(sy)))
        r = math.radians(rot)
        m = (1, 0, 0, 1, tx, ty)
        m = mat_mul(m, (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0))
        m = mat_mul(m, (sx, 0, 0, sy, 0, 0))
        attrs = ""
        if parts:
            attrs += ' transform="%s"' % " ".join(parts)
        if op is not None and self.flat is None:
            attrs += ' opacity="%s"' % n(op)
        self.body.append("  " * self._indent + "<g%s>" % attrs)
        self._mat.append(mat_mul(self._mat[-1], m))
        self._indent += 1
        old_sw = self.sw
        self.sw = old_sw / max(1e-6, (abs(sx) + abs(sy)) / 2.0)
        try:
            yield
        finally:
            self.sw = old_sw
            self._indent -= 1
            self._mat.pop()
            self.body.append("  " * self._indent + "</g>")

    # -- paint
    def _track(self, pts, pad):
        m = self._mat[-1]
        scale = math.sqrt(abs(m[0] * m[3] - m[1] * m[2]))
        pad *= scale
        for (x, y) in pts:
            X, Y = mat_apply(m, x, y)
            if self.bounds is None:
                self.bounds = [X - pad, Y - pad, X + pad, Y + pad]
            else:
                b = self.bounds
                b[0], b[1] = min(b[0], X - pad), min(b[1], Y - pad)
                b[2], b[3] = max(b[2], X + pad), max(b[3], Y + pad)

    def _paint(self, fill, st, op, sop, join):
        a = []
        if self.flat is not None:
            fill = self.flat if fill not in (None, "none") else "none"
            op = None
        a.append('fill="%s"' % (fill if fill else "none"))
        if op is not None and op < 1:
            a.append('fill-opacity="%s"' % n(op))
        width = 0.0
        if st:
            color, width = (OUT, self.sw) if st is True else st
            if self.flat is not None:
                color = self.flat
                sop = None
            a.append('stroke="%s" stroke-width="%s"' % (color, n(width)))
            if sop is not None and sop < 1:
                a.append('stroke-opacity="%s"' % n(sop))
            if join:
                a.append('stroke-linejoin="round" stroke-linecap="round"')
        return " ".join(a), width / 2.0

    def _emit(self, tag, geo, fill, st, op, sop, fx, pts, join=True):
        if fx and self.flat is not None:
            return
        paint, pad = self._paint(fill, st, op, sop, join)
        self.body.append("  " * self._indent + "<%s %s %s/>" % (tag, geo, paint))
        self._track(pts, pad)

    def ellipse(self, cx, cy, rx, ry, fill, st=True, op=None, sop=None, fx=False):
        geo = 'cx="%s" cy="%s" rx="%s" ry="%s"' % (n(cx), n(cy), n(rx), n(ry))
        pts = [(cx - rx, cy - ry), (cx + rx, cy - ry), (cx - rx, cy + ry), (cx + rx, cy + ry)]
        self._emit("ellipse", geo, fill, st, op, sop, fx, pts)

    def circle(self, cx, cy, r, fill, st=True, op=None, sop=None, fx=False):
        geo = 'cx="%s" cy="%s" r="%s"' % (n(cx), n(cy), n(r))
        pts = [(cx - r, cy - r), (cx + r, cy - r), (cx - r, cy + r), (cx + r, cy + r)]
        self._emit("circle", geo, fill, st, op, sop, fx, pts)

    def rect(self, x, y, w, h, fill, rx=0.0, st=True, op=None, sop=None, fx=False):
        geo = 'x="%s" y="%s" width="%s" height="%s"' % (n(x), n(y), n(w), n(h))
        if rx:
            rx = min(rx, w / 2.0, h / 2.0)
            geo += ' rx="%s" ry="%s"' % (n(rx), n(rx))
        pts = [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
        self._emit("rect", geo, fill, st, op, sop, fx, pts)

    def path(self, p, fill, st=True, op=None, sop=None, fx=False):
        self._emit("path", 'd="%s"' % p.d(), fill, st, op, sop, fx, p.pts)

    def poly(self, points, fill, st=True, op=None, sop=None, fx=False):
        geo = 'points="%s"' % " ".join("%s,%s" % (n(x), n(y)) for x, y in points)
        self._emit("polygon", geo, fill, st, op, sop, fx, points)

    def line(self, points, color=OUT, width=None, op=None, fx=False, smooth=False):
        """An open stroked polyline (or smooth curve) with round ends."""
        p = smooth_open(points) if smooth else poly_path(points, close=False)
        self.path(p, None, st=(color, width if width is not None else self.sw), sop=op, fx=fx)

    def limb(self, points, color, width, outline=True, smooth=False):
        """A thick rounded limb: an outline-coloured stroke under a coloured one."""
        p = smooth_open(points) if smooth else poly_path(points, close=False)
        if outline:
            self.path(p, None, st=(OUT, width + 2 * self.sw))
        self.path(p, None, st=(color, width))

    # -- gradients
    def _gradient(self, key, element):
        """The fill that points at the gradient known by key, written into the
        picture's defs once (element(gid) gives its markup); flat pictures get
        their one colour instead."""
        if self.flat is not None:
            return self.flat
        if key not in self._grad_cache:
            gid = "g%d" % len(self._grad_cache)
            self._grad_cache[key] = gid
            self.defs.append(element(gid))
        return "url(#%s)" % self._grad_cache[key]

    def shade(self, base, hi=0.38, lo=0.14, cx=32, cy=26, r=85):
        """Soft radial shading lit from the top-left, in bounding-box percent."""
        return self._gradient(
            ("r", base, hi, lo, cx, cy, r),
            lambda gid: '<radialGradient id="%s" cx="%d%%" cy="%d%%" r="%d%%" fx="%d%%" fy="%d%%">'
                        '<stop offset="0%%" stop-color="%s"/><stop offset="55%%" stop-color="%s"/>'
                        '<stop offset="100%%" stop-color="%s"/></radialGradient>'
                        % (gid, cx, cy, r, cx, cy, light(base, hi), base, dark(base, lo)))

    def vgrad(self, stops, x1=0, y1=0, x2=0, y2=100):
        """Linear gradient in bounding-box percent; stops = [(pct, colour[, opacity])]."""
        return self._gradient(
            ("l", tuple(stops), x1, y1, x2, y2),
            lambda gid: '<linearGradient id="%s" x1="%d%%" y1="%d%%" x2="%d%%" y2="%d%%">%s'
                        '</linearGradient>' % (gid, x1, y1, x2, y2, _stops(stops)))

    def rgrad(self, stops, cx=50, cy=50, r=50):
        """Radial gradient in bounding-box percent; stops = [(pct, colour[, opacity])]."""
        return self._gradient(
            ("rr", tuple(stops), cx, cy, r),
            lambda gid: '<radialGradient id="%s" cx="%d%%" cy="%d%%" r="%d%%">%s'
                        '</radialGradient>' % (gid, cx, cy, r, _stops(stops)))

    # -- output
    def svg(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("  <defs>")
            out.extend("    " + x for x in self.defs)
            out.append("  </defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------- checks and output

_ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "polygon",
                 "linearGradient", "radialGradient", "stop"}
_COLOR_ATTR = re.compile(r'(fill|stroke|stop-color)="([^"]*)"')
_HEX = re.compile(r"^#[0-9a-f]{6}$")


def check_svg(text, name):
    """Refuse anything outside the subset the game's SVG loader draws well."""
    for tag in re.findall(r"<\s*([A-Za-z][\w:-]*)", text):
        if tag not in _ALLOWED_TAGS:
            raise ValueError("%s: element <%s> is not allowed" % (name, tag))
    for bad in ("class=", "style=", "filter", "mask", "<text", "clip-path"):
        if bad in text:
            raise ValueError("%s: '%s' is not allowed" % (name, bad))
    for attr, val in _COLOR_ATTR.findall(text):
        if val == "none" or val.startswith("url(#"):
            continue
        if not _HEX.match(val):
            raise ValueError("%s: %s=%s is not a #rrggbb colour" % (name, attr, val))
    for g in re.findall(r"<(?:linear|radial)Gradient[^>]*>", text):
        if "userSpaceOnUse" in g:
            continue
        for v in re.findall(r'(?:x1|x2|y1|y2|cx|cy|r|fx|fy)="([^"]*)"', g):
            if not v.endswith("%"):
                raise ValueError("%s: gradient coordinate %s is not in percent" % (name, v))


class Registry:
    """Writes SVG files under assets/ and remembers what ART.md should list."""

    def __init__(self, root):
        self.root = root
        self.entries = []

    def write(self, res_path, doc, pivot, note=""):
        text = doc.svg()
        check_svg(text, res_path)
        full = os.path.join(self.root, res_path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
        self.entries.append((res_path, doc.w, doc.h, pivot, note))


def fit_canvas(draw, pad=4, min_w=0, extra=None):
    """Canvas for a figure drawn around a ground point (0, 0) with y up negative.

    The canvas is as small as its content allows, keeps x = 0 at the exact
    horizontal centre and puts y = 0 on the bottom edge, less the few pixels
    that outlines of the feet reach below the ground: pivot bottom-centre.
    draw(doc) is called on a scratch doc to measure; extra draws (other frames
    that must share the canvas) are measured too. Returns (w, h, below):
    draw with the ground point at (w / 2, h - below).
    """
    x_half, top, below = 0.0, 0.0, 0.0
    for fn in [draw] + list(extra or []):
        d = Doc()
        fn(d)
        b = d.bounds
        x_half = max(x_half, abs(b[0]), abs(b[2]))
        top = max(top, -b[1])
        below = max(below, b[3])
    w = int(math.ceil(max(min_w, 2 * x_half + 2 * pad)))
    if w % 2:
        w += 1
    below = int(math.ceil(below))
    h = int(math.ceil(top + pad)) + below
    return w, h, below
