#!/usr/bin/python3
"""Writes the puzzle's SVG sprites: the party picture, its twelve interlocking pieces, their grey
outlines, the board, the trays, the backdrop and the instruction icon.

The picture is drawn once as coloured shapes in board units (world units at the board's scale 1, y
up). Each piece is the picture cut by the piece's outline; nanosvg has no clip paths, so the cut is
done here (shapely). Its outline is the same cut drawn as a faint grey picture. A piece's sprite
pivot is its place on the board, so a piece moved to its place lines up with its outline; the piece
is drawn 1/1.05 of its true size because it is scaled to 1.05 when it lands.

Run from anywhere with Debian's python3 and python3-shapely (only needed to redraw the art):
    /usr/bin/python3 tools/art/puzzle_sprites.py
It also prints the pieces' polygon colliders for the scene file.
"""
import json
import math
import os

from shapely.geometry import Point, Polygon, box
from shapely.ops import unary_union
from shapely import affinity

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites", "puzzle")
OUTLINE = "#5A3A3A"
PLACED_SCALE = 1.05

# Board places of the twelve pieces (their pivots), pieces 1-4 top, 5-8 middle, 9-12 bottom.
PLACES = [(-3.67, 1.99), (-1.245727, 2.294448), (1.271836, 1.999737), (3.395747, 2.309811),
          (-3.358592, -0.03456651), (-1.270832, -0.01101008), (1.259786, -0.002816545),
          (3.692994, -0.0079375), (-3.648809, -2.045057), (-1.233676, -2.299057),
          (1.238697, -2.034815), (3.384701, -2.342073)]

# Cut lines: the piece pivots above are the centres of the pieces' boxes, knobs included, which
# gives the cells and the knob directions below.
XS = [-4.8725, -2.4575, 0.0025, 2.4725, 4.9075]
YS = [3.4525, 1.1475, -1.1625, -3.4775]  # top to bottom
# Knobs across horizontal cut r|r+1 in column c: +1 the upper piece's knob points down, -1 up.
H_KNOBS = [[+1, -1, +1, -1], [-1, +1, -1, +1]]
# Knobs across vertical cut c|c+1 in row r: +1 the left piece's knob points right, -1 left.
V_KNOBS = [[-1, +1, -1], [+1, -1, +1], [-1, +1, -1]]
KNOB_R, KNOB_D, NECK = 0.33, 0.27, 0.34


def knob(mx, my, nx, ny):
    head = Point(mx + nx * KNOB_D, my + ny * KNOB_D).buffer(KNOB_R, 8)
    if nx:
        neck = box(min(mx - nx * 0.05, mx + nx * KNOB_D), my - NECK / 2, max(mx - nx * 0.05, mx + nx * KNOB_D),
                   my + NECK / 2)
    else:
        neck = box(mx - NECK / 2, min(my - ny * 0.05, my + ny * KNOB_D), mx + NECK / 2,
                   max(my - ny * 0.05, my + ny * KNOB_D))
    return head.union(neck).buffer(0.06, 3).buffer(-0.06, 3).simplify(0.004)


def piece_shapes():
    cells = {}
    for r in range(3):
        for c in range(4):
            cells[(r, c)] = box(XS[c], YS[r + 1], XS[c + 1], YS[r])
    plus = {k: [] for k in cells}
    minus = {k: [] for k in cells}
    for r in range(2):
        for c in range(4):
            mx, my = (XS[c] + XS[c + 1]) / 2, YS[r + 1]
            d = H_KNOBS[r][c]
            k = knob(mx, my, 0, -d)
            (plus[(r, c)] if d > 0 else plus[(r + 1, c)]).append(k)
            (minus[(r + 1, c)] if d > 0 else minus[(r, c)]).append(k)
    for r in range(3):
        for c in range(3):
            mx, my = XS[c + 1], (YS[r] + YS[r + 1]) / 2
            d = V_KNOBS[r][c]
            k = knob(mx, my, d, 0)
            (plus[(r, c)] if d > 0 else plus[(r, c + 1)]).append(k)
            (minus[(r, c + 1)] if d > 0 else minus[(r, c)]).append(k)
    shapes = []
    for r in range(3):
        for c in range(4):
            s = unary_union([cells[(r, c)]] + plus[(r, c)])
            for m in minus[(r, c)]:
                s = s.difference(m)
            shapes.append(s)
    return shapes


# ---------------------------------------------------------------- the picture

def segments(r):
    # Enough corners that a curve stays smooth at the largest size it is drawn, and no more.
    return max(2, min(7, int(r * 9)))


def circle(x, y, r):
    return Point(x, y).buffer(r, segments(r))


def ellipse(x, y, rx, ry, angle=0):
    e = affinity.scale(Point(0, 0).buffer(1, segments(max(rx, ry))), rx, ry)
    return affinity.translate(affinity.rotate(e, angle, origin=(0, 0)), x, y)


def rrect(x0, y0, x1, y1, r):
    return box(x0 + r, y0 + r, x1 - r, y1 - r).buffer(r, segments(r))


def poly(*pts):
    return Polygon(pts)


def heart(x, y, s):
    lobes = circle(x - 0.5 * s, y + 0.25 * s, 0.55 * s).union(circle(x + 0.5 * s, y + 0.25 * s, 0.55 * s))
    tip = poly((x - 1.02 * s, y + 0.05 * s), (x + 1.02 * s, y + 0.05 * s), (x, y - 1.0 * s))
    return lobes.union(tip)


def star(x, y, r, points=5, inner=0.5):
    pts = []
    for i in range(points * 2):
        a = math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return Polygon(pts).buffer(0.02 * r * 4, 8).buffer(-0.02 * r * 2, 8)


def strawberry(x, y, s):
    body = poly((x - 0.5 * s, y + 0.3 * s), (x + 0.5 * s, y + 0.3 * s), (x, y - 0.6 * s)).buffer(0.22 * s, 16)
    leaves = star(x, y + 0.45 * s, 0.32 * s, 5, 0.45)
    seeds = [circle(x + dx * s, y + dy * s, 0.045 * s) for dx, dy in
             [(-0.25, 0.12), (0.05, 0.2), (0.3, 0.05), (-0.1, -0.1), (0.15, -0.28), (-0.3, -0.15)]]
    return body, leaves, seeds


PICTURE = []  # (shape, fill, outlined)


def add(shape, fill, outlined=False):
    PICTURE.append((shape, fill, outlined))


def draw_picture():
    frame = box(XS[0], YS[3], XS[4], YS[0])
    add(frame, "#A8D8F0")
    # soft light rays behind the cake
    for i in range(9):
        a0 = math.radians(-10 + i * 22.5)
        a1 = a0 + math.radians(10)
        add(poly((0, -0.6), (12 * math.cos(a0), -0.6 + 12 * math.sin(a0)),
                 (12 * math.cos(a1), -0.6 + 12 * math.sin(a1))).intersection(frame), "#BDE3F5")
    # sun with a smile
    for i in range(10):
        a = i * math.pi / 5
        add(poly((-1.45 + 0.55 * math.cos(a - 0.22), 2.55 + 0.55 * math.sin(a - 0.22)),
                 (-1.45 + 0.95 * math.cos(a), 2.55 + 0.95 * math.sin(a)),
                 (-1.45 + 0.55 * math.cos(a + 0.22), 2.55 + 0.55 * math.sin(a + 0.22))).buffer(0.04), "#FFE27A")
    add(circle(-1.45, 2.55, 0.6), "#FFE27A", True)
    add(circle(-1.63, 2.66, 0.07), OUTLINE)
    add(circle(-1.27, 2.66, 0.07), OUTLINE)
    add(circle(-1.45, 2.48, 0.25).difference(box(-1.8, 2.45, -1.1, 2.9)).difference(circle(-1.45, 2.52, 0.17)),
        OUTLINE)
    add(circle(-1.75, 2.45, 0.08), "#F4A6C0")
    add(circle(-1.15, 2.45, 0.08), "#F4A6C0")
    # clouds
    for cx, cy, s in [(1.55, 2.75, 1.0), (-3.9, 3.0, 0.7), (3.9, 0.6, 0.55)]:
        cloud = unary_union([ellipse(cx, cy, 0.75 * s, 0.32 * s), circle(cx - 0.3 * s, cy + 0.2 * s, 0.33 * s),
                             circle(cx + 0.25 * s, cy + 0.28 * s, 0.4 * s)])
        add(cloud, "#FFFFFF", True)
    # bunting
    flags = ["#E23A4F", "#FFE27A", "#9ED9C5", "#F4A6C0", "#E7A75B", "#FFFFFF"]
    n = 13
    sag = lambda x: 3.3 - 0.25 * math.cos(x / 4.9 * math.pi / 2) ** 2 - 0.15 * math.cos(x / 2.45 * math.pi) ** 2
    xs = [XS[0] + 0.25 + i * (XS[4] - XS[0] - 0.5) / (n - 1) for i in range(n)]
    line = [(x, sag(x)) for x in [XS[0] + i * (XS[4] - XS[0]) / 60 for i in range(61)]]
    add(Polygon(line + [(x, y - 0.05) for x, y in reversed(line)]).buffer(0.01), OUTLINE)
    for i, x in enumerate(xs[:-1]):
        x0, x1 = x + 0.06, xs[i + 1] - 0.06
        add(poly((x0, sag(x0)), (x1, sag(x1)), ((x0 + x1) / 2, sag((x0 + x1) / 2) - 0.55)), flags[i % len(flags)], True)
    # balloons with strings
    for bx, by, col, tx in [(3.25, 2.45, "#E23A4F", 3.55), (4.25, 2.05, "#FFE27A", 3.75), (2.85, 1.45, "#9ED9C5", 3.45)]:
        pts = [(bx + 0.03 * math.sin(t * 9), by - 0.62 - t * (by - 0.62 - 0.35)) for t in [i / 20 for i in range(21)]]
        pts = [(x + (tx - bx) * i / 20, y) for i, (x, y) in enumerate(pts)]
        add(Polygon(pts + [(x + 0.05, y) for x, y in reversed(pts)]), OUTLINE)
        add(poly((bx - 0.1, by - 0.7), (bx + 0.1, by - 0.7), (bx, by - 0.55)), col, True)
        add(ellipse(bx, by, 0.5, 0.62), col, True)
        add(ellipse(bx - 0.18, by + 0.22, 0.09, 0.17, 25), "#FFFFFF")
    # table cloth with checks
    cloth = box(XS[0], YS[3], XS[4], -1.85)
    add(cloth, "#F4A6C0")
    checks = []
    for i in range(-10, 11):
        for j in range(5):
            if (i + j) % 2 == 0:
                checks.append(box(i * 0.5, -1.85 - (j + 1) * 0.4, i * 0.5 + 0.5, -1.85 - j * 0.4))
    add(unary_union(checks).intersection(cloth), "#FFF4E0")
    add(box(XS[0], -1.93, XS[4], -1.82), "#E23A4F")
    # ice cream cone on the left
    cone = poly((-4.28, 0.15), (-2.98, 0.15), (-3.63, -2.55)).buffer(0.06)
    add(cone, "#E7A75B", True)
    waffle = []
    for k in range(-8, 9):
        waffle.append(affinity.rotate(box(-3.63 + k * 0.28 - 0.025, -3, -3.63 + k * 0.28 + 0.025, 0.5), 30,
                                      origin=(-3.63 + k * 0.28, -1.2)))
        waffle.append(affinity.rotate(box(-3.63 + k * 0.28 - 0.025, -3, -3.63 + k * 0.28 + 0.025, 0.5), -30,
                                      origin=(-3.63 + k * 0.28, -1.2)))
    add(unary_union(waffle).intersection(cone.buffer(-0.06)), "#C8843A")
    add(circle(-3.63, 0.55, 0.78), "#9ED9C5", True)
    add(ellipse(-3.63, 0.12, 0.82, 0.2), "#9ED9C5", True)
    add(circle(-3.63, 1.6, 0.68), "#F4A6C0", True)
    add(ellipse(-3.63, 1.1, 0.72, 0.18), "#F4A6C0", True)
    for sx, sy, col, a in [(-3.9, 1.85, "#FFE27A", 30), (-3.4, 1.95, "#9ED9C5", -20), (-3.7, 1.45, "#A8D8F0", 70),
                           (-3.35, 1.5, "#FFFFFF", 10), (-3.95, 0.7, "#F4A6C0", -40), (-3.4, 0.45, "#FFE27A", 60)]:
        add(ellipse(sx, sy, 0.12, 0.04, a), col)
    add(ellipse(-3.9, 1.95, 0.1, 0.16, 30), "#FFFFFF")
    add(ellipse(-3.95, 0.8, 0.1, 0.2, 30), "#D7F1E8")
    add(poly((-3.52, 2.45), (-3.3, 2.85), (-3.26, 2.82), (-3.46, 2.42)), "#58A53F", True)
    add(circle(-3.55, 2.4, 0.3), "#E23A4F", True)
    add(circle(-3.64, 2.5, 0.08), "#FFFFFF")
    # the cake on its plate
    add(ellipse(0, -2.6, 2.45, 0.32), "#FFFFFF", True)
    add(ellipse(0, -2.55, 2.1, 0.22), "#F1DDBD")
    add(rrect(-2.0, -2.6, 2.0, -0.85, 0.18), "#7A4A2E", True)
    add(rrect(-1.97, -2.57, -1.55, -0.95, 0.12), "#8E5C3C")
    drip = [(-2.0, -1.0)]
    for i in range(9):
        x = -2.0 + i * 0.5
        drip += [(x + 0.1, -1.25 - 0.12 * (i % 3)), (x + 0.25, -1.45 - 0.15 * (i % 3)), (x + 0.4, -1.25 - 0.1 * (i % 2))]
    drip += [(2.0, -1.0), (2.0, -0.85), (-2.0, -0.85)]
    add(Polygon(drip).buffer(0.08).buffer(-0.04).intersection(rrect(-2.0, -2.6, 2.0, -0.85, 0.18)), "#FFF4E0")
    sprinkles = ["#FFE27A", "#9ED9C5", "#A8D8F0", "#F4A6C0", "#FFFFFF"]
    for i, (sx, sy) in enumerate([(-1.6, -1.95), (-1.1, -2.3), (-0.6, -1.8), (-0.15, -2.25), (0.35, -1.9), (0.8, -2.35),
                                  (1.3, -1.85), (1.7, -2.3), (-1.35, -1.7), (1.05, -1.65)]):
        add(ellipse(sx, sy, 0.13, 0.05, 35 * (i % 4) - 50), sprinkles[i % len(sprinkles)])
    add(rrect(-1.35, -0.95, 1.35, 0.75, 0.16), "#F4A6C0", True)
    add(rrect(-1.32, -0.92, -0.95, 0.6, 0.1), "#F8C2D4")
    add(ellipse(0, 0.75, 1.35, 0.2), "#FFF4E0", True)
    top_drip = [(-1.35, 0.75)]
    for i in range(6):
        x = -1.35 + i * 0.45
        top_drip += [(x + 0.1, 0.45 - 0.1 * (i % 2)), (x + 0.22, 0.25 - 0.12 * (i % 3)), (x + 0.35, 0.45)]
    top_drip += [(1.35, 0.75)]
    add(Polygon(top_drip).buffer(0.07).buffer(-0.04).intersection(rrect(-1.35, -0.95, 1.35, 0.95, 0.16)), "#FFF4E0")
    for px in [-1.1, -0.7, -0.3, 0.1, 0.5, 0.9]:
        add(circle(px + 0.1, -0.85, 0.1), "#FFFFFF", True)
    body, leaves, seeds = strawberry(-0.65, -0.15, 0.55)
    add(body, "#E23A4F", True)
    add(leaves, "#58A53F", True)
    for s in seeds:
        add(s, "#FFE27A")
    add(heart(0.6, -0.1, 0.33), "#E23A4F", True)
    add(ellipse(0.45, 0.0, 0.07, 0.11, 30), "#FFFFFF")
    # candles
    for cx, col in [(-0.7, "#A8D8F0"), (0.0, "#FFE27A"), (0.7, "#9ED9C5")]:
        add(rrect(cx - 0.13, 0.7, cx + 0.13, 1.62, 0.05), col, True)
        for k in range(3):
            add(affinity.rotate(box(cx - 0.13, 0.82 + k * 0.28, cx + 0.13, 0.9 + k * 0.28), 20, origin=(cx, 0.86 + k * 0.28))
                .intersection(box(cx - 0.13, 0.7, cx + 0.13, 1.62)), "#FFFFFF")
        flame = circle(cx, 1.87, 0.15).union(poly((cx - 0.14, 1.92), (cx + 0.14, 1.92), (cx, 2.22)))
        add(flame, "#F9A03F", True)
        add(circle(cx, 1.84, 0.07), "#FFE27A")
    # cupcake on the right
    add(poly((2.95, -1.55), (4.45, -1.55), (4.22, -2.7), (3.18, -2.7)).buffer(0.04), "#A8D8F0", True)
    for k in range(5):
        x0 = 3.07 + k * 0.3
        add(poly((x0, -1.6), (x0 + 0.12, -1.6), (x0 + 0.1 - 0.05 * (k - 2) + 0.02, -2.66),
                 (x0 - 0.02 - 0.05 * (k - 2) + 0.02, -2.66)), "#D4ECF8")
    add(ellipse(3.7, -1.45, 0.95, 0.3), "#7A4A2E", True)
    add(ellipse(3.7, -1.05, 0.75, 0.28), "#7A4A2E", True)
    add(ellipse(3.7, -0.7, 0.48, 0.25), "#7A4A2E", True)
    add(ellipse(3.45, -1.0, 0.18, 0.08, 15), "#9A6A4A")
    add(ellipse(3.5, -0.62, 0.12, 0.06, 15), "#9A6A4A")
    for i, (sx, sy) in enumerate([(3.2, -1.45), (3.9, -1.55), (4.25, -1.35), (3.6, -1.15), (4.0, -0.95), (3.4, -0.85)]):
        add(ellipse(sx, sy, 0.1, 0.04, 40 * i), sprinkles[i % len(sprinkles)])
    add(poly((3.72, -0.45), (3.95, -0.05), (3.91, -0.03), (3.68, -0.43)), "#58A53F", True)
    add(circle(3.7, -0.42, 0.24), "#E23A4F", True)
    add(circle(3.62, -0.34, 0.06), "#FFFFFF")
    # a strawberry on the cloth at the left
    body, leaves, seeds = strawberry(-2.55, -2.85, 0.5)
    add(body, "#E23A4F", True)
    add(leaves, "#58A53F", True)
    for s in seeds:
        add(s, "#FFE27A")


# ---------------------------------------------------------------- SVG output

def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def ghost(h):
    r, g, b = hexrgb(h)
    lum = (0.3 * r + 0.59 * g + 0.11 * b) / 255
    v = int(round(255 * (0.62 + 0.3 * lum)))
    return "#%02X%02X%02X" % (v, v, v)


class Svg:
    """Paths in board units around a pivot, written in hundredths with y down."""

    def __init__(self, pivot, half_w, half_h, scale=1.0, detail=0.006):
        self.px, self.py, self.s, self.detail = pivot[0], pivot[1], scale, detail
        self.w, self.h = half_w, half_h
        self.parts = []

    def pt(self, x, y):
        return ((x - self.px) * self.s + self.w) * 100, (-(y - self.py) * self.s + self.h) * 100

    def ring(self, coords):
        # Whole hundredths, each point relative to the one before: short files.
        pts = [tuple(int(round(v)) for v in self.pt(x, y)) for x, y in coords][:-1]
        steps = ["%d,%d" % (b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]) if a != b]
        return "M%d,%d l%sz" % (pts[0][0], pts[0][1], " ".join(steps))

    def d(self, geom):
        polys = [geom] if geom.geom_type == "Polygon" else [g for g in getattr(geom, "geoms", []) if
                                                           g.geom_type == "Polygon"]
        out = []
        for p in polys:
            p = p.simplify(self.detail)
            if p.is_empty or p.area < 1e-4:
                continue
            out.append(self.ring(p.exterior.coords))
            out += [self.ring(i.coords) for i in p.interiors]
        return " ".join(out)

    def fill(self, geom, colour, opacity=None):
        d = self.d(geom)
        if d:
            op = ' opacity="%.2f"' % opacity if opacity is not None else ""
            self.parts.append('<path d="%s" fill="%s" fill-rule="evenodd"%s/>' % (d, colour, op))

    def stroke(self, geom, colour, width):
        d = self.d(geom)
        if d:
            self.parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>' %
                              (d, colour, width * 100 * self.s))

    def dot(self, x, y, r, colour, opacity=None):
        cx, cy = self.pt(x, y)
        op = ' opacity="%.2f"' % opacity if opacity is not None else ""
        self.parts.append('<circle cx="%d" cy="%d" r="%d" fill="%s"%s/>' % (cx, cy, r * 100 * self.s, colour, op))

    def write(self, name):
        w, h = int(round(self.w * 200)), int(round(self.h * 200))
        with open(os.path.join(OUT, name), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
            f.write("\n".join(self.parts))
            f.write("\n</svg>\n")


def paint(svg, region, colour_of, outline_colour, outline_width=0.045):
    for shape, colour, outlined in PICTURE:
        if outlined:
            svg.fill(shape.buffer(outline_width, 2).intersection(region), outline_colour)
        svg.fill(shape.intersection(region), colour_of(colour))


def half_extent(geom, pivot, margin):
    x0, y0, x1, y1 = geom.bounds
    return (max(pivot[0] - x0, x1 - pivot[0]) + margin, max(pivot[1] - y0, y1 - pivot[1]) + margin)


def write_pieces(shapes):
    colliders = []
    for i, (shape, place) in enumerate(zip(shapes, PLACES)):
        hw, hh = half_extent(shape, place, 0.06)
        # the coloured piece, a little smaller than its place
        piece = Svg(place, hw / PLACED_SCALE, hh / PLACED_SCALE, 1 / PLACED_SCALE)
        piece.fill(shape.buffer(0.05), OUTLINE, 0.25)
        paint(piece, shape, lambda c: c, OUTLINE)
        # a light edge top-left, a darker one bottom-right, so the piece reads as a thing to lift
        piece.fill(shape.difference(affinity.translate(shape, 0.05, -0.05)), "#FFFFFF", 0.45)
        piece.fill(shape.difference(affinity.translate(shape, -0.05, 0.05)), OUTLINE, 0.3)
        piece.stroke(shape, OUTLINE, 0.05)
        piece.write("piece_%d.svg" % (i + 1))
        # its grey outline on the board, full size; faint, so it needs less detail
        grey = Svg(place, hw, hh, detail=0.015)
        paint(grey, shape, ghost, "#8E8686")
        grey.fill(shape, "#FFFFFF", 0.35)
        grey.stroke(shape, "#8E8686", 0.06)
        grey.write("outline_%d.svg" % (i + 1))
        simple = shape.simplify(0.04)
        pts = [[round((x - place[0]) / PLACED_SCALE, 3), round((y - place[1]) / PLACED_SCALE, 3)]
               for x, y in list(simple.exterior.coords)[:-1]]
        colliders.append(pts)
    return colliders


def write_picture():
    frame = box(XS[0], YS[3], XS[4], YS[0])
    svg = Svg((0, 0), max(-XS[0], XS[4]) + 0.08, max(YS[0], -YS[3]) + 0.08)
    paint(svg, frame, lambda c: c, OUTLINE)
    svg.stroke(frame, OUTLINE, 0.07)
    svg.write("picture.svg")


def write_board():
    svg = Svg((0, 0), 5.35, 3.95)
    svg.fill(rrect(-5.3, -3.95, 5.3, 3.85, 0.45), OUTLINE, 0.2)
    svg.fill(rrect(-5.3, -3.85, 5.3, 3.9, 0.45), OUTLINE)
    svg.fill(rrect(-5.22, -3.77, 5.22, 3.82, 0.4), "#E7A75B")
    svg.fill(rrect(-5.22, -3.6, 5.05, 3.82, 0.4), "#F2BE7E")
    for x, y in [(-4.98, 3.6), (4.98, 3.6), (-4.98, -3.55), (4.98, -3.55)]:
        svg.fill(heart(x, y, 0.09), "#F4A6C0")
    svg.fill(box(XS[0] - 0.06, YS[3] - 0.06, XS[4] + 0.06, YS[0] + 0.06), OUTLINE)
    svg.fill(box(XS[0], YS[3], XS[4], YS[0]), "#EFE3CF")
    svg.write("board.svg")


def write_tray():
    # The left tray; the right one is the same sprite flipped. Its inner edge is its right side.
    w, h = 7.7, 10.6
    svg = Svg((0, 0), w / 2, h / 2)
    svg.fill(rrect(-w / 2, -h / 2, w / 2, h / 2, 0.5), OUTLINE)
    svg.fill(rrect(-w / 2 + 0.08, -h / 2 + 0.08, w / 2 - 0.08, h / 2 - 0.08, 0.45), "#9ED9C5")
    for i in range(-6, 7):
        for j in range(-5, 6):
            x, y = i * 0.6 + (0.3 if j % 2 else 0), j * 0.9
            if abs(x) < w / 2 - 0.4 and abs(y) < h / 2 - 0.4:
                svg.dot(x, y, 0.09, "#C2EAD9")
    svg.fill(rrect(w / 2 - 0.35, -h / 2 + 0.08, w / 2 - 0.08, h / 2 - 0.08, 0.12), "#7FC4AD")
    svg.write("tray.svg")


def write_backdrop():
    w, h = 24.0, 10.4
    svg = Svg((0, 0), w / 2, h / 2)
    svg.fill(box(-w / 2, -h / 2, w / 2, h / 2), "#FFF4E0")
    stripes = [box(-w / 2 + i * 1.2, -h / 2, -w / 2 + i * 1.2 + 0.6, h / 2) for i in range(21)]
    svg.fill(unary_union(stripes), "#FCE9D2")
    confetti = ["#F4A6C0", "#A8D8F0", "#FFE27A", "#9ED9C5"]
    for i in range(60):
        svg.dot(-w / 2 + ((i * 7.31) % w), -h / 2 + ((i * 3.77) % h), 0.12, confetti[i % 4], 0.6)
    svg.write("backdrop.svg")


def write_instruction_icon():
    # UI units: 1 = one reference pixel, 62 to a board unit. Piece 6 in colour, an arrow, its outline.
    shape, place = piece_shapes()[5], PLACES[5]
    svg = Svg((0, 0), 2.5, 1.15, 0.62)
    for dx, colour_of, edge, coloured in [(-2.1, lambda c: c, OUTLINE, True), (2.1, ghost, "#8E8686", False)]:
        move = lambda g: affinity.translate(g, dx - place[0], -place[1])
        region = move(shape)
        for shp, colour, outlined in PICTURE:
            if outlined:
                svg.fill(move(shp.buffer(0.045, 2)).intersection(region), OUTLINE if coloured else "#8E8686")
            svg.fill(move(shp).intersection(region), colour_of(colour))
        if not coloured:
            svg.fill(region, "#FFFFFF", 0.35)
        svg.stroke(region, edge, 0.07)
    arrow = poly((-0.75, 0.14), (0.35, 0.14), (0.35, 0.4), (0.85, 0), (0.35, -0.4), (0.35, -0.14), (-0.75, -0.14))
    svg.fill(arrow.buffer(0.07), OUTLINE)
    svg.fill(arrow, "#FFE27A")
    svg.write("instruction_icon.svg")


def main():
    draw_picture()
    shapes = piece_shapes()
    colliders = write_pieces(shapes)
    write_picture()
    write_board()
    write_tray()
    write_backdrop()
    write_instruction_icon()
    print(json.dumps(colliders))


if __name__ == "__main__":
    main()
