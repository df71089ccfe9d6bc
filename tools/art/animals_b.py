"""Animal kinds 11-20: Hedgehog, Fox, Owl, Raccoon, Reindeer, Bear, Penguin,
Panda, Horse, Elephant. Same conventions as animals_a."""

from animal_kit import (EYE, OUT, WHITE, Path, beak, blush, dark, eye, eyes, ground_shadow, legs, light,
                        mouth, spikes_arc, wide_mouth)
from svglib import smooth_closed


def hedgehog(d, sing):
    spines, face = "#8a6343", "#f3dcb8"
    ground_shadow(d, 6, 46)
    legs(d, (-16, 28), -16, 11, dark(face, 0.15))
    pts = spikes_arc(10, -34, 42, 32, 150, 380, 9, 0.28)
    pts = [(-30, -14)] + pts + [(48, -10)]
    d.path(smooth_closed(pts, 0.35), d.shade(spines))
    for x, y in ((4, -50), (20, -44), (30, -30), (-2, -34), (14, -28)):
        d.line([(x, y), (x + 8, y - 6)], light(spines, 0.35), d.sw * 0.9)
    legs(d, (-6, 36), -14, 12, face)
    # face: a cream cone pointing left
    d.path(Path().M(-10, -62).Q(-36, -62, -52, -34).Q(-52, -22, -34, -16).Q(-14, -12, -4, -24)
           .Q(6, -44, -10, -62).Z(), d.shade(face))
    d.ellipse(-6, -52, 8, 8, d.shade(dark(face, 0.1)))
    d.circle(-49, -32, 5, EYE, st=False)
    d.circle(-50.5, -33.5, 1.6, WHITE, st=False)
    eyes(d, -30, -42, 6.2, 16)
    blush(d, -18, -30, 6)
    mouth(d, -44, -26, 4, sing)


def fox(d, sing):
    fur, white, dk = "#ec8a4a", "#fff4e2", "#6b4a36"
    ground_shadow(d, 10, 52)
    legs(d, (-12, 34), -40, 12, dark(fur, 0.1), foot=dk, foot_h=12)
    # big bushy tail
    tail = Path().M(38, -46).Q(74, -62, 80, -96).Q(86, -66, 74, -44).Q(62, -30, 40, -34).Z()
    d.path(tail, d.shade(fur))
    d.path(Path().M(76, -76).Q(80, -90, 80, -96).Q(86, -76, 80, -62).Q(74, -66, 76, -76).Z(), white, st=False)
    d.ellipse(8, -46, 38, 22, d.shade(fur))
    d.ellipse(-10, -42, 18, 14, white, st=False)
    legs(d, (-22, 24), -40, 13, fur, foot=dk, foot_h=12)
    # ears
    for x0, x1, tip, shade in ((-58, -36, (-56, -132), 0.05), (-18, 4, (-2, -134), 0.0)):
        col = d.shade(dark(fur, shade)) if shade else d.shade(fur)
        d.path(Path().M(x0, -104).L(tip[0], tip[1]).L(x1, -110).Z(), col)
    d.path(Path().M(-12, -108).L(-3, -126).L(0, -108).Z(), dk, st=False)
    d.ellipse(-26, -90, 36, 28, d.shade(fur))
    # white cheeks and muzzle pointing left
    d.path(Path().M(-6, -78).Q(-20, -60, -46, -66).Q(-64, -70, -70, -80).Q(-52, -84, -36, -78)
           .Q(-20, -74, -6, -78).Z(), d.shade(white))
    d.ellipse(-70, -80, 5, 4, EYE, st=False)
    eyes(d, -34, -94, 7, 22)
    blush(d, -14, -84, 6)
    wide_mouth(d, sing, (-52, -70, 6, 5), (-52, -72, 4))


def owl(d, sing):
    feathers, belly, ring = "#a97c55", "#f3dfbf", "#f6e9d2"
    ground_shadow(d, 0, 40)
    for x in (-14, 12):
        for k in (-5, 0, 5):
            d.line([(x, -8), (x + k, -2)], "#e8a04c", d.sw * 1.5)
    d.path(smooth_closed([(0, -118), (38, -100), (44, -50), (30, -12), (0, -6), (-30, -12), (-44, -50),
                          (-38, -100)], 1.0), d.shade(feathers))
    # ear tufts
    d.path(Path().M(-36, -104).Q(-50, -130, -40, -132).Q(-26, -118, -18, -112).Z(), d.shade(feathers))
    d.path(Path().M(18, -112).Q(30, -132, 40, -128).Q(42, -112, 34, -102).Z(), d.shade(feathers))
    d.ellipse(-2, -38, 28, 28, d.shade(belly), st=False)
    for y in (-52, -40, -28):
        for x in (-12, 0, 12):
            d.path(Path().M(x - 4, y).Q(x, y + 4, x + 4, y), None, st=(dark(belly, 0.25), d.sw * 0.8))
    # wing
    d.path(Path().M(30, -80).Q(52, -60, 40, -26).Q(28, -36, 26, -60).Z(), d.shade(dark(feathers, 0.1)))
    # face discs
    for x in (-18, 12):
        d.circle(x, -84, 17, d.shade(ring), st=(OUT, d.sw * 0.8))
        eye(d, x - 1, -84, 10)
    blush(d, -30, -68, 6)
    blush(d, 24, -68, 6)
    beak(d, -2, -72, 8, "#eea24f", sing)


def raccoon(d, sing):
    fur, mask, pale = "#a39c94", "#5d5650", "#f2ede6"
    ground_shadow(d, 8, 50)
    legs(d, (-12, 34), -38, 12, dark(fur, 0.12), foot=mask, foot_h=10)
    # ringed tail
    d.limb([(40, -44), (60, -52), (72, -76)], fur, 20, smooth=True)
    for t in ((56, -50), (66, -62)):
        d.circle(t[0], t[1], 8.5, mask, st=False)
    d.circle(72, -78, 9, mask, st=False)
    d.ellipse(10, -46, 40, 24, d.shade(fur))
    d.ellipse(0, -38, 22, 11, light(fur, 0.4), st=False)
    legs(d, (-22, 24), -38, 13, fur, foot=mask, foot_h=10)
    for x, t in ((-52, (-58, -124)), (-8, (-2, -128))):
        d.path(Path().M(x - 6, -102).Q(t[0], t[1] + 4, t[0] + 4, t[1]).Q(x + 14, t[1] + 6, x + 12, -106).Z(),
               d.shade(fur))
        d.ellipse(t[0] + 4, t[1] + 10, 5, 7, pale, st=False)
    d.ellipse(-26, -88, 38, 30, d.shade(fur))
    d.path(Path().M(-10, -68).Q(-30, -58, -48, -64).Q(-66, -72, -66, -80).Q(-40, -80, -10, -68).Z(),
           d.shade(pale), st=(OUT, d.sw * 0.8))
    # mask band
    d.path(Path().M(-64, -96).Q(-50, -110, -34, -98).Q(-26, -106, -12, -100).Q(-2, -90, -12, -84)
           .Q(-26, -80, -34, -88).Q(-48, -78, -62, -84).Z(), mask, st=False)
    d.ellipse(-26, -112, 14, 6, pale, st=False)
    eyes(d, -38, -92, 7, 24)
    d.ellipse(-64, -80, 5, 4, EYE, st=False)
    blush(d, -12, -76, 6)
    mouth(d, -48, -70, 4.5, sing)


def reindeer(d, sing):
    fur, belly, antler = "#b07d52", "#f3dfc2", "#e8d2a6"
    ground_shadow(d, 8, 50)
    legs(d, (-10, 34), -52, 12, dark(fur, 0.12), foot=dark(fur, 0.45), foot_h=8)
    d.ellipse(48, -74, 9, 7, d.shade(belly))
    d.ellipse(12, -62, 40, 24, d.shade(fur))
    d.ellipse(6, -50, 24, 10, belly, st=False)
    legs(d, (-20, 26), -52, 13, fur, foot=dark(fur, 0.45), foot_h=8)
    # neck
    d.path(Path().M(-26, -98).L(-4, -96).L(0, -66).L(-24, -66).Z(), d.shade(fur), st=False)
    # antlers
    for base, s in (((-36, -130), -1), ((-14, -132), 1)):
        bx, by = base
        d.limb([(bx, by), (bx + 4 * s, by - 22), (bx + 14 * s, by - 40)], antler, 6, smooth=True)
        d.limb([(bx + 4 * s, by - 18), (bx - 8 * s, by - 30)], antler, 5)
        d.limb([(bx + 10 * s, by - 32), (bx + 22 * s, by - 34)], antler, 5)
    d.ellipse(-56, -118, 12, 6, d.shade(fur))
    d.ellipse(4, -122, 13, 6, d.shade(fur))
    d.ellipse(-24, -108, 30, 28, d.shade(fur))
    d.ellipse(-40, -92, 18, 12, d.shade(belly))
    d.circle(-56, -96, 6.5, d.shade("#e2685a"))
    eyes(d, -32, -114, 7, 22)
    blush(d, -10, -100, 6)
    mouth(d, -44, -86, 4.5, sing)
    d.rect(-22, -80, 22, 6, "#7fa46c", rx=3)   # a little green collar
    d.circle(-10, -72, 4.5, "#f3c44d")


def bear(d, sing):
    fur, muzzle = "#a0704a", "#efd2ad"
    ground_shadow(d, 6, 56)
    legs(d, (-14, 36), -40, 20, dark(fur, 0.12), foot=dark(fur, 0.25), foot_h=8)
    d.circle(56, -58, 9, d.shade(fur))
    d.ellipse(10, -54, 48, 34, d.shade(fur))
    d.ellipse(2, -42, 28, 16, light(fur, 0.35), st=False)
    legs(d, (-26, 24), -40, 21, fur, foot=dark(fur, 0.25), foot_h=8)
    d.circle(-52, -128, 13, d.shade(fur))
    d.circle(-52, -128, 6.5, muzzle, st=False)
    d.circle(-2, -130, 13, d.shade(fur))
    d.circle(-2, -130, 6.5, muzzle, st=False)
    d.ellipse(-26, -100, 40, 36, d.shade(fur))
    d.ellipse(-36, -84, 20, 14, d.shade(muzzle))
    d.ellipse(-42, -90, 7, 5, EYE, st=False)
    d.circle(-44, -91.5, 1.8, WHITE, st=False)
    eyes(d, -34, -108, 7.5, 26)
    blush(d, -56, -90, 6)
    blush(d, -8, -90, 7)
    mouth(d, -40, -80, 4.5, sing)


def penguin(d, sing):
    coat, belly, orange = "#4d5a6b", "#fbf7ee", "#f0a04b"
    ground_shadow(d, 0, 40)
    d.ellipse(-14, -4, 13, 5, orange)
    d.ellipse(12, -4, 13, 5, orange)
    d.path(smooth_closed([(0, -128), (36, -108), (44, -50), (32, -12), (0, -8), (-32, -12), (-44, -50),
                          (-36, -108)], 1.0), d.shade(coat))
    d.path(smooth_closed([(-8, -96), (18, -84), (28, -46), (16, -16), (-8, -14), (-30, -22), (-36, -56),
                          (-30, -86)], 1.0), d.shade(belly), st=False)
    # flipper
    d.path(Path().M(30, -80).Q(54, -56, 44, -30).Q(32, -44, 28, -60).Z(), d.shade(dark(coat, 0.1)))
    # face patch
    d.ellipse(-10, -92, 24, 18, belly, st=False)
    eyes(d, -14, -94, 7, 20)
    blush(d, -28, -80, 6)
    blush(d, 4, -80, 6)
    beak(d, -14, -82, 9, orange, sing)


def panda(d, sing):
    white, black = "#faf6ee", "#433d38"
    ground_shadow(d, 6, 56)
    legs(d, (-14, 36), -40, 20, dark(black, 0.1))
    d.ellipse(10, -54, 48, 34, d.shade(white))
    d.path(Path().M(-20, -82).Q(2, -90, 10, -70).Q(14, -40, -4, -24).Q(-22, -30, -26, -50).Z(),
           d.shade(black), st=False)
    legs(d, (-26, 24), -40, 21, black)
    d.circle(56, -62, 9, d.shade(white))
    d.circle(-54, -128, 13, d.shade(black))
    d.circle(-2, -130, 13, d.shade(black))
    d.ellipse(-26, -100, 40, 35, d.shade(white))
    for x, r in ((-45, 0.92), (-19, 1.0)):
        d.ellipse(x, -104, 11 * r, 14 * r, black, st=False)
    eye(d, -45, -106, 6.4)
    eye(d, -19, -106, 7)
    d.ellipse(-34, -86, 6, 4.5, black, st=False)
    blush(d, -58, -88, 6)
    blush(d, -6, -88, 7)
    mouth(d, -34, -79, 4.5, sing)


def horse(d, sing):
    coat, mane, muzzle = "#c58a58", "#7a4e30", "#efc9a4"
    ground_shadow(d, 10, 54)
    legs(d, (-10, 38), -58, 12, dark(coat, 0.12), foot=dark(mane, 0.2), foot_h=9)
    d.limb([(48, -72), (64, -68), (70, -44)], mane, 12, smooth=True)
    d.path(Path().M(-34, -126).L(-6, -120).Q(2, -96, 4, -72).L(-30, -72).Q(-28, -100, -34, -126).Z(),
           d.shade(coat))
    d.ellipse(14, -70, 44, 24, d.shade(coat))
    legs(d, (-20, 28), -58, 13, coat, foot=dark(mane, 0.2), foot_h=9)
    # mane flowing down the neck
    d.path(Path().M(-18, -150).Q(8, -148, 6, -120).Q(14, -100, 4, -84).Q(-4, -100, -10, -118).Z(), d.shade(mane))
    d.path(Path().M(-44, -142).L(-40, -160).L(-30, -146).Z(), d.shade(coat))
    d.path(Path().M(-20, -144).L(-12, -162).L(-8, -140).Z(), d.shade(coat))
    d.ellipse(-28, -128, 26, 24, d.shade(coat))
    d.ellipse(-50, -112, 20, 16, d.shade(muzzle))
    d.ellipse(-58, -114, 3, 4, dark(muzzle, 0.4), st=False)
    d.path(Path().M(-42, -156).Q(-26, -164, -16, -146).Q(-30, -144, -38, -140).Z(), d.shade(mane))
    eyes(d, -36, -132, 6.8, 20)
    blush(d, -16, -120, 6)
    wide_mouth(d, sing, (-50, -102, 6, 5), (-50, -104, 4))


def elephant(d, sing):
    skin, inner = "#aab5c4", "#f2c5c0"
    ground_shadow(d, 8, 64)
    legs(d, (-12, 44), -46, 22, dark(skin, 0.12), foot=light(skin, 0.4), foot_h=7)
    d.limb([(62, -68), (72, -56), (72, -40)], skin, 5)
    d.ellipse(16, -64, 54, 40, d.shade(skin))
    legs(d, (-24, 32), -46, 23, skin, foot=light(skin, 0.4), foot_h=7)
    d.ellipse(-26, -106, 40, 36, d.shade(skin))
    # trunk curling up when singing, hanging when not
    if sing:
        d.limb([(-52, -98), (-70, -106), (-78, -126), (-70, -138)], skin, 16, smooth=True)
    else:
        d.limb([(-52, -98), (-66, -84), (-68, -64), (-60, -52)], skin, 16, smooth=True)
    # big near ear
    d.path(smooth_closed([(-12, -130), (16, -134), (28, -108), (20, -78), (-4, -76), (-12, -100)], 1.0),
           d.shade(skin))
    d.path(smooth_closed([(-4, -122), (14, -124), (20, -104), (14, -86), (0, -86), (-4, -104)], 1.0),
           inner, st=False)
    eyes(d, -38, -114, 7.5, 24)
    blush(d, -22, -96, 7)
    mouth(d, -40, -88, 5, sing)


KINDS = [("Hedgehog", hedgehog, 120), ("Fox", fox, 140), ("Owl", owl, 138), ("Raccoon", raccoon, 140),
         ("Reindeer", reindeer, 178), ("Bear", bear, 166), ("Penguin", penguin, 142),
         ("Panda", panda, 164), ("Horse", horse, 180), ("Elephant", elephant, 180)]
