#!/usr/bin/env python3
# Draws the find-the-difference sprites into content/sprites/find_difference/. Both pictures of a pair come
# from one description (party() and shelf() below, with `right` choosing the changed picture), so the
# pair can only differ where a spot is meant to be. After changing a picture, move its spot in
# content/scenes/10_minigame_difference.json to match: a spot's position is ((px - 300) / 100,
# (290 - py) / 100) world units for a picture point (px, py). Run: python3 tools/art/draw_find_difference.py
import os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'sprites', 'find_difference')
os.makedirs(OUT, exist_ok=True)
O = '#5A3A3A'  # outline
CREAM, STRAW, BERRY, CHOC, CARAMEL, MINT, SKY, LEMON = '#FFF4E0', '#F4A6C0', '#E23A4F', '#7A4A2E', '#E7A75B', '#9ED9C5', '#A8D8F0', '#FFE27A'

def g(cx, cy, body, s=1.0):
    return f'<g transform="translate({cx},{cy}) scale({s})">\n{body}</g>\n'

def hl(x, y, rx, ry, rot=-30):
    return f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#FFFFFF" opacity="0.7" transform="rotate({rot} {x} {y})"/>\n'

def sun(cx, cy):
    rays = ''.join(f'<rect x="-6" y="-52" width="12" height="20" rx="6" fill="#F2C23F" stroke="{O}" stroke-width="4" transform="rotate({a})"/>\n' for a in range(0, 360, 45))
    return g(cx, cy, rays + f'<circle r="30" fill="{LEMON}" stroke="{O}" stroke-width="5"/>\n' + hl(-10, -10, 9, 5)
             + f'<circle cx="-10" cy="-3" r="3.5" fill="{O}"/><circle cx="10" cy="-3" r="3.5" fill="{O}"/>'
             f'<path d="M-11,9 Q0,19 11,9" fill="none" stroke="{O}" stroke-width="4" stroke-linecap="round"/>\n')

def cloud(cx, cy, s=1.0):
    return g(cx, cy, f'<path d="M-40,14 Q-48,-8 -24,-10 Q-18,-32 4,-24 Q22,-36 32,-14 Q52,-10 42,14 Z" fill="#FFFFFF" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n', s)

def window(cx, cy, w, h, inner):
    x, y = -w / 2, -h / 2
    b = (f'<rect x="{x-8}" y="{y-8}" width="{w+16}" height="{h+16}" rx="14" fill="#FFFFFF" stroke="{O}" stroke-width="5"/>\n'
         f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{SKY}" stroke="{O}" stroke-width="4"/>\n')
    b += inner
    b += (f'<rect x="{x-14}" y="{y+h+4}" width="{w+28}" height="14" rx="7" fill="{CARAMEL}" stroke="{O}" stroke-width="4"/>\n')
    return g(cx, cy, b)

def balloon(cx, cy, col, dark):
    return g(cx, cy,
             f'<path d="M0,52 Q-12,80 6,100 Q18,118 2,140" fill="none" stroke="{O}" stroke-width="4" stroke-linecap="round"/>\n'
             f'<ellipse cx="0" cy="0" rx="44" ry="54" fill="{col}" stroke="{O}" stroke-width="5"/>\n'
             f'<path d="M20,40 Q40,22 38,-4" fill="none" stroke="{dark}" stroke-width="7" stroke-linecap="round"/>\n'
             f'<polygon points="-9,60 9,60 0,48" fill="{col}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
             + hl(-16, -22, 12, 7))

def cherry(cx, cy, s=1.0):
    return g(cx, cy,
             f'<path d="M0,-10 Q4,-30 14,-38" fill="none" stroke="{O}" stroke-width="8" stroke-linecap="round"/>\n'
             f'<path d="M0,-10 Q4,-30 14,-38" fill="none" stroke="{CHOC}" stroke-width="3.5" stroke-linecap="round"/>\n'
             f'<path d="M14,-38 Q32,-46 38,-32 Q24,-26 14,-38 Z" fill="{MINT}" stroke="{O}" stroke-width="3.5" stroke-linejoin="round"/>\n'
             f'<circle cx="0" cy="4" r="19" fill="{BERRY}" stroke="{O}" stroke-width="5"/>\n'
             f'<path d="M4,18 Q15,14 15,4" fill="none" stroke="#C42A40" stroke-width="4" stroke-linecap="round"/>\n'
             f'<circle cx="-7" cy="-3" r="5" fill="#F7A3AD"/>\n', s)

def cake(cx, cy, with_cherry):
    b = (f'<ellipse cx="0" cy="78" rx="92" ry="14" fill="{STRAW}" stroke="{O}" stroke-width="5"/>\n'
         f'<rect x="-14" y="78" width="28" height="34" fill="{STRAW}" stroke="{O}" stroke-width="5"/>\n'
         f'<ellipse cx="0" cy="114" rx="46" ry="10" fill="{STRAW}" stroke="{O}" stroke-width="5"/>\n'
         f'<path d="M-74,-10 L-74,62 Q0,84 74,62 L74,-10 Z" fill="{CARAMEL}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
         f'<path d="M-74,22 Q0,42 74,22" fill="none" stroke="{CREAM}" stroke-width="10"/>\n'
         f'<ellipse cx="0" cy="-10" rx="74" ry="22" fill="{CREAM}" stroke="{O}" stroke-width="5"/>\n'
         f'<path d="M-74,-8 Q-70,20 -58,8 Q-50,26 -38,10 Q-28,30 -14,12 Q-2,28 10,12 Q22,30 34,10 Q46,26 56,8 Q66,20 74,-8" fill="{CREAM}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
         + hl(-40, -16, 16, 5, -5))
    if with_cherry:
        b += cherry(0, -34, 1.15)
    return g(cx, cy, b)

def milkshake(cx, cy, with_straw):
    b = ''
    if with_straw:
        b += (f'<path d="M14,-40 L34,-118 L62,-118" fill="none" stroke="{O}" stroke-width="17" stroke-linejoin="round" stroke-linecap="round"/>\n'
              f'<path d="M14,-40 L34,-118 L62,-118" fill="none" stroke="{BERRY}" stroke-width="9" stroke-linejoin="round" stroke-linecap="round"/>\n')
    b += (f'<path d="M-48,-48 L48,-48 L34,70 Q0,80 -34,70 Z" fill="#FFFFFF" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<path d="M-44,-22 L44,-22 L34,62 Q0,72 -34,62 Z" fill="{STRAW}"/>\n'
          f'<path d="M-52,-44 Q-50,-78 -20,-70 Q-8,-96 18,-80 Q46,-90 52,-58 Q60,-44 44,-40 L-44,-40 Q-58,-40 -52,-44 Z" fill="{CREAM}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<rect x="-10" y="70" width="20" height="26" fill="#FFFFFF" stroke="{O}" stroke-width="5"/>\n'
          f'<ellipse cx="0" cy="100" rx="40" ry="10" fill="#FFFFFF" stroke="{O}" stroke-width="5"/>\n'
          + hl(-28, 0, 6, 22, 5))
    return g(cx, cy, b)

def donut(cx, cy, icing, dark):
    sprinkles = ''.join(f'<rect x="-9" y="-3" width="18" height="6" rx="3" fill="{c}" transform="translate({x},{y}) rotate({a})"/>\n'
                        for x, y, a, c in [(-38, -8, 30, LEMON), (-20, -26, -20, '#FFFFFF'), (10, -30, 60, SKY), (36, -14, -40, LEMON),
                                           (38, 10, 20, '#FFFFFF'), (16, 22, -60, SKY), (-16, 24, 40, LEMON), (-40, 12, -10, SKY)])
    b = (f'<ellipse cx="0" cy="46" rx="96" ry="20" fill="#FFFFFF" stroke="{O}" stroke-width="5"/>\n'
         f'<ellipse cx="0" cy="42" rx="70" ry="12" fill="{SKY}" opacity="0.5"/>\n'
         f'<ellipse cx="0" cy="0" rx="70" ry="46" fill="{CARAMEL}" stroke="{O}" stroke-width="5"/>\n'
         f'<path d="M-64,-6 Q-66,-40 0,-42 Q66,-40 64,-6 Q58,8 50,0 Q40,18 30,6 Q16,22 0,10 Q-16,22 -30,6 Q-42,18 -50,2 Q-58,10 -64,-6 Z" fill="{icing}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
         f'<ellipse cx="0" cy="-8" rx="20" ry="11" fill="{CARAMEL}" stroke="{O}" stroke-width="4"/>\n'
         + sprinkles + hl(-34, -26, 12, 5, -10))
    return g(cx, cy, b)

def strawberry(cx, cy, s=1.0):
    seeds = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="2.5" ry="4" fill="{LEMON}"/>\n' for x, y in [(-16, -4), (0, -8), (16, -4), (-10, 12), (8, 12), (0, 28), (-22, 6), (22, 6)])
    return g(cx, cy,
             f'<path d="M-34,-14 Q-36,-30 0,-30 Q36,-30 34,-14 Q30,22 0,46 Q-30,22 -34,-14 Z" fill="{BERRY}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
             + seeds +
             f'<path d="M-26,-26 L-12,-40 L0,-28 L12,-40 L26,-26 L8,-22 L0,-30 L-8,-22 Z" fill="#6CBF84" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
             + hl(-16, -14, 8, 4), s)

def cupcake(cx, cy, frosting, with_cherry):
    b = (f'<path d="M-46,0 L46,0 L34,60 L-34,60 Z" fill="{SKY}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
         + ''.join(f'<line x1="{x}" y1="4" x2="{x*0.74:.1f}" y2="56" stroke="{O}" stroke-width="3" opacity="0.5"/>\n' for x in (-24, 0, 24))
         + f'<path d="M-52,2 Q-62,-24 -34,-28 Q-34,-54 0,-54 Q34,-54 34,-28 Q62,-24 52,2 Z" fill="{frosting}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
         + hl(-22, -34, 12, 5, -10))
    if with_cherry:
        b += cherry(0, -66, 0.9)
    return g(cx, cy, b)

def cookie_jar(cx, cy, lid, dark):
    cookies = ''.join(f'<circle cx="{x}" cy="{y}" r="20" fill="{CARAMEL}" stroke="{O}" stroke-width="4"/><circle cx="{x-6}" cy="{y-4}" r="3.5" fill="{CHOC}"/><circle cx="{x+7}" cy="{y+5}" r="3.5" fill="{CHOC}"/>\n'
                      for x, y in [(-22, 34), (20, 30), (0, 2)])
    return g(cx, cy,
             f'<rect x="-56" y="-30" width="112" height="100" rx="26" fill="#E9F6FB" stroke="{O}" stroke-width="5"/>\n'
             + cookies + hl(-36, -4, 6, 18, 5) +
             f'<rect x="-60" y="-54" width="120" height="28" rx="12" fill="{lid}" stroke="{O}" stroke-width="5"/>\n'
             f'<circle cx="0" cy="-62" r="12" fill="{lid}" stroke="{O}" stroke-width="5"/>\n'
             f'<rect x="-50" y="-40" width="100" height="6" rx="3" fill="{dark}" opacity="0.5"/>\n')

def teapot(cx, cy, body, dark):
    return g(cx, cy,
             f'<path d="M54,-4 Q92,-20 96,-46" fill="none" stroke="{O}" stroke-width="17" stroke-linecap="round"/>\n'
             f'<path d="M54,-4 Q92,-20 96,-46" fill="none" stroke="{body}" stroke-width="8" stroke-linecap="round"/>\n'
             f'<path d="M-54,-20 Q-92,-20 -86,10 Q-80,34 -50,26" fill="none" stroke="{O}" stroke-width="17" stroke-linecap="round"/>\n'
             f'<path d="M-54,-20 Q-92,-20 -86,10 Q-80,34 -50,26" fill="none" stroke="{body}" stroke-width="8" stroke-linecap="round"/>\n'
             f'<ellipse cx="0" cy="4" rx="66" ry="52" fill="{body}" stroke="{O}" stroke-width="5"/>\n'
             f'<path d="M-40,-38 Q0,-60 40,-38" fill="{dark}" stroke="{O}" stroke-width="5"/>\n'
             f'<circle cx="0" cy="-56" r="11" fill="{dark}" stroke="{O}" stroke-width="5"/>\n'
             f'<path d="M0,30 Q-24,12 -14,0 Q-4,-8 0,4 Q4,-8 14,0 Q24,12 0,30 Z" fill="#FFFFFF" stroke="{O}" stroke-width="3.5" stroke-linejoin="round"/>\n'
             + hl(-32, -14, 14, 7))

def icecream(cx, cy, scoop, dark):
    return g(cx, cy,
             f'<path d="M-40,0 L40,0 L0,96 Z" fill="{CARAMEL}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'<path d="M-26,16 L12,66 M-8,4 L22,44 M26,16 L-12,66 M8,4 L-22,44" stroke="{O}" stroke-width="3" opacity="0.5"/>\n'
             f'<path d="M-50,6 Q-62,-30 -28,-44 Q-10,-76 22,-58 Q58,-56 52,-18 Q58,4 40,8 Q20,-2 4,10 Q-14,0 -26,10 Q-40,2 -50,6 Z" fill="{scoop}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'<path d="M22,-8 Q40,-12 40,-32" fill="none" stroke="{dark}" stroke-width="6" stroke-linecap="round"/>\n'
             + hl(-22, -38, 12, 6))

def flowerpot(cx, cy, with_flower):
    b = ''
    if with_flower:
        petals = ''.join(f'<ellipse cx="0" cy="-22" rx="15" ry="21" fill="{BERRY}" stroke="{O}" stroke-width="4" transform="translate(0,-58) rotate({a})"/>\n' for a in range(0, 360, 60))
        b += petals + f'<circle cx="0" cy="-58" r="14" fill="{LEMON}" stroke="{O}" stroke-width="4"/>\n'
    b = (f'<path d="M0,-40 L0,10" stroke="{O}" stroke-width="12" stroke-linecap="round"/><path d="M0,-40 L0,10" stroke="#6CBF84" stroke-width="5" stroke-linecap="round"/>\n'
         f'<path d="M0,-4 Q-30,-26 -40,-8 Q-24,8 0,-4 Z" fill="#6CBF84" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
         f'<path d="M0,-14 Q30,-36 40,-18 Q24,-2 0,-14 Z" fill="#6CBF84" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n') + b
    b += (f'<path d="M-40,8 L40,8 L30,66 L-30,66 Z" fill="{CARAMEL}" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<rect x="-46" y="0" width="92" height="20" rx="8" fill="#D08A45" stroke="{O}" stroke-width="5"/>\n')
    return g(cx, cy, b)

def lollipop(cx, cy, swirl):
    return g(cx, cy,
             f'<rect x="-6" y="20" width="12" height="80" rx="6" fill="#FFFFFF" stroke="{O}" stroke-width="4"/>\n'
             f'<circle r="46" fill="#FFFFFF" stroke="{O}" stroke-width="5"/>\n'
             f'<path d="M0,0 Q10,-2 10,8 Q8,22 -8,20 Q-26,16 -24,-4 Q-20,-30 8,-30 Q38,-28 38,4 Q36,38 0,40" fill="none" stroke="{swirl}" stroke-width="11" stroke-linecap="round"/>\n'
             + hl(-20, -22, 10, 5))

def gift(cx, cy):
    return g(cx, cy,
             f'<rect x="-44" y="-30" width="88" height="70" rx="10" fill="{STRAW}" stroke="{O}" stroke-width="5"/>\n'
             f'<rect x="-50" y="-44" width="100" height="22" rx="8" fill="{STRAW}" stroke="{O}" stroke-width="5"/>\n'
             f'<rect x="-9" y="-44" width="18" height="84" fill="{LEMON}" stroke="{O}" stroke-width="4"/>\n'
             f'<path d="M0,-44 Q-34,-76 -30,-50 Q-26,-40 0,-44 Z M0,-44 Q34,-76 30,-50 Q26,-40 0,-44 Z" fill="{LEMON}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n'
             + hl(-28, -34, 10, 4, -5))

def clock(cx, cy):
    ticks = ''.join(f'<circle cx="0" cy="-32" r="3.5" fill="{O}" transform="rotate({a})"/>\n' for a in range(0, 360, 90))
    return g(cx, cy,
             f'<circle r="44" fill="{CREAM}" stroke="{O}" stroke-width="6"/>\n<circle r="36" fill="#FFFFFF"/>\n' + ticks +
             f'<path d="M0,0 L0,-24 M0,0 L16,8" stroke="{O}" stroke-width="6" stroke-linecap="round"/>\n<circle r="5" fill="{BERRY}"/>\n')

def bunting(w, y, cols):
    n = 9
    step = (w - 60) / n
    b = f'<path d="M24,{y} Q{w/2},{y+34} {w-24},{y}" fill="none" stroke="{O}" stroke-width="4"/>\n'
    for i in range(n):
        x0 = 30 + i * step
        t0 = (x0 - 24) / (w - 48)
        yy = y + 4 * 34 * t0 * (1 - t0) * 0.5 + 2
        b += f'<polygon points="{x0+4:.0f},{yy:.0f} {x0+step-4:.0f},{yy:.0f} {x0+step/2:.0f},{yy+34:.0f}" fill="{cols[i%len(cols)]}" stroke="{O}" stroke-width="3.5" stroke-linejoin="round"/>\n'
    return b

def frame(w, h, wall, dot, floor_y, floor, floor_dark, extra=''):
    b = f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="30" fill="{wall}" stroke="{O}" stroke-width="8"/>\n'
    for i in range(0, w, 60):
        for j in range(0, floor_y, 60):
            if 20 < i + (30 if (j // 60) % 2 else 0) < w - 20 and 20 < j + 30 < floor_y - 10:
                b += f'<circle cx="{i + (30 if (j // 60) % 2 else 0)}" cy="{j+30}" r="6" fill="{dot}"/>\n'
    b += extra
    b += (f'<path d="M8,{floor_y} L{w-8},{floor_y} L{w-8},{h-34} Q{w-8},{h-8} {w-34},{h-8} L34,{h-8} Q8,{h-8} 8,{h-34} Z" fill="{floor}" stroke="{O}" stroke-width="5"/>\n'
          f'<rect x="8" y="{floor_y}" width="{w-16}" height="16" fill="{floor_dark}" opacity="0.5"/>\n')
    return b

def svg(name, w, h, body):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}'
                f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="30" fill="none" stroke="{O}" stroke-width="8"/>\n</svg>\n')

W, H = 600, 580

# Puzzle 1: a party table. Six differences: cherry, donut icing, balloon, straw, sun, strawberry.
def party(right):
    b = frame(W, H, '#FDE7EE', '#F9D3DF', 395, CARAMEL, '#C9873F', bunting(W, 22, [BERRY, LEMON, MINT, SKY]))
    b += window(110, 140, 130, 110, cloud(0, 4, 0.9) if right else sun(0, 0))
    b += balloon(492, 130, SKY if right else BERRY, '#7FB7D6' if right else '#B82A3E')
    b += cake(140, 300, not right)
    b += milkshake(300, 300, not right)
    b += donut(470, 345, CHOC if right else STRAW, CHOC)
    b += cupcake(150, 495, MINT, False)
    b += gift(295, 500)
    if not right:
        b += strawberry(440, 492)
    return b

svg('puzzle1_left', W, H, party(False))
svg('puzzle1_right', W, H, party(True))

# Puzzle 2: a kitchen shelf. Seven differences: flower, jar lid, teapot, ice cream, cupcake cherry,
# lollipop, donut icing.
def shelf(right):
    b = frame(W, H, '#E4F5EE', '#CDEBDF', 410, '#D8B08A', '#B88B62')
    b += f'<rect x="20" y="188" width="{W-40}" height="18" rx="8" fill="{CARAMEL}" stroke="{O}" stroke-width="5"/>\n'
    b += f'<rect x="20" y="356" width="{W-40}" height="18" rx="8" fill="{CARAMEL}" stroke="{O}" stroke-width="5"/>\n'
    b += clock(300, 96)
    b += flowerpot(495, 120, not right)
    b += cookie_jar(108, 122, SKY if right else BERRY, '#5C9DC0' if right else '#9E2233')
    b += teapot(300, 295, LEMON if right else STRAW, '#E0B23E' if right else '#D77D9E')
    b += icecream(492, 268, MINT if right else STRAW, '#5FAF94' if right else '#D77D9E')
    b += cupcake(112, 300, CREAM, not right)
    b += lollipop(490, 470, SKY if right else BERRY)
    b += donut(300, 480, MINT if right else STRAW, CHOC)
    b += strawberry(110, 488, 1.1)
    return b

svg('puzzle2_left', W, H, shelf(False))
svg('puzzle2_right', W, H, shelf(True))

# The mark of a found spot: a thick berry ring with a white halo (world, 1.4 units across).
def write_plain(name, w, h, body):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n')

write_plain('mark', 140, 140,
            f'<circle cx="70" cy="70" r="58" fill="none" stroke="#FFFFFF" stroke-width="22"/>\n'
            f'<circle cx="70" cy="70" r="58" fill="none" stroke="{O}" stroke-width="16"/>\n'
            f'<circle cx="70" cy="70" r="58" fill="none" stroke="{BERRY}" stroke-width="9"/>\n'
            f'<path d="M40,30 A48,48 0 0 1 84,20" fill="none" stroke="#F7A3AD" stroke-width="4" stroke-linecap="round"/>\n')

# The room behind the pictures: soft lemon with big pale polka dots, 24 x 10 units (fills 21:9).
bg = f'<rect x="0" y="0" width="2400" height="1000" fill="#FFF1CF"/>\n'
for j in range(0, 1000, 110):
    for i in range(0, 2400, 110):
        bg += f'<circle cx="{i + (55 if (j // 110) % 2 else 0)}" cy="{j+40}" r="16" fill="#FCE3A6"/>\n'
bg += f'<rect x="0" y="880" width="2400" height="120" fill="#F6D98F"/>\n'
bg += ''.join(f'<path d="M{x},880 Q{x+30},920 {x+60},880" fill="#FFF1CF"/>\n' for x in range(0, 2400, 60))
write_plain('background', 2400, 1000, bg)

# Skip to the next picture (UI, 170 units): a lemon button with a double arrow.
write_plain('btn_skip', 170, 170,
            f'<circle cx="85" cy="90" r="76" fill="{O}" opacity="0.25"/>\n'
            f'<circle cx="85" cy="84" r="76" fill="#F2C23F" stroke="{O}" stroke-width="7"/>\n'
            f'<circle cx="85" cy="84" r="62" fill="{LEMON}"/>\n'
            f'<polygon points="52,56 88,84 52,112" fill="{CREAM}" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>\n'
            f'<polygon points="86,56 122,84 86,112" fill="{CREAM}" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>\n'
            f'<ellipse cx="58" cy="36" rx="16" ry="7" fill="#FFFFFF" opacity="0.8" transform="rotate(-30 58 36)"/>\n')

# The instruction's picture (UI, 560 x 260): two little pictures with a ringed spot each and a finger.
def mini(x, right):
    b = (f'<rect x="{x}" y="30" width="230" height="200" rx="22" fill="#FDE7EE" stroke="{O}" stroke-width="6"/>\n'
         f'<rect x="{x+4}" y="160" width="222" height="66" rx="18" fill="{CARAMEL}"/>\n')
    b += g(x + 70, 128, cupcake(0, 0, STRAW, not right), 0.8)
    b += g(x + 165, 150, donut(0, 0, SKY if right else LEMON, CHOC), 0.6)
    b += f'<circle cx="{x+70}" cy="100" r="50" fill="none" stroke="{O}" stroke-width="12"/><circle cx="{x+70}" cy="100" r="50" fill="none" stroke="{BERRY}" stroke-width="6"/>\n'
    return b
write_plain('instruction_icon', 560, 260, mini(20, False) + mini(310, True))
