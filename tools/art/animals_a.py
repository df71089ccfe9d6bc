"""Animal kinds 1-10: Chick, Duck, Rabbit, Frog, Cat, Dog, Pig, Sheep, Cow, Goat.

Each function draws one kind facing left on the ground point (0, 0); see
animal_kit for the conventions.
"""

from animal_kit import (EYE, NOSE_PINK, OUT, WHITE, Path, beak, blush, dark, eye, eyes, ground_shadow,
                        legs, light, mouth, open_mouth, wide_mouth)
from svglib import smooth_closed


def chick(d, sing):
    body = "#ffd866"
    ground_shadow(d, 0, 34)
    for x in (-10, 10):
        d.line([(x, -18), (x, -4)], "#e8913c", d.sw * 1.6)
        d.line([(x - 8, -3), (x + 4, -3)], "#e8913c", d.sw * 1.6)
    d.ellipse(2, -48, 40, 38, d.shade(body))
    # tuft
    d.path(Path().M(-2, -84).Q(-6, -102, 6, -104).Q(0, -96, 6, -86).Z(), body)
    d.path(Path().M(4, -84).Q(10, -98, 20, -96).Q(12, -92, 12, -82).Z(), body)
    # wing
    d.path(Path().M(18, -52).Q(44, -50, 38, -28).Q(24, -26, 14, -36).Z(), d.shade(dark(body, 0.06)))
    eyes(d, -16, -56, 7, 22)
    blush(d, -30, -42, 7)
    blush(d, 6, -42, 7)
    beak(d, -16, -44, 9, "#f5a04a", sing)


def duck(d, sing):
    body, bill = "#fbf5e6", "#f5a04a"
    ground_shadow(d, 6, 44)
    # feet
    for x in (-6, 16):
        d.path(Path().M(x + 6, -14).L(x - 12, -1).L(x + 10, -1).Z(), bill)
    # tail
    d.path(Path().M(40, -40).Q(62, -58, 58, -70).Q(48, -52, 30, -52).Z(), d.shade(body))
    d.ellipse(10, -34, 42, 27, d.shade(body))
    d.path(Path().M(12, -40).Q(44, -46, 44, -22).Q(26, -16, 8, -28).Z(), d.shade(dark(body, 0.07)))
    # neck and head
    d.ellipse(-16, -62, 16, 22, d.shade(body), st=False)
    d.circle(-18, -84, 28, d.shade(body))
    # bill
    if sing:
        d.path(Path().M(-34, -80).Q(-58, -88, -66, -80).Q(-52, -72, -34, -74).Z(), bill)
        d.path(Path().M(-34, -72).Q(-52, -70, -60, -62).Q(-44, -58, -32, -66).Z(), dark(bill, 0.08))
        d.path(Path().M(-36, -74).L(-58, -73).L(-34, -69).Z(), "#7a3b34", st=False)
    else:
        d.path(Path().M(-34, -82).Q(-62, -86, -66, -76).Q(-60, -68, -34, -70).Z(), bill)
        d.line([(-62, -76), (-40, -76)], OUT, d.sw * 0.7)
    eyes(d, -24, -90, 6.5, 20)
    blush(d, -8, -76, 6)


def rabbit(d, sing):
    fur, inner, cream = "#efe3d3", "#f6b9b4", "#fffaf0"
    ground_shadow(d, 8, 44)
    # far legs
    d.ellipse(34, -14, 20, 13, dark(fur, 0.1))
    d.ellipse(-10, -8, 9, 8, dark(fur, 0.1))
    # tail
    d.circle(50, -34, 11, d.shade(cream))
    d.ellipse(16, -32, 36, 28, d.shade(fur))
    d.ellipse(8, -24, 20, 14, cream, st=False)
    # near legs
    d.ellipse(26, -10, 22, 11, d.shade(fur))
    d.ellipse(-16, -6, 10, 7, d.shade(fur))
    # ears (far then near), behind the head
    d.path(Path().M(-30, -86).Q(-42, -150, -22, -154).Q(-10, -140, -14, -88).Z(), d.shade(dark(fur, 0.05)))
    d.path(Path().M(-12, -86).Q(-4, -150, 16, -150).Q(26, -130, 4, -84).Z(), d.shade(fur))
    d.path(Path().M(-6, -92).Q(2, -138, 12, -140).Q(16, -124, 0, -90).Z(), inner, st=False)
    d.ellipse(-16, -70, 34, 30, d.shade(fur))
    eyes(d, -28, -74, 7.5, 22)
    blush(d, -40, -60, 6)
    blush(d, -6, -60, 7)
    d.ellipse(-34, -63, 3.5, 2.6, NOSE_PINK, st=False)
    mouth(d, -34, -57, 5, sing)


def frog(d, sing):
    skin, belly = "#9cc77e", "#e7efc6"
    ground_shadow(d, 0, 44)
    # back leg
    d.ellipse(30, -16, 22, 15, d.shade(dark(skin, 0.05)))
    d.path(Path().M(24, -4).Q(46, -8, 50, -2).Q(40, 2, 22, 0).Z(), skin)
    d.ellipse(2, -34, 40, 32, d.shade(skin))
    d.ellipse(-6, -26, 26, 18, belly, st=False)
    # front legs
    d.rect(-28, -26, 12, 26, d.shade(skin), rx=6)
    d.ellipse(-26, -2, 10, 4, skin)
    d.rect(-6, -22, 11, 22, d.shade(skin), rx=5)
    d.ellipse(-4, -2, 9, 4, skin)
    # eye domes
    for x, r in ((-26, 15), (4, 16)):
        d.circle(x, -64, r, d.shade(skin))
        d.circle(x, -64, r * 0.62, WHITE, st=False)
        eye(d, x - 1, -64, r * 0.55)
    # spots
    for x, y, r in ((22, -46, 4), (30, -34, 3), (12, -54, 3)):
        d.circle(x, y, r, dark(skin, 0.12), st=False)
    blush(d, -34, -42, 6)
    blush(d, 14, -42, 6)
    if sing:
        open_mouth(d, -12, -38, 9, 8)
    else:
        d.path(Path().M(-30, -46).Q(-12, -34, 8, -46), None, st=(OUT, d.sw * 0.85))


def cat(d, sing):
    fur, cream, stripe = "#f2b36b", "#fff1dc", "#d98f45"
    ground_shadow(d, 6, 48)
    legs(d, (-14, 34), -40, 13, dark(fur, 0.12), foot=dark(cream, 0.08))
    # tail
    d.limb([(40, -44), (60, -56), (64, -84), (54, -100)], fur, 11, smooth=True)
    d.line([(62, -80), (66, -82)], stripe, 6)
    d.ellipse(8, -44, 40, 24, d.shade(fur))
    d.ellipse(2, -34, 24, 10, cream, st=False)
    for x in (14, 26):
        d.line([(x, -66), (x + 4, -54)], stripe, 4)
    legs(d, (-24, 24), -38, 14, fur, foot=cream)
    # ears
    d.path(Path().M(-58, -96).Q(-62, -128, -52, -132).Q(-40, -118, -34, -108).Z(), d.shade(dark(fur, 0.05)))
    d.path(Path().M(-14, -110).Q(-6, -134, 2, -130).Q(8, -112, 6, -98).Z(), d.shade(fur))
    d.path(Path().M(-9, -110).Q(-4, -124, 0, -122).Q(3, -112, 2, -104).Z(), "#f6b9b4", st=False)
    d.ellipse(-26, -88, 38, 33, d.shade(fur))
    for x in (-30, -20):
        d.line([(x, -120), (x + 1, -110)], stripe, 4)
    d.ellipse(-38, -74, 15, 10, cream, st=False)
    eyes(d, -38, -92, 7.5, 24)
    blush(d, -56, -76, 6)
    blush(d, -12, -76, 7)
    d.path(Path().M(-42, -80).L(-34, -80).L(-38, -75).Z(), NOSE_PINK, st=False)
    mouth(d, -38, -73, 5, sing)
    for dy in (-2, 4):
        d.line([(-56, -76 + dy), (-72, -78 + dy * 1.6)], OUT, d.sw * 0.6)


def dog(d, sing):
    fur, ear, cream = "#dcae74", "#a8744a", "#fff3df"
    ground_shadow(d, 6, 48)
    legs(d, (-12, 36), -40, 14, dark(fur, 0.12))
    d.limb([(42, -50), (56, -62), (62, -80)], fur, 11, smooth=True)
    d.ellipse(10, -46, 42, 25, d.shade(fur))
    d.path(Path().M(20, -70).Q(42, -72, 44, -54).Q(30, -52, 18, -60).Z(), ear, st=False)
    d.ellipse(-10, -40, 16, 14, cream, st=False)
    legs(d, (-22, 26), -40, 15, fur, foot=cream)
    d.ellipse(-24, -90, 36, 32, d.shade(fur))
    # muzzle
    d.ellipse(-44, -78, 20, 14, d.shade(cream))
    d.ellipse(-56, -84, 7, 5, EYE, st=False)
    d.circle(-58, -86, 2, WHITE, st=False)
    # floppy near ear
    d.path(Path().M(-14, -116).Q(10, -120, 12, -96).Q(10, -76, 0, -74).Q(-10, -92, -14, -116).Z(),
           d.shade(ear))
    eyes(d, -36, -98, 7.5, 22)
    blush(d, -22, -82, 7)
    wide_mouth(d, sing, (-46, -68, 7, 8), (-48, -72, 5))
    d.rect(-8, -60, 24, 7, "#e07a6a", rx=3.5)   # collar
    d.circle(4, -52, 4, "#f3c44d")


def pig(d, sing):
    skin = "#f7c1bb"
    ground_shadow(d, 6, 48)
    legs(d, (-10, 36), -36, 14, dark(skin, 0.12), foot=dark(skin, 0.3), foot_h=6)
    d.path(Path().M(50, -50).Q(64, -54, 60, -62).Q(54, -66, 56, -58).Q(60, -50, 52, -48), None,
           st=(OUT, d.sw * 2.6))
    d.path(Path().M(50, -50).Q(64, -54, 60, -62).Q(54, -66, 56, -58).Q(60, -50, 52, -48), None,
           st=(skin, d.sw * 1.2))
    d.ellipse(10, -44, 44, 30, d.shade(skin))
    legs(d, (-20, 26), -34, 15, skin, foot=dark(skin, 0.3), foot_h=6)
    d.path(Path().M(-40, -106).Q(-52, -128, -36, -126).Q(-28, -118, -26, -108).Z(), d.shade(dark(skin, 0.05)))
    d.path(Path().M(-10, -110).Q(-2, -134, 10, -124).Q(10, -112, 4, -102).Z(), d.shade(skin))
    d.ellipse(-22, -82, 36, 32, d.shade(skin))
    d.ellipse(-50, -76, 11, 13, d.shade(light(skin, 0.1)))
    d.ellipse(-53, -80, 2.4, 3.5, dark(skin, 0.4), st=False)
    d.ellipse(-47, -72, 2.4, 3.5, dark(skin, 0.4), st=False)
    eyes(d, -32, -92, 7, 22)
    blush(d, -24, -70, 7)
    mouth(d, -36, -62, 5, sing)


def sheep(d, sing):
    wool, face = "#fbf6ec", "#f0d8bc"
    legc = "#7a6252"
    ground_shadow(d, 6, 50)
    legs(d, (-8, 36), -36, 11, dark(legc, 0.1))
    pts = []
    import math
    for i in range(14):
        a = math.radians(i * 360 / 14)
        r = 1.0 if i % 2 == 0 else 0.86
        pts.append((12 + math.cos(a) * 48 * r, -50 + math.sin(a) * 32 * r))
    d.path(smooth_closed(pts, 1.1), d.shade(wool))
    legs(d, (-18, 26), -32, 12, legc)
    # head: wool cap over a soft face
    d.path(Path().M(-44, -96).Q(-60, -90, -56, -80).Q(-46, -82, -40, -88).Z(), d.shade(dark(face, 0.1)))
    d.ellipse(-30, -74, 24, 28, d.shade(face))
    d.path(Path().M(-4, -90).Q(12, -94, 14, -80).Q(6, -76, -2, -82).Z(), d.shade(dark(face, 0.06)))
    for x, y, r in ((-44, -100, 11), (-30, -106, 13), (-14, -102, 12), (-6, -90, 9)):
        d.circle(x, y, r, d.shade(wool))
    eyes(d, -36, -78, 6.5, 18)
    blush(d, -46, -64, 5)
    blush(d, -18, -64, 6)
    mouth(d, -36, -60, 4, sing)


def cow(d, sing):
    hide, patch, muzzle = "#fbf6ec", "#8a6343", "#f6c2b4"
    ground_shadow(d, 8, 54)
    legs(d, (-12, 40), -42, 14, dark(hide, 0.1), foot=dark(patch, 0.2), foot_h=7)
    d.limb([(54, -60), (62, -48), (62, -30)], hide, 5)
    d.ellipse(62, -28, 4, 6, patch)
    d.ellipse(14, -54, 48, 28, d.shade(hide))
    d.path(Path().M(10, -80).Q(36, -84, 40, -62).Q(22, -50, 8, -64).Z(), patch, st=False)
    d.path(Path().M(44, -46).Q(58, -48, 58, -38).Q(48, -32, 42, -40).Z(), patch, st=False)
    d.ellipse(30, -30, 10, 5, "#f6c2b4", st=False)
    legs(d, (-22, 30), -42, 15, hide, foot=patch, foot_h=7)
    # horns and ears
    d.path(Path().M(-42, -118).Q(-50, -132, -44, -138).Q(-38, -128, -34, -118).Z(), "#f3e3c4")
    d.path(Path().M(-14, -120).Q(-10, -136, -2, -138).Q(-2, -126, -6, -116).Z(), "#f3e3c4")
    d.ellipse(-60, -104, 12, 6, d.shade(hide))
    d.ellipse(6, -106, 14, 7, d.shade(hide))
    d.ellipse(4, -106, 8, 3.5, "#f6b9b4", st=False)
    d.ellipse(-26, -96, 34, 30, d.shade(hide))
    d.path(Path().M(-30, -126).Q(-10, -128, -2, -110).Q(-14, -104, -26, -112).Z(), patch, st=False)
    d.ellipse(-40, -76, 24, 15, d.shade(muzzle))
    d.ellipse(-50, -78, 3, 4, dark(muzzle, 0.35), st=False)
    d.ellipse(-36, -78, 3, 4, dark(muzzle, 0.35), st=False)
    eyes(d, -36, -100, 7.5, 24)
    blush(d, -10, -86, 6)
    wide_mouth(d, sing, (-42, -68, 7, 6), (-42, -70, 5))
    d.circle(-10, -62, 6, "#f3c44d")   # bell


def goat(d, sing):
    fur, horn = "#e6d3b8", "#a8916f"
    ground_shadow(d, 6, 48)
    legs(d, (-10, 34), -44, 11, dark(fur, 0.12), foot=dark(horn, 0.3), foot_h=6)
    d.path(Path().M(46, -62).Q(58, -78, 52, -84).Q(46, -72, 40, -66).Z(), d.shade(fur))
    d.ellipse(12, -54, 40, 24, d.shade(fur))
    d.ellipse(4, -42, 22, 9, light(fur, 0.3), st=False)
    legs(d, (-20, 26), -44, 12, fur, foot=dark(horn, 0.3), foot_h=6)
    # horns curving back
    d.limb([(-30, -118), (-22, -136), (-4, -140), (4, -126)], horn, 8, smooth=True)
    d.limb([(-16, -116), (-4, -130), (10, -128), (14, -116)], light(horn, 0.1), 8, smooth=True)
    d.ellipse(-56, -104, 13, 6, d.shade(fur))
    d.ellipse(2, -100, 13, 6, d.shade(fur))
    d.ellipse(-26, -92, 30, 30, d.shade(fur))
    # beard
    d.path(Path().M(-42, -68).Q(-44, -52, -36, -46).Q(-32, -58, -28, -66).Z(), d.shade(light(fur, 0.6)))
    d.ellipse(-38, -76, 17, 12, d.shade(light(fur, 0.45)), st=(OUT, d.sw * 0.8))
    d.ellipse(-48, -80, 2.5, 3, dark(fur, 0.5), st=False)
    eyes(d, -34, -100, 7, 22)
    blush(d, -14, -86, 6)
    mouth(d, -40, -72, 5.5, sing)


KINDS = [("Chick", chick, 120), ("Duck", duck, 130), ("Rabbit", rabbit, 148), ("Frog", frog, 120),
         ("Cat", cat, 132), ("Dog", dog, 140), ("Pig", pig, 134), ("Sheep", sheep, 140),
         ("Cow", cow, 160), ("Goat", goat, 156)]
