"""Lottie clips for the result screen, the coin counter, the free-coins button and the wheel.

Sequence names (markers) are the ones the game asks its clip player for:
  win.json          win_once, win_after_once_loop
  loss.json         lost_once, lost_loop
  coins.json        com_coin_add, com_coin_deduct
  free_chips.json   FreeChips, DisableFreeChips
  spin_complete.json spin_complete
"""
import math
import os
import random

from lottie import (Clip, anim, transform, group, group_transform, ellipse, rect, star, path, fill, stroke,
                    wave)
from svgkit import ASSETS

OUT = os.path.join(ASSETS, "Animations")
GOLD, GOLD_DARK, GOLD_LIGHT = "#f6c443", "#b07818", "#fff1a8"
CONFETTI = ["#ff5252", "#ffd740", "#69f0ae", "#40c4ff", "#e040fb", "#ff9100"]


def save(clip):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, clip.name + ".json"), "w") as f:
        f.write(clip.to_json())


def coin_shapes(size, grey=False):
    edge, face, light, dark = (("#8d8d8d", "#c7c7c7", "#eeeeee", "#777777") if grey
                               else (GOLD_DARK, GOLD, GOLD_LIGHT, "#c68a1a"))
    return [
        group("edge", [ellipse(size, size, (0, size * 0.06)), fill(edge)]),
        group("face", [ellipse(size, size), fill(face)]),
        group("ring", [ellipse(size * 0.74, size * 0.74), stroke(dark, size * 0.05)]),
        group("star", [star(5, size * 0.26, size * 0.11), fill(light)]),
        group("shine", [ellipse(size * 0.34, size * 0.16), fill("#ffffff", 55)],
              group_transform(p=(-size * 0.2, -size * 0.26), r=-35)),
    ]


def wrapped_fall(t0, t1, x, y_top, y_bottom, phase):
    """Position keyframes of something falling from y_top to y_bottom once per loop, entering at `phase`."""
    span = t1 - t0
    y0 = y_top + (y_bottom - y_top) * phase
    t_wrap = t0 + span * (1 - phase)
    frames = []
    if t_wrap < t1:
        frames.append({"t": t0, "s": [x, y0, 0], "e": [x, y_bottom, 0], "i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}})
        frames.append({"t": round(t_wrap, 2), "s": [x, y_top, 0], "e": [x, y0, 0], "i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}})
    else:
        frames.append({"t": t0, "s": [x, y0, 0], "e": [x, y_bottom, 0], "i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}})
    frames.append({"t": t1, "s": [x, y0, 0]})
    return {"a": 1, "k": frames}


def win():
    W = H = 512
    c = Clip("win", W, H, 150)
    once, loop = 75, 150
    c.marker("win_once", 0, once)
    c.marker("win_after_once_loop", once, loop - once)
    cx, cy = W / 2, H / 2 - 10
    # glow discs
    c.layer("glow", [group("g2", [ellipse(420, 420), fill("#ffe066", 18)]),
                     group("g1", [ellipse(300, 300), fill("#fff3b0", 30)])],
            transform(p=(cx, cy), s=anim([(0, [0, 0, 100]), (20, [110, 110, 100], "out"), (30, [100, 100, 100])]
                                        + [(t, [v, v, 100]) for t, v in wave(once, loop, 100, 6)][1:])))
    # rays: 12 wedges, rotating one 30 degree step per loop so the loop is seamless
    rays = []
    for k in range(12):
        a = math.radians(k * 30)
        a1, a2 = a - 0.08, a + 0.08
        rays.append(path((0, 0), [("L", (250 * math.cos(a1), 250 * math.sin(a1))),
                                   ("L", (250 * math.cos(a2), 250 * math.sin(a2))), ("L", (0, 0))]))
    c.layer("rays", [group("rays", rays + [fill("#ffd740", 45)])],
            transform(p=(cx, cy), r=anim([(0, -60, "out"), (once, 0, "linear"), (loop, 30)]),
                      s=anim([(0, [0, 0, 100]), (24, [100, 100, 100], "out"), (loop, [100, 100, 100])]),
                      o=anim([(0, 0), (20, 100), (loop, 100)])))
    # confetti burst in the first part, steady confetti rain in the loop
    rnd = random.Random(6)
    for k in range(16):
        ang = 2 * math.pi * k / 16 + rnd.uniform(-0.2, 0.2)
        dist = rnd.uniform(170, 240)
        ex, ey = cx + dist * math.cos(ang), cy + dist * math.sin(ang)
        col = CONFETTI[k % len(CONFETTI)]
        c.layer(f"burst{k}", [group("p", [rect(18, 10, 2), fill(col)])],
                transform(p=anim([(4, [cx, cy, 0], "out"), (34, [ex, ey, 0], "in"), (60, [ex, ey + 90, 0]), (loop, [ex, ey + 90, 0])]),
                          r=anim([(4, 0, "linear"), (60, rnd.choice([-1, 1]) * 540), (loop, 0)]),
                          o=anim([(0, 0, "hold"), (4, 100), (46, 100), (60, 0), (loop, 0)])))
    for k in range(12):
        x = 30 + k * 41 + rnd.uniform(-8, 8)
        col = CONFETTI[(k * 5) % len(CONFETTI)]
        c.layer(f"rain{k}", [group("p", [rect(14, 8, 2), fill(col)])],
                {"p": wrapped_fall(once, loop, x, -20, H + 20, rnd.random()),
                 "a": {"a": 0, "k": [0, 0, 0]}, "s": {"a": 0, "k": [100, 100, 100]},
                 "r": anim([(once, 0, "linear"), (loop, 360 * rnd.choice([-1, 1]))]),
                 "o": anim([(0, 0, "hold"), (once - 1, 0), (once, 100), (loop, 100)])})
    # the big star
    star_ks = transform(p=(cx, cy),
                        s=anim([(0, [0, 0, 100], "out"), (16, [125, 125, 100]), (26, [95, 95, 100]), (34, [100, 100, 100])]
                               + [(t, [v, v, 100]) for t, v in wave(once, loop, 100, 5, periods=2)][1:]),
                        r=anim([(0, -40, "out"), (26, 0), (loop, 0)]))
    c.layer("star", [group("shadow", [star(5, 118, 54), fill("#b07818")], group_transform(p=(0, 8))),
                     group("body", [star(5, 118, 54), fill(GOLD), stroke("#8a5a0c", 6)]),
                     group("inner", [star(5, 80, 37), fill("#ffd95a")]),
                     group("eyes", [ellipse(14, 20, (-20, -8)), ellipse(14, 20, (20, -8)), fill("#5a3a08")]),
                     group("smile", [path((-22, 14), [("C", (-12, 30), (12, 30), (22, 14))], closed=False),
                                     stroke("#5a3a08", 6)]),
                     group("shine", [ellipse(30, 14), fill("#ffffff", 60)], group_transform(p=(-34, -44), r=-30))],
            star_ks)
    # twinkles
    spots = [(-170, -150), (170, -140), (-190, 80), (190, 100), (-60, 190), (80, -200)]
    for k, (dx, dy) in enumerate(spots):
        t0 = once + 3 + (k * 11) % 55
        sc = [(0, [0, 0, 100], "hold"), (10 + k * 3, [0, 0, 100]), (20 + k * 3, [100, 100, 100]), (32 + k * 3, [0, 0, 100], "hold"),
              (once, [0, 0, 100]), (t0, [0, 0, 100]), (t0 + 7, [110, 110, 100]), (t0 + 14, [0, 0, 100]), (loop, [0, 0, 100])]
        c.layer(f"twinkle{k}", [group("s", [star(4, 22, 6), fill("#ffffff")])],
                transform(p=(cx + dx, cy + dy), s=anim(sc), r=anim([(0, 0, "linear"), (loop, 180)])))
    save(c)


def broken_heart_half(left):
    m = 1 if left else -1
    def P(x, y):
        return (m * (x - 50), y - 50)
    segs = [("C", P(22, 68), P(2, 50), P(2, 29)), ("C", P(2, 13), P(14, 3), P(28, 3)),
            ("C", P(39, 3), P(46, 10), P(50, 20)), ("L", P(43, 38)), ("L", P(54, 54)), ("L", P(45, 70)),
            ("L", P(50, 92))]
    return path(P(50, 92), segs)


def loss():
    W = H = 512
    c = Clip("loss", W, H, 120)
    once, loop = 60, 120
    c.marker("lost_once", 0, once)
    c.marker("lost_loop", once, loop - once)
    # broken heart: halves drift apart and tilt, then rock gently
    for left in (True, False):
        m = -1 if left else 1
        half = [group("shadow", [broken_heart_half(left), fill("#6b1020")], group_transform(p=(0, 4))),
                group("half", [broken_heart_half(left), fill("#e0455e"), stroke("#7a1020", 3)]),
                group("shine", [ellipse(16, 9), fill("#ffffff", 50)], group_transform(p=(-30, -34), r=-30))] if left else \
               [group("shadow", [broken_heart_half(left), fill("#6b1020")], group_transform(p=(0, 4))),
                group("half", [broken_heart_half(left), fill("#d23a53"), stroke("#7a1020", 3)])]
        rock = [(t, m * (12 + v)) for t, v in wave(once, loop, 0, 3)]
        c.layer("heart_left" if left else "heart_right", half,
                transform(p=anim([(0, [256, 340, 0], "hold"), (18, [256, 340, 0], "out"), (34, [256 + m * 18, 352, 0]), (loop, [256 + m * 18, 352, 0])]),
                          s=anim([(0, [0, 0, 100], "out"), (12, [220, 220, 100]), (18, [200, 200, 100]), (loop, [200, 200, 100])]),
                          r=anim([(0, 0, "hold"), (18, 0, "out"), (34, m * 12)] + rock[1:])))
    # rain from the cloud
    rnd = random.Random(3)
    for k in range(9):
        x = 150 + k * 27 + rnd.uniform(-6, 6)
        ks = {"p": wrapped_fall(once, loop, x, 210, 470, rnd.random()), "a": {"a": 0, "k": [0, 0, 0]},
              "s": {"a": 0, "k": [100, 100, 100]}, "r": {"a": 0, "k": 0},
              "o": anim([(0, 0, "hold"), (36, 0), (once, 80), (loop, 80)])}
        c.layer(f"drop{k}", [group("d", [path((0, -12), [("C", (6, -2), (8, 4), (8, 8)), ("C", (8, 13), (4, 16), (0, 16)),
                                                          ("C", (-4, 16), (-8, 13), (-8, 8)), ("C", (-8, 4), (-6, -2), (0, -12))]),
                                          fill("#64b5f6")])], ks)
    # the cloud drops in with a bounce, then bobs
    bob = [(t, [256, v, 0]) for t, v in wave(once, loop, 170, 6)]
    cloud = [group("shade", [ellipse(120, 100, (-60, 16)), ellipse(140, 120, (10, -4)), ellipse(110, 90, (80, 18)),
                             rect(250, 60, 30, (10, 40)), fill("#6f7a8c")], group_transform(p=(0, 8))),
             group("body", [ellipse(120, 100, (-60, 16)), ellipse(140, 120, (10, -4)), ellipse(110, 90, (80, 18)),
                            rect(250, 60, 30, (10, 40)), fill("#a9b4c6")]),
             group("eyes", [ellipse(12, 16, (-14, 20)), ellipse(12, 16, (34, 20)), fill("#37404f")]),
             group("frown", [path((-8, 52), [("C", (0, 40), (20, 40), (28, 52))], closed=False), stroke("#37404f", 5)]),
             group("tear", [path((42, 30), [("C", (46, 38), (48, 42), (46, 46)), ("C", (44, 50), (38, 50), (37, 45)),
                                            ("C", (36, 41), (39, 36), (42, 30))]), fill("#64b5f6")])]
    c.layer("cloud", cloud,
            transform(p=anim([(0, [256, -90, 0], "in"), (22, [256, 180, 0], "out"), (32, [256, 160, 0], "in"), (42, [256, 170, 0])]
                             + [(once, [256, 170, 0])] + bob[1:])))
    save(c)


def coins():
    W = H = 256
    c = Clip("coins", W, H, 60)
    c.marker("com_coin_add", 0, 30)
    c.marker("com_coin_deduct", 30, 30)
    # plus rises and fades during the add sequence, minus during the deduct sequence
    c.layer("plus", [group("p", [rect(44, 12, 6), rect(12, 44, 6), fill("#43d36a"), stroke("#1f7a36", 3)])],
            transform(p=anim([(0, [196, 120, 0], "out"), (24, [196, 60, 0]), (60, [196, 60, 0])]),
                      o=anim([(0, 0), (6, 100), (20, 100), (28, 0), (60, 0)])))
    c.layer("minus", [group("m", [rect(44, 12, 6), fill("#ff5252"), stroke("#a01c1c", 3)])],
            transform(p=anim([(30, [196, 70, 0], "in"), (54, [196, 140, 0]), (60, [196, 140, 0])]),
                      o=anim([(0, 0, "hold"), (30, 0), (36, 100), (50, 100), (58, 0), (60, 0)])))
    for k, (dx, dy) in enumerate(((-70, -60), (72, -30), (-60, 62))):
        c.layer(f"spark{k}", [group("s", [star(4, 16, 4), fill("#fff6c8")])],
                transform(p=(128 + dx, 128 + dy),
                          s=anim([(0, [0, 0, 100], "hold"), (4 + k * 3, [0, 0, 100]), (12 + k * 3, [120, 120, 100]),
                                  (20 + k * 3, [0, 0, 100]), (60, [0, 0, 100])])))
    c.layer("coin", coin_shapes(120),
            transform(p=anim([(0, [128, 128, 0], "out"), (10, [128, 96, 0], "in"), (20, [128, 128, 0], "out"), (24, [128, 122, 0]), (29, [128, 128, 0], "hold"),
                              (30, [128, 128, 0]), (33, [116, 128, 0]), (36, [140, 128, 0]), (39, [118, 128, 0]), (42, [136, 128, 0]),
                              (45, [124, 128, 0]), (48, [128, 128, 0]), (60, [128, 128, 0])], ease="inout"),
                      s=anim([(0, [100, 100, 100], "out"), (10, [130, 130, 100]), (20, [100, 100, 100]), (30, [100, 100, 100]),
                              (36, [110, 86, 100]), (48, [100, 100, 100]), (60, [100, 100, 100])])))
    save(c)


def free_chips():
    W = H = 256
    c = Clip("free_chips", W, H, 90)
    c.marker("FreeChips", 0, 60)
    c.marker("DisableFreeChips", 60, 30)
    on = [(0, 100, "hold"), (59, 100, "hold"), (60, 0), (90, 0)]
    off = [(0, 0, "hold"), (59, 0, "hold"), (60, 100), (90, 100)]
    c.layer("glow", [group("g", [ellipse(210, 210), fill("#ffe066", 35)])],
            transform(p=(128, 128), s=anim([(t, [v, v, 100]) for t, v in wave(0, 60, 95, 8)] + [(90, [95, 95, 100])]),
                      o=anim(on)))
    for k, dx in enumerate((-40, 0, 40)):
        t0 = k * 8
        bounce = [(0, [128 + dx, 150, 0], "hold")] if t0 else []
        bounce += [(t0, [128 + dx, 150, 0], "out"), (t0 + 10, [128 + dx, 112, 0], "in"), (t0 + 20, [128 + dx, 150, 0]), (60, [128 + dx, 150, 0]), (90, [128 + dx, 150, 0])]
        c.layer(f"coin{k}", coin_shapes(84), transform(p=anim(bounce), o=anim(on)))
    c.layer("grey", coin_shapes(110, grey=True), transform(p=(128, 136), o=anim(off)))
    save(c)


def spin_complete():
    W = H = 512
    c = Clip("spin_complete", W, H, 45)
    c.marker("spin_complete", 0, 45)
    for k, (size, col) in enumerate(((460, "#ffd740"), (340, "#ffffff"))):
        c.layer(f"ring{k}", [group("r", [ellipse(size, size), stroke(col, 14 - k * 4)])],
                transform(p=(256, 256), s=anim([(k * 4, [10, 10, 100], "out"), (30 + k * 4, [100, 100, 100]), (45, [100, 100, 100])]),
                          o=anim([(0, 0, "hold"), (k * 4, 100), (30 + k * 4, 0), (45, 0)])))
    for k in range(10):
        a = 2 * math.pi * k / 10
        c.layer(f"star{k}", [group("s", [star(5, 20, 9), fill(CONFETTI[k % len(CONFETTI)])])],
                transform(p=anim([(0, [256, 256, 0], "out"), (28, [256 + 200 * math.cos(a), 256 + 200 * math.sin(a), 0]), (45, [256 + 210 * math.cos(a), 256 + 210 * math.sin(a), 0])]),
                          r=anim([(0, 0, "linear"), (45, 270)]), o=anim([(0, 100), (30, 100), (44, 0), (45, 0)])))
    save(c)


def main():
    win()
    loss()
    coins()
    free_chips()
    spin_complete()


if __name__ == "__main__":
    main()
