"""Writes the world art under assets/World/."""

import world_nature as wn
import world_places as wp
from svglib import Doc, fit_canvas

TITLE = "World"
NOTES = """
The world spans x -32..32 and y -10..10 units (6400 x 2000 px). A layout that
fits these pictures (positions are of each picture's pivot, in units):
Sky centre (0, 0); Hills_Far bottom-centre (0, 2.6); Hills_Near bottom-centre
(0, 1.4); Ground bottom-centre (0, -10), its wavy top edge between y = 1.8 and 2.8;
GroundBelow (3.2 units high) bottom-centre (0, -13.1), behind Ground, reaching up
under its bottom edge.
UpperGround, trees, rocks, flowers, bush, fence and signs stand on the ground
with a bottom-centre pivot. The grassy top of UpperGround spans 2.0..3.7 units
above its pivot; below that is its cliff face.
Camp_0..3 are the Forest, Snow, Jungle and Savannah camps (the game's camp type
order); each has an oval ground patch 5.6 x 1.16 units whose centre is 0.7
units above the pivot, and room for the five CampSpot markers on and around it.
Camp_N_Stand holds what stands on camp N (same canvas and pivot); its pieces meet
the ground 0.96 units above the pivot, at the back of the patch, and the spots go in
an arc across the front half (0.18..0.5 units above the pivot).
WindIsland/DeepCave and their _Block pictures share size and centre pivot, so
a blocker placed at its area's position covers it exactly. The island's grass
top lies within 1.3 units above and below its centre (x -6..6); the cave floor
inside the mouth lies 1.7..4.3 units below its centre (x -4..4).
Fence tiles horizontally (its rails run to both edges). Clouds are centre-pivot.
"""


def _ground_piece(reg, path, draw, note, pad=6):
    w, h, below = fit_canvas(draw, pad=pad)
    d = Doc(w, h, sw=2.6)
    with d.g(tx=w / 2.0, ty=h - below):
        draw(d)
    reg.write(path, d, "bottom-centre", note)


def _canvas(reg, path, w, h, draw, pivot, note):
    d = Doc(w, h, sw=2.6)
    draw(d)
    reg.write(path, d, pivot, note)


def build(reg):
    _canvas(reg, "World/Sky", 6400, 2000, wn.sky, "centre", "sky gradient with the sun glow at the top-left")
    _canvas(reg, "World/Hills_Far", 6400, 900, wn.hills_far, "bottom-centre", "far hills, transparent above")
    _canvas(reg, "World/Hills_Near", 6400, 700, wn.hills_near, "bottom-centre",
            "near hills with tree clumps, transparent above")
    _canvas(reg, "World/Ground", 6400, 1300, wn.ground, "bottom-centre", "walkable meadow, wavy top edge")
    _canvas(reg, "World/GroundBelow", 6400, 320, wn.ground_below, "bottom-centre",
            "meadow past the world's bottom edge, seen only under the bottom bar")
    _canvas(reg, "World/UpperGround", 1200, 400, wn.upper_ground, "bottom-centre",
            "raised grassy plateau with its cliff face")
    _canvas(reg, "World/Water", 900, 340, wn.water, "centre", "pond (forbidden ground)")
    _ground_piece(reg, "World/Rock_0", lambda d: wn.rock(d, False), "small rock")
    _ground_piece(reg, "World/Rock_1", lambda d: wn.rock(d, True), "big rock")
    for i, what in enumerate(("round oak", "pine", "blossom tree")):
        _ground_piece(reg, "World/Tree_%d" % i, lambda d, i=i: wn.tree(d, i), what)
    for i, what in enumerate(("daisy", "tulip", "bluebells", "sunflower")):
        _ground_piece(reg, "World/Flower_%d" % i, lambda d, i=i: wn.flower(d, i), what, pad=3)
    _ground_piece(reg, "World/Bush_0", wn.bush, "berry bush")
    _canvas(reg, "World/Fence", 400, 160, wn.fence, "bottom-centre", "fence, tiles horizontally")
    for i, (w, h) in enumerate(((420, 180), (520, 190), (360, 170))):
        _canvas(reg, "World/Cloud_%d" % i, w, h, lambda d, i=i: wn.cloud(d, i), "centre", "cloud")
    _canvas(reg, "World/Slot", 120, 40, wn.slot, "centre", "soft marker under a placed animal")
    for i, (fn, stand, what) in enumerate(
            ((wp.camp_forest, wp.camp_forest_stand, "Forest camp: campfire ring, tent, pine, log seat"),
             (wp.camp_snow, wp.camp_snow_stand, "Snow camp: igloo, snowman, garland of lights"),
             (wp.camp_jungle, wp.camp_jungle_stand, "Jungle camp: mushrooms, big leaves, drum"),
             (wp.camp_savannah, wp.camp_savannah_stand, "Savannah camp: picnic blanket, lanterns, acacia"))):
        _canvas(reg, "World/Camp_%d" % i, 600, 300, fn, "bottom-centre", what + " (ground)")
        _canvas(reg, "World/Camp_%d_Stand" % i, 600, 300, stand, "bottom-centre",
                what + " (standing pieces, on the ground %d px from the top)" % wp.STAND_BASE)
    _canvas(reg, "World/CampSpot", 120, 48, wp.camp_spot, "centre", "camp standing spot marker")
    _canvas(reg, "World/CampLocked", 180, 220, wp.camp_locked, "bottom-centre", "for-sale sign of an unbought camp")
    _canvas(reg, "World/WindIsland", 1400, 900, wp.wind_island, "centre", "floating island with windmill")
    _canvas(reg, "World/WindIsland_Block", 1400, 900, wp.wind_island_block, "centre",
            "cloud wall closing the island")
    _canvas(reg, "World/DeepCave", 1400, 900, wp.deep_cave, "centre", "cave hill, mouth and glowing interior")
    _canvas(reg, "World/DeepCave_Block", 1400, 900, wp.deep_cave_block, "centre", "boulders and vines in the mouth")
    _canvas(reg, "World/LockSign", 160, 220, wp.lock_sign, "bottom-centre", "padlock sign of a locked area")
