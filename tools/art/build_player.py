"""The player character: a child in five looks (the default cap and scarf,
and four animal onesies), 3 standing frames and a 6-frame walk cycle, all
facing left on the ground point (0, 0), plus one costume icon per look.

The walk is a real two-segment leg cycle: each leg has a thigh angle and a
knee bend per phase, the arms swing against the legs, and the hip height of
every frame is solved so the planted foot stands exactly on the ground.
"""

import math

from animal_kit import OUT, WHITE, Path, blush, dark, eye, light, smile
from svglib import Doc, fit_canvas

TITLE = "Player"
NOTES = """
Player frames share one canvas for every look, so swapping a costume or a frame
never moves the character. The sprite-library folders hold category "Idle"
(labels 0-2) and "Run" (labels 0-5): file `Idle_<n>.svg` / `Run_<n>.svg`.
The character faces left unmirrored; flip horizontally to face right.
"""

SKIN = "#f8d3b0"
HAIR = "#8a5a3b"
LINE = 2.6

THIGH, SHIN = 21.0, 21.0
LEG_W, ARM_W = 13.0, 10.0
FOOT_RY = 6.0


LOOKS = {
    "Default": dict(top="#9cc28a", sleeve="#9cc28a", legs="#8a6343", shoe="#7a5238", belly=None),
    "Duck": dict(top="#ffd866", sleeve="#ffd866", legs="#ffd866", shoe="#f5a04a", belly="#fff3c4",
                 hood="#ffd866"),
    "Reindeer": dict(top="#b07d52", sleeve="#b07d52", legs="#b07d52", shoe="#6b4a36", belly="#f3dfc2",
                     hood="#b07d52"),
    "Frog": dict(top="#9cc77e", sleeve="#9cc77e", legs="#9cc77e", shoe="#86b869", belly="#e7efc6",
                 hood="#9cc77e"),
    "Cat": dict(top="#f2b36b", sleeve="#f2b36b", legs="#f2b36b", shoe="#fff1dc", belly="#fff1dc",
                hood="#f2b36b"),
}


# ---------------------------------------------------------------- poses

def leg_points(hip, theta, flex):
    """Hip -> knee -> ankle for a thigh angle and knee bend, degrees; positive
    thigh angles swing the leg forward (to the left)."""
    t = math.radians(theta)
    knee = (hip[0] - THIGH * math.sin(t), hip[1] + THIGH * math.cos(t))
    s = math.radians(theta - flex)
    ankle = (knee[0] - SHIN * math.sin(s), knee[1] + SHIN * math.cos(s))
    return [hip, knee, ankle]


def pose(kind, i):
    """Angles for a frame: legs (near, far) as (theta, flex), arms (near, far)
    as (swing, elbow), a breathing lift and a scarf flutter."""
    if kind == "Idle":
        lift = (0.0, -1.6, -0.8)[i]
        return dict(legs=((5, 4), (-4, 4)), arms=((6 + i, 18), (-4 - i, 18)), lift=lift,
                    flutter=(0.0, 0.6, 0.3)[i], lean=0.0)
    phi = math.radians(i * 60.0)

    def leg_angles(p):
        return (30.0 * math.sin(p), 6.0 + 52.0 * max(0.0, math.cos(p)) ** 1.5)

    def arm_angles(p):
        return (-42.0 * math.sin(p), 30.0 + 20.0 * max(0.0, -math.sin(p)))

    return dict(legs=(leg_angles(phi), leg_angles(phi + math.pi)),
                arms=(arm_angles(phi), arm_angles(phi + math.pi)),
                lift=0.0, flutter=1.0 + 0.5 * math.sin(phi * 2), lean=4.0)


# ---------------------------------------------------------------- drawing

def draw_leg(d, pts, color, shoe, look):
    d.limb(pts, color, LEG_W)
    ax, ay = pts[-1]
    if look == "Duck":   # webbed duck feet
        d.path(Path().M(ax + 4, ay - 5).L(ax - 14, ay + 3).Q(ax - 8, ay + 7, ax - 2, ay + 4)
               .Q(ax + 4, ay + 7, ax + 8, ay + 3).Z(), shoe)
    else:
        d.ellipse(ax - 4, ay + 1, 10, FOOT_RY, d.shade(shoe, hi=0.3))
        if look == "Frog":
            for k in (-11, -6):
                d.circle(ax + k, ay + 4, 2.6, light(shoe, 0.2), st=(OUT, d.sw * 0.7))


def draw_arm(d, shoulder, swing, elbow, sleeve):
    a = math.radians(swing)
    el = (shoulder[0] - 13 * math.sin(a), shoulder[1] + 13 * math.cos(a))
    b = math.radians(swing + elbow)
    hand = (el[0] - 12 * math.sin(b), el[1] + 12 * math.cos(b))
    d.limb([shoulder, el, hand], sleeve, ARM_W)
    d.circle(hand[0], hand[1], 5.6, d.shade(SKIN, hi=0.2))


def draw_head(d, look, cx, cy, p):
    L = LOOKS[look]
    hood = L.get("hood")
    if hood:
        # things that sit behind the hood
        if look == "Reindeer":
            for bx, s in ((-14, -1), (10, 1)):
                d.limb([(cx + bx, cy - 26), (cx + bx + 4 * s, cy - 44), (cx + bx + 12 * s, cy - 56)],
                       "#ead6ae", 5.5, smooth=True)
                d.limb([(cx + bx + 3 * s, cy - 40), (cx + bx - 6 * s, cy - 50)], "#ead6ae", 4.5)
            d.ellipse(cx - 30, cy - 16, 11, 5.5, d.shade(hood))
            d.ellipse(cx + 28, cy - 18, 11, 5.5, d.shade(hood))
        if look == "Cat":
            for x0, tip, x1 in ((-30, (-28, -62), -8), (6, (22, -62), 28)):
                d.path(Path().M(cx + x0, cy - 28).Q(cx + tip[0] - 2, cy + tip[1] + 10, cx + tip[0], cy + tip[1])
                       .Q(cx + tip[0] + 8, cy + tip[1] + 14, cx + x1, cy - 34).Z(), d.shade(hood))
            d.path(Path().M(cx + 12, cy - 36).L(cx + 20, cy - 54).L(cx + 24, cy - 36).Z(), "#f6b9b4", st=False)
        if look == "Frog":
            for x in (-14, 14):
                d.circle(cx + x, cy - 30, 13, d.shade(hood))
                d.circle(cx + x, cy - 30, 8, WHITE, st=False)
                eye(d, cx + x - 1, cy - 30, 6.5)
        d.circle(cx + 2, cy, 34, d.shade(hood))
        if look == "Cat":
            for x in (-6, 4, 14):
                d.line([(cx + x, cy - 33), (cx + x + 1, cy - 25)], "#d98f45", 3.5)
        if look == "Duck":
            d.path(Path().M(cx - 2, cy - 32).Q(cx - 8, cy - 50, cx + 4, cy - 52).Q(cx, cy - 44, cx + 6, cy - 33).Z(),
                   hood)
        # the face in the hood's opening
        d.circle(cx - 6, cy + 4, 25, d.shade(light(hood, 0.15), hi=0.2), st=(OUT, d.sw * 0.9))
        d.circle(cx - 6, cy + 5, 22.5, d.shade(SKIN, hi=0.25), st=False)
        d.path(Path().M(cx - 26, cy - 6).Q(cx - 14, cy - 18, cx + 10, cy - 12).Q(cx - 2, cy - 6, cx - 8, cy - 4)
               .Q(cx - 16, cy - 6, cx - 26, cy - 2).Z(), HAIR, st=False)
        fx, fy = cx - 12, cy + 4
        if look == "Duck":
            d.path(Path().M(cx - 24, cy - 20).Q(cx - 50, cy - 22, cx - 52, cy - 12).Q(cx - 40, cy - 6, cx - 20, cy - 12)
                   .Z(), d.shade("#f5a04a", hi=0.3))
            eye(d, cx - 16, cy - 24, 3.5)
            eye(d, cx + 2, cy - 25, 3.8)
        if look == "Reindeer":
            d.circle(cx - 26, cy - 22, 6, d.shade("#e2685a"))
            eye(d, cx - 14, cy - 27, 3.4)
            eye(d, cx + 2, cy - 28, 3.6)
        if look == "Cat":
            d.path(Path().M(cx - 27, cy - 20).L(cx - 20, cy - 20).L(cx - 23.5, cy - 16).Z(), "#e98a8a", st=False)
            for dy in (-2, 3):
                d.line([(cx - 30, cy - 18 + dy), (cx - 42, cy - 20 + dy * 1.5)], OUT, d.sw * 0.6)
    else:
        # default: hair, face, cap
        d.circle(cx + 2, cy - 2, 30, d.shade(HAIR, hi=0.25))
        d.circle(cx - 4, cy + 2, 27, d.shade(SKIN, hi=0.25))
        d.ellipse(cx + 14, cy + 4, 5, 6.5, d.shade(SKIN, hi=0.2), st=(OUT, d.sw * 0.8))   # ear
        d.path(Path().M(cx + 13, cy + 1).Q(cx + 17, cy + 4, cx + 13, cy + 8), None, st=(dark(SKIN, 0.3), d.sw * 0.7))
        d.path(Path().M(cx + 26, cy - 8).Q(cx + 30, cy + 12, cx + 22, cy + 22).Q(cx + 18, cy + 8, cx + 20, cy - 6)
               .Z(), HAIR, st=False)
        cap = "#7fb6d9"
        d.path(Path().M(cx - 30, cy - 6).Q(cx - 30, cy - 38, cx + 2, cy - 38).Q(cx + 34, cy - 38, cx + 32, cy - 4)
               .Q(cx, cy - 12, cx - 30, cy - 6).Z(), d.shade(cap))
        d.path(Path().M(cx - 26, cy - 10).Q(cx - 46, cy - 12, cx - 50, cy - 4).Q(cx - 36, cy + 2, cx - 22, cy - 4)
               .Z(), d.shade(dark(cap, 0.12)))
        d.circle(cx + 4, cy - 39, 4.5, "#fff4dc")
        d.line([(cx + 10, cy - 34), (cx + 20, cy - 14)], light(cap, 0.45), 3.5)
        fx, fy = cx - 12, cy + 8
    eye(d, fx - 7, fy, 4.8)
    eye(d, fx + 8, fy, 5.2)
    blush(d, fx - 14, fy + 9, 4.5)
    blush(d, fx + 15, fy + 9, 5)
    smile(d, fx + 1, fy + 12, 3.2)


def draw_body(d, look, cx, top, p):
    """Torso from top (shoulders) down to the hips, in the look's colours."""
    L = LOOKS[look]
    d.path(Path().M(cx - 17, top + 4).Q(cx, top - 4, cx + 17, top + 4).Q(cx + 22, top + 24, cx + 19, top + 40)
           .L(cx - 19, top + 40).Q(cx - 22, top + 24, cx - 17, top + 4).Z(), d.shade(L["top"]))
    if look == "Default":
        d.rect(cx - 19.5, top + 30, 39, 12, d.shade(L["legs"]), rx=5)
        d.line([(cx - 6, top + 8), (cx - 6, top + 28)], dark(L["top"], 0.15), d.sw * 0.8)
        d.circle(cx - 10, top + 14, 1.8, "#fff4dc", st=False)
        d.circle(cx - 10, top + 22, 1.8, "#fff4dc", st=False)
    elif L["belly"]:
        d.ellipse(cx - 4, top + 24, 11, 13, L["belly"], st=False)


def draw_tail(d, look, x, y, p):
    f = p["flutter"]
    if look == "Duck":
        d.path(Path().M(x, y - 6).Q(x + 16, y - 14 - f * 2, x + 18, y - 22 - f * 2).Q(x + 10, y - 4, x, y + 4).Z(),
               d.shade("#ffd866"))
    elif look == "Reindeer":
        d.ellipse(x + 4, y - 4, 7, 6, d.shade("#f3dfc2"))
    elif look == "Cat":
        d.limb([(x - 2, y), (x + 12, y - 4 - f), (x + 18, y - 18 - f * 2), (x + 12, y - 28 - f * 2)], "#f2b36b", 7,
               smooth=True)
    elif look == "Frog":
        pass


def draw_scarf(d, cx, top, p):
    red, stripe = "#e9785f", "#fff1dc"
    f = p["flutter"]
    # tail streaming back (to the right), more while running
    ex, ey = cx + 22 + 6 * f, top + 12 - 6 * f
    d.path(Path().M(cx + 8, top + 2).Q(cx + 20, top + 2 - 2 * f, ex, ey - 4).L(ex + 2, ey + 6)
           .Q(cx + 18, top + 12, cx + 8, top + 10).Z(), d.shade(red))
    d.line([(ex - 4, ey - 2), (ex - 3, ey + 5)], stripe, 2.5)
    d.rect(cx - 18, top - 3, 36, 10, d.shade(red), rx=5)
    d.line([(cx - 6, top - 2), (cx - 6, top + 6)], stripe, 2.5)
    d.line([(cx + 6, top - 2), (cx + 6, top + 6)], stripe, 2.5)


def draw_player(d, look, kind, i):
    L = LOOKS[look]
    p = pose(kind, i)
    hip_dx = (-2.0, 3.0)
    (tn, fn), (tf, ff) = p["legs"]
    rel = [leg_points((0, 0), tn, fn), leg_points((0, 0), tf, ff)]
    drop = max(rel[0][-1][1], rel[1][-1][1])
    hip_y = -(FOOT_RY + 0.5) - drop + p["lift"] * 0.3
    lift = p["lift"]
    top = hip_y - 38 + lift            # shoulders
    cx = -p["lean"] * 0.5
    d.ellipse(0, -4, 26, 4, "#4b3f36", st=False, op=0.16, fx=True)

    def legpts(k):
        return [(hip_dx[k] + x, hip_y + y) for (x, y) in rel[k]]

    (sn, en), (sf, ef) = p["arms"]
    draw_arm(d, (cx + 6, top + 7), sf, ef, dark(L["sleeve"], 0.14))
    draw_leg(d, legpts(1), dark(L["legs"], 0.14), dark(L["shoe"], 0.12), look)
    draw_leg(d, legpts(0), L["legs"], L["shoe"], look)
    draw_tail(d, look, cx + 18, top + 34, p)
    draw_body(d, look, cx, top, p)
    if look == "Default":
        draw_scarf(d, cx, top, p)
    draw_head(d, look, cx - 4 - p["lean"] * 0.6, top - 27 + lift * 0.5, p)
    draw_arm(d, (cx - 2, top + 8), sn, en, L["sleeve"])


def frames():
    return [("Idle", i) for i in range(3)] + [("Run", i) for i in range(6)]


def build(reg):
    draws = [(lambda d, lk=look, k=kind, i=i: draw_player(d, lk, k, i))
             for look in LOOKS for kind, i in frames()]
    w, h, below = fit_canvas(draws[0], pad=4, extra=draws[1:])
    for look in LOOKS:
        for kind, i in frames():
            d = Doc(w, h, sw=LINE)
            with d.g(tx=w / 2.0, ty=h - below):
                draw_player(d, look, kind, i)
            what = "standing, breathing" if kind == "Idle" else "walk cycle"
            reg.write("SpriteLibraries/Player_%s/%s_%d" % (look, kind, i), d, "bottom-centre",
                      "%s look, %s frame %d, facing left" % (look, what, i))
    for look in LOOKS:
        m = Doc()
        draw_player(m, look, "Idle", 0)
        b = m.bounds
        k = 216.0 / max(b[2] - b[0], b[3] - b[1])
        d = Doc(256, 256, sw=4.0)
        d.circle(128, 128, 118, light(LOOKS[look]["top"], 0.55), st=False, op=0.55)
        with d.g(tx=128 - (b[0] + b[2]) / 2.0 * k, ty=128 - (b[1] + b[3]) / 2.0 * k, s=k):
            draw_player(d, look, "Idle", 0)
        reg.write("Sprites/Costumes/%s_Icon" % look, d, "centre", "costume icon: the %s look" % look)
