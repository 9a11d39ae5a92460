"""A tiny writer for Lottie (bodymovin 5.5) shape animations.

Only what the game's clips use: shape layers with ellipses, rectangles, stars
and bezier paths, solid fills and strokes, and transform keyframes.
"""
import json
import math


def rgb(hex_colour, alpha=1.0):
    return [int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)] + [alpha]


def static(v):
    return {"a": 0, "k": v}


EASE = {"out": ([0.2], [1.0], [0.4], [0.0]), "in": ([0.6], [1.0], [0.8], [0.0]),
        "inout": ([0.45], [1.0], [0.55], [0.0]), "linear": ([1.0], [1.0], [0.0], [0.0])}


def anim(keys, ease="inout"):
    """keys: list of (frame, value) or (frame, value, 'hold'|easing). Value may be a number or a list."""
    out = []
    for n, key in enumerate(keys):
        t, v = key[0], key[1]
        v = v if isinstance(v, list) else [v]
        kf = {"t": t, "s": v}
        if n + 1 < len(keys):
            mode = key[2] if len(key) > 2 else ease
            nxt = keys[n + 1][1]
            kf["e"] = nxt if isinstance(nxt, list) else [nxt]
            if mode == "hold":
                kf["h"] = 1
            else:
                ix, iy, ox, oy = EASE[mode]
                kf["i"] = {"x": ix, "y": iy}
                kf["o"] = {"x": ox, "y": oy}
        out.append(kf)
    return {"a": 1, "k": out}


def prop(v):
    return v if isinstance(v, dict) else static(v)


def transform(p=(0, 0), s=(100, 100), r=0, o=100, a=(0, 0)):
    def vec(v, z):
        if isinstance(v, dict):
            return v
        return static(list(v) + [z])
    return {"p": vec(p, 0), "a": vec(a, 0), "s": vec(s, 100), "r": prop(r), "o": prop(o)}


def group_transform(p=(0, 0), s=(100, 100), r=0, o=100):
    return {"ty": "tr", "p": prop(list(p)) if not isinstance(p, dict) else p, "a": static([0, 0]),
            "s": prop(list(s)) if not isinstance(s, dict) else s, "r": prop(r), "o": prop(o),
            "sk": static(0), "sa": static(0), "nm": "Transform"}


def ellipse(w, h, p=(0, 0)):
    return {"ty": "el", "d": 1, "p": static(list(p)), "s": prop([w, h]) if not isinstance(w, dict) else w, "nm": "Ellipse"}


def rect(w, h, r=0, p=(0, 0)):
    return {"ty": "rc", "d": 1, "p": static(list(p)), "s": static([w, h]), "r": static(r), "nm": "Rect"}


def star(points, outer, inner, p=(0, 0), rot=0):
    return {"ty": "sr", "sy": 1, "d": 1, "pt": static(points), "p": static(list(p)), "r": static(rot),
            "ir": static(inner), "is": static(0), "or": static(outer), "os": static(0), "nm": "Star"}


def path(start, segments, closed=True):
    """start (x, y); segments: ('L', p) or ('C', c1, c2, p). Returns a Lottie path shape."""
    v, i, o = [list(start)], [[0, 0]], [[0, 0]]
    for seg in segments:
        if seg[0] == "L":
            v.append(list(seg[1])); i.append([0, 0]); o.append([0, 0])
        else:
            _, c1, c2, p = seg
            prev = v[-1]
            o[-1] = [c1[0] - prev[0], c1[1] - prev[1]]
            v.append(list(p)); i.append([c2[0] - p[0], c2[1] - p[1]]); o.append([0, 0])
    if closed and len(v) > 1 and v[-1] == v[0]:
        i[0] = i[-1]
        v.pop(); i.pop(); o.pop()
    return {"ty": "sh", "ks": static({"i": i, "o": o, "v": v, "c": closed}), "nm": "Path"}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(rgb(colour)), "o": prop(opacity), "r": 1, "nm": "Fill"}


def stroke(colour, width, opacity=100):
    return {"ty": "st", "c": static(rgb(colour)), "o": prop(opacity), "w": static(width), "lc": 2, "lj": 2,
            "nm": "Stroke"}


def group(name, items, tr=None):
    return {"ty": "gr", "nm": name, "it": list(items) + [tr or group_transform()]}


class Clip:
    def __init__(self, name, w, h, frames, fr=30):
        self.name, self.w, self.h, self.op, self.fr = name, w, h, frames, fr
        self.layers, self.markers = [], []

    def layer(self, name, shapes, ks=None):
        """Layers, and the shape groups inside one, are drawn in the order given, the last on top
        (Lottie lists them top first, so both are reversed on writing)."""
        self.layers.append({"ddd": 0, "ty": 4, "nm": name, "sr": 1, "ks": ks or transform(), "ao": 0,
                            "shapes": list(reversed(shapes)), "ip": 0, "op": self.op, "st": 0, "bm": 0})

    def marker(self, name, start, duration):
        self.markers.append({"tm": start, "cm": name, "dr": duration})

    def to_json(self):
        layers = list(reversed(self.layers))
        for n, l in enumerate(layers, 1):
            l["ind"] = n
        doc = {"v": "5.5.2", "fr": self.fr, "ip": 0, "op": self.op, "w": self.w, "h": self.h, "nm": self.name,
               "ddd": 0, "assets": [], "layers": layers, "markers": self.markers}
        return json.dumps(doc, separators=(",", ":"))


def wave(start, end, base, amp, periods=1, steps=8):
    """Keyframes of a sine swing that ends where it starts (for seamless loops)."""
    keys = []
    for k in range(steps + 1):
        t = start + (end - start) * k / steps
        keys.append((round(t, 2), round(base + amp * math.sin(2 * math.pi * periods * k / steps), 3)))
    return keys
