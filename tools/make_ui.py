"""Buttons, icon buttons, panels, markers, signs, badges and small HUD pieces.

Pictures carry no words where the game shows localised text on top of them;
verdicts, pass and timeout are told by icons and colour.
"""
import math

from svgkit import svg_doc, render, rad_grad, lin_grad, shadow_filter, suit_centered

# name: (top, bottom, lip, outline)
BUTTON_COLOURS = {
    "green": ("#7ddc5a", "#3fa535", "#2c7a25", "#1f5a1a"),
    "red": ("#ff7a6b", "#e0392b", "#a8281d", "#7a1c14"),
    "blue": ("#63b8ff", "#2a7de1", "#1d5aa8", "#143f78"),
    "yellow": ("#ffe06b", "#f5b51c", "#c58a0e", "#8a600a"),
    "grey": ("#c9ced6", "#8e97a4", "#6b7380", "#4a505a"),
    "purple": ("#c28bff", "#8a4fe0", "#6535ab", "#47237a"),
    "orange": ("#ffb15c", "#f57c1f", "#c45d10", "#8a400a"),
}


def button(colour, w=240, h=80, r=26):
    top, bottom, lip, line = BUTTON_COLOURS[colour]
    defs = (lin_grad("b", [(0, top), (1, bottom)])
            + lin_grad("gl", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)]))
    body = (f'<rect x="2" y="6" width="{w-4}" height="{h-8}" rx="{r}" fill="{lip}" stroke="{line}" stroke-width="2"/>'
            f'<rect x="2" y="2" width="{w-4}" height="{h-10}" rx="{r}" fill="url(#b)" stroke="{line}" stroke-width="2"/>'
            f'<rect x="10" y="7" width="{w-20}" height="{(h-10)*0.42}" rx="{r*0.7}" fill="url(#gl)"/>'
            f'<rect x="4" y="4" width="{w-8}" height="{h-14}" rx="{r-2}" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>')
    return svg_doc(w, h, body, defs)


def round_base(colour, size=100):
    top, bottom, lip, line = BUTTON_COLOURS[colour]
    c = size / 2
    defs = (lin_grad("b", [(0, top), (1, bottom)])
            + lin_grad("gl", [(0, "#ffffff", 0.6), (1, "#ffffff", 0.0)]))
    return defs, (f'<circle cx="{c}" cy="{c+3}" r="{c-3}" fill="{lip}" stroke="{line}" stroke-width="2"/>'
                  f'<circle cx="{c}" cy="{c-1}" r="{c-4}" fill="url(#b)" stroke="{line}" stroke-width="2"/>'
                  f'<ellipse cx="{c}" cy="{c*0.62}" rx="{c*0.66}" ry="{c*0.36}" fill="url(#gl)"/>')


# Glyphs in a 100 x 100 box, drawn in `fill`.
def glyph(name, fill="#ffffff"):
    st = f'stroke="{fill}" stroke-linecap="round" stroke-linejoin="round" fill="none"'
    speaker = f'<path d="M18,40 L34,40 L54,22 L54,78 L34,60 L18,60 Z" fill="{fill}" stroke="{fill}" stroke-width="4" stroke-linejoin="round"/>'
    note = (f'<path d="M40,70 L40,24 L76,16 L76,62" {st} stroke-width="8"/>'
            f'<ellipse cx="31" cy="72" rx="12" ry="9" fill="{fill}" transform="rotate(-20 31 72)"/>'
            f'<ellipse cx="67" cy="64" rx="12" ry="9" fill="{fill}" transform="rotate(-20 67 64)"/>')
    slash = f'<path d="M18,18 L82,82" stroke="#d32f2f" stroke-width="14" stroke-linecap="round"/><path d="M18,18 L82,82" {st} stroke-width="6"/>'
    if name == "pause":
        return f'<rect x="26" y="20" width="16" height="60" rx="5" fill="{fill}"/><rect x="58" y="20" width="16" height="60" rx="5" fill="{fill}"/>'
    if name == "play":
        return f'<path d="M32,18 L82,50 L32,82 Z" fill="{fill}" stroke="{fill}" stroke-width="6" stroke-linejoin="round"/>'
    if name == "back":
        return f'<path d="M44,22 L16,50 L44,78 M18,50 L84,50" {st} stroke-width="12"/>'
    if name == "close":
        return f'<path d="M26,26 L74,74 M74,26 L26,74" {st} stroke-width="13"/>'
    if name == "settings":
        teeth = "".join(f'<rect x="42" y="8" width="16" height="20" rx="3" fill="{fill}" transform="rotate({a} 50 50)"/>'
                        for a in range(0, 360, 45))
        return teeth + f'<circle cx="50" cy="50" r="21" fill="none" stroke="{fill}" stroke-width="15"/>'
    if name == "sound_on":
        return speaker + f'<path d="M64,36 Q72,50 64,64 M72,26 Q88,50 72,74" {st} stroke-width="7"/>'
    if name == "sound_off":
        return speaker + f'<path d="M64,36 L84,64 M84,36 L64,64" {st} stroke-width="8"/>'
    if name == "music_on":
        return note
    if name == "music_off":
        return note + slash
    if name == "chat":
        return (f'<path d="M14,22 Q14,14 22,14 L78,14 Q86,14 86,22 L86,62 Q86,70 78,70 L42,70 L24,86 L28,70 '
                f'L22,70 Q14,70 14,62 Z" fill="{fill}"/>'
                + "".join(f'<circle cx="{x}" cy="42" r="6" fill="#1d5aa8"/>' for x in (32, 50, 68)))
    if name == "info":
        return f'<circle cx="50" cy="22" r="9" fill="{fill}"/><rect x="41" y="38" width="18" height="46" rx="6" fill="{fill}"/>'
    if name == "help":
        return (f'<path d="M32,34 Q32,14 50,14 Q70,14 70,32 Q70,44 56,50 Q50,54 50,62" {st} stroke-width="11"/>'
                f'<circle cx="50" cy="82" r="7" fill="{fill}"/>')
    if name == "home":
        return f'<path d="M12,50 L50,16 L88,50 M24,42 L24,84 L42,84 L42,60 L58,60 L58,84 L76,84 L76,42" {st} stroke-width="9"/>'
    if name == "share":
        return (f'<path d="M30,50 L70,26 M30,50 L70,74" {st} stroke-width="7"/>'
                f'<circle cx="28" cy="50" r="12" fill="{fill}"/><circle cx="72" cy="24" r="12" fill="{fill}"/><circle cx="72" cy="76" r="12" fill="{fill}"/>')
    if name == "rules":
        return (f'<path d="M50,26 Q34,16 12,20 L12,80 Q34,76 50,86 Q66,76 88,80 L88,20 Q66,16 50,26 Z" fill="{fill}"/>'
                '<path d="M50,28 L50,84" stroke="#1d5aa8" stroke-width="4"/>'
                + "".join(f'<path d="M{a},{y} L{b},{y}" stroke="#1d5aa8" stroke-width="3" stroke-linecap="round"/>'
                          for y in (38, 50, 62) for a, b in ((20, 42), (58, 80))))
    if name == "tick":
        return f'<path d="M18,52 L40,74 L84,28" {st} stroke-width="14"/>'
    if name == "cross":
        return f'<path d="M24,24 L76,76 M76,24 L24,76" {st} stroke-width="14"/>'
    if name == "skip":
        return f'<path d="M20,22 L48,50 L20,78 M52,22 L80,50 L52,78" {st} stroke-width="12"/>'
    if name == "hourglass":
        return (f'<path d="M24,12 L76,12 M24,88 L76,88" {st} stroke-width="8"/>'
                f'<path d="M30,14 L70,14 Q70,38 50,50 Q70,62 70,86 L30,86 Q30,62 50,50 Q30,38 30,14 Z" {st} stroke-width="6"/>'
                f'<path d="M38,76 Q50,62 62,76 L62,82 L38,82 Z M40,28 L60,28 Q58,38 50,44 Q42,38 40,28 Z" fill="{fill}"/>')
    if name == "plus":
        return f'<path d="M50,18 L50,82 M18,50 L82,50" {st} stroke-width="14"/>'
    if name == "minus":
        return f'<path d="M18,50 L82,50" {st} stroke-width="14"/>'
    raise KeyError(name)


ICON_BUTTONS = {
    "pause": "orange", "play": "green", "back": "blue", "settings": "blue", "sound_on": "blue",
    "sound_off": "grey", "music_on": "blue", "music_off": "grey", "chat": "blue", "info": "blue",
    "close": "red", "help": "blue", "home": "blue", "share": "green", "rules": "purple",
}


def icon_button(name):
    defs, base = round_base(ICON_BUTTONS[name])
    g = glyph(name).replace("#1d5aa8", BUTTON_COLOURS[ICON_BUTTONS[name]][2])
    body = base + f'<g transform="translate(21,19) scale(0.58)">{g}</g>'
    return svg_doc(100, 100, body, defs)


def icon_alone(name):
    g = glyph(name)
    defs = shadow_filter("s", dy=3, blur=2, opacity=0.35).replace(
        'x="-30%" y="-30%" width="160%" height="160%"',
        'filterUnits="userSpaceOnUse" x="-10" y="-10" width="120" height="120"')
    if "#1d5aa8" in g:
        # details drawn in the button colour become holes in the lone glyph
        defs += f'<mask id="m">{g.replace("#1d5aa8", "#000000")}</mask>'
        g = '<rect width="100" height="100" fill="#ffffff" mask="url(#m)"/>'
    return svg_doc(100, 100, f'<g filter="url(#s)" transform="translate(6,6) scale(0.88)">{g}</g>', defs)


def panel(light=True, w=256, h=256, r=30):
    if light:
        defs = lin_grad("p", [(0, "#fffaf0"), (1, "#f1e6cf")])
        body = (f'<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="{r}" fill="url(#p)" stroke="#b48a4a" stroke-width="5"/>'
                f'<rect x="12" y="12" width="{w-24}" height="{h-24}" rx="{r-8}" fill="none" stroke="#e0c89a" stroke-width="2"/>')
    else:
        defs = lin_grad("p", [(0, "#2d2755", 0.94), (1, "#17122e", 0.94)])
        body = (f'<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="{r}" fill="url(#p)" stroke="#f4c542" stroke-opacity="0.85" stroke-width="4"/>'
                f'<rect x="12" y="12" width="{w-24}" height="{h-24}" rx="{r-8}" fill="none" stroke="#ffffff" stroke-opacity="0.10" stroke-width="2"/>')
    return svg_doc(w, h, body, defs)


def window_frame(w=640, h=440, header=True):
    defs = (lin_grad("body", [(0, "#fffaf0"), (1, "#efe2c6")])
            + lin_grad("gold", [(0, "#ffe9a0"), (0.5, "#f4c542"), (1, "#b9841f")])
            + lin_grad("hdr", [(0, "#5a8dee"), (1, "#2f5fc4")])
            + shadow_filter("s", dy=6, blur=6, opacity=0.45))
    body = (f'<g filter="url(#s)"><rect x="10" y="14" width="{w-20}" height="{h-30}" rx="34" fill="url(#gold)"/></g>'
            f'<rect x="20" y="24" width="{w-40}" height="{h-50}" rx="26" fill="url(#body)"/>'
            f'<rect x="28" y="32" width="{w-56}" height="{h-66}" rx="20" fill="none" stroke="#d8bf8a" stroke-width="2" stroke-dasharray="8 6"/>')
    if header:
        body += (f'<path d="M60,8 L{w-60},8 Q{w-40},8 {w-44},26 L{w-52},62 Q{w-56},76 {w-74},76 L74,76 Q56,76 52,62 L44,26 Q40,8 60,8 Z" '
                 f'fill="url(#hdr)" stroke="#1d3f8a" stroke-width="3"/>'
                 f'<rect x="72" y="14" width="{w-144}" height="22" rx="11" fill="#ffffff" fill-opacity="0.22"/>')
    return svg_doc(w, h, body, defs)


def toast_bg(w=480, h=72):
    body = (f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)/2}" fill="#14102a" fill-opacity="0.86" '
            f'stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>')
    return svg_doc(w, h, body)


def pill(w, h, fill, opacity, stroke="#ffffff", sop=0.2):
    body = (f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)/2}" fill="{fill}" fill-opacity="{opacity}" '
            f'stroke="{stroke}" stroke-opacity="{sop}" stroke-width="2.5"/>')
    return svg_doc(w, h, body)


def claim_marker(w=260, h=96):
    # a speech bubble with a gold medallion on its right for the claimed rank
    defs = lin_grad("b", [(0, "#ffffff"), (1, "#e9eef7")]) + lin_grad("m", [(0, "#ffe58a"), (1, "#e0a824")]) \
        + shadow_filter("s", dy=3, blur=2.5, opacity=0.4)
    body = (f'<g filter="url(#s)"><path d="M34,6 L{w-50},6 Q{w-38},6 {w-38},18 L{w-38},62 Q{w-38},74 {w-50},74 '
            f'L54,74 L30,92 L36,74 L34,74 Q10,74 10,50 L10,30 Q10,6 34,6 Z" fill="url(#b)" stroke="#34406b" stroke-width="3"/>'
            f'<circle cx="{w-44}" cy="40" r="36" fill="url(#m)" stroke="#8a600a" stroke-width="3"/></g>'
            f'<circle cx="{w-44}" cy="40" r="28" fill="none" stroke="#fff6c8" stroke-width="2"/>')
    return svg_doc(w, h, body, defs)


def chat_bubble(w=220, h=84, tail_right=False):
    # a plain speech bubble, its tail at the bottom left (or mirrored, at the bottom right)
    defs = lin_grad("b", [(0, "#ffffff"), (1, "#eef2f9")]) + shadow_filter("s", dy=3, blur=2.5, opacity=0.4)
    r, bottom = 18, h - 22
    mirror = f' transform="translate({w},0) scale(-1,1)"' if tail_right else ""
    body = (f'<g filter="url(#s)"><path{mirror} d="M{4 + r},4 L{w - 4 - r},4 Q{w - 4},4 {w - 4},{4 + r} '
            f'L{w - 4},{bottom - r} Q{w - 4},{bottom} {w - 4 - r},{bottom} L62,{bottom} L30,{h - 4} '
            f'L38,{bottom} L{4 + r},{bottom} Q4,{bottom} 4,{bottom - r} L4,{4 + r} Q4,4 {4 + r},4 Z" '
            f'fill="url(#b)" stroke="#34406b" stroke-width="3"/></g>')
    return svg_doc(w, h, body, defs)


def burst_path(cx, cy, r1, r2, n):
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n - math.pi / 2
        r = r1 if i % 2 == 0 else r2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def badge(colour, glyph_name, burst=False, size=160):
    top, bottom, lip, line = BUTTON_COLOURS[colour]
    c = size / 2
    defs = (lin_grad("b", [(0, top), (1, bottom)]) + lin_grad("gl", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)])
            + shadow_filter("s", dy=4, blur=3, opacity=0.4))
    if burst:
        shape = (f'<path d="{burst_path(c, c, c-4, c-18, 14)}" fill="#fff6d0" stroke="{line}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<circle cx="{c}" cy="{c}" r="{c-26}" fill="url(#b)" stroke="{line}" stroke-width="3"/>')
    else:
        shape = (f'<circle cx="{c}" cy="{c}" r="{c-8}" fill="#ffffff"/>'
                 f'<circle cx="{c}" cy="{c}" r="{c-14}" fill="url(#b)" stroke="{line}" stroke-width="3"/>')
    gs = (size - 60) / 100
    body = (f'<g filter="url(#s)">{shape}</g>'
            f'<ellipse cx="{c}" cy="{c*0.7}" rx="{c*0.5}" ry="{c*0.26}" fill="url(#gl)"/>'
            f'<g transform="translate(30,30) scale({gs:.3f})">{glyph(glyph_name)}</g>')
    return svg_doc(size, size, body, defs)


def heart(full=True, size=64):
    from svgkit import SUIT_PATHS
    defs = lin_grad("h", [(0, "#ff6b81"), (1, "#d81b3c")])
    if full:
        body = (f'<g transform="translate(4,6) scale(0.56)"><path d="{SUIT_PATHS["heart"]}" fill="url(#h)" stroke="#8e0f26" stroke-width="6"/></g>'
                '<ellipse cx="20" cy="20" rx="7" ry="5" fill="#ffffff" opacity="0.6" transform="rotate(-30 20 20)"/>')
    else:
        body = (f'<g transform="translate(4,6) scale(0.56)"><path d="{SUIT_PATHS["heart"]}" fill="#3a3550" fill-opacity="0.55" '
                f'stroke="#8b87a0" stroke-width="6" stroke-dasharray="0"/></g>')
    return svg_doc(size, size, body, defs)


def ring(size, r, width, colour_stops, glow=False):
    c = size / 2
    defs = lin_grad("r", colour_stops, 0, 0, 1, 1) + '<filter id="g" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="5"/></filter>'
    body = ""
    if glow:
        body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#ffe066" stroke-width="{width+10}" stroke-opacity="0.7" filter="url(#g)"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="url(#r)" stroke-width="{width}"/>'
    return svg_doc(size, size, body, defs)


def coin(size=64):
    defs = (lin_grad("c", [(0, "#fff1a8"), (0.5, "#f6c443"), (1, "#c98a17")], 0, 0, 1, 1)
            + lin_grad("e", [(0, "#d99a1e"), (1, "#9a6410")]))
    body = ('<circle cx="50" cy="53" r="44" fill="url(#e)"/>'
            '<circle cx="50" cy="48" r="44" fill="url(#c)" stroke="#9a6410" stroke-width="3"/>'
            '<circle cx="50" cy="48" r="33" fill="none" stroke="#b07818" stroke-width="3"/>'
            + suit_centered("spade", 50, 48, 36, fill="#c68a1a")
            + suit_centered("spade", 49, 46, 36, fill="#ffe27a")
            + '<ellipse cx="34" cy="28" rx="12" ry="6" fill="#ffffff" opacity="0.55" transform="rotate(-35 34 28)"/>')
    return svg_doc(100, 100, body, defs)


def coin_stack():
    defs = (lin_grad("side", [(0, "#c98a17"), (0.5, "#f6c443"), (1, "#b07818")], 0, 0, 1, 0)
            + lin_grad("top", [(0, "#fff1a8"), (1, "#f1b933")], 0, 0, 1, 1))
    body = ""
    for col, (cx, n) in enumerate(((34, 4), (70, 6))):
        for i in range(n):
            y = 120 - i * 12
            body += (f'<path d="M{cx-28},{y} L{cx-28},{y+10} A28,10 0 0 0 {cx+28},{y+10} L{cx+28},{y} Z" '
                     f'fill="url(#side)" stroke="#8a5a0c" stroke-width="1.5"/>'
                     f'<ellipse cx="{cx}" cy="{y}" rx="28" ry="10" fill="url(#top)" stroke="#8a5a0c" stroke-width="1.5"/>')
    body += '<g transform="translate(52,0) scale(0.5)">' + coin().split("</defs>", 1)[1].replace("</svg>", "") + "</g>"
    defs += (lin_grad("c", [(0, "#fff1a8"), (0.5, "#f6c443"), (1, "#c98a17")], 0, 0, 1, 1)
             + lin_grad("e", [(0, "#d99a1e"), (1, "#9a6410")]))
    return svg_doc(110, 140, body, defs)


def crown():
    defs = lin_grad("g", [(0, "#fff3b0"), (0.5, "#f4c542"), (1, "#c08a1c")]) + shadow_filter("s", dy=4, blur=3)
    body = ('<g filter="url(#s)"><path d="M20,110 L10,34 L52,72 L80,14 L108,72 L150,34 L140,110 Z" '
            'fill="url(#g)" stroke="#8a600a" stroke-width="4" stroke-linejoin="round"/>'
            '<rect x="18" y="104" width="124" height="18" rx="6" fill="#d9a52c" stroke="#8a600a" stroke-width="4"/></g>'
            '<circle cx="10" cy="34" r="8" fill="#fff6c8" stroke="#8a600a" stroke-width="3"/>'
            '<circle cx="80" cy="14" r="9" fill="#fff6c8" stroke="#8a600a" stroke-width="3"/>'
            '<circle cx="150" cy="34" r="8" fill="#fff6c8" stroke="#8a600a" stroke-width="3"/>'
            '<circle cx="80" cy="84" r="11" fill="#e53935" stroke="#8e1a1a" stroke-width="2"/>'
            '<circle cx="44" cy="92" r="7" fill="#1e88e5"/><circle cx="116" cy="92" r="7" fill="#43a047"/>'
            '<circle cx="77" cy="80" r="3.5" fill="#fff" opacity="0.8"/>')
    return svg_doc(160, 130, body, defs)


def rank_button(selected=False):
    w, h = 100, 120
    defs = lin_grad("f", [(0, "#ffffff"), (1, "#eee6d3")] if not selected else [(0, "#fff6c8"), (1, "#f4c542")]) \
        + shadow_filter("s", dy=4, blur=2.5, opacity=0.4)
    edge = "#b48a4a" if not selected else "#8a600a"
    body = (f'<g filter="url(#s)"><rect x="6" y="4" width="{w-12}" height="{h-14}" rx="14" fill="url(#f)" stroke="{edge}" stroke-width="4"/></g>'
            f'<rect x="13" y="11" width="{w-26}" height="{h-28}" rx="9" fill="none" stroke="{edge}" stroke-opacity="0.45" stroke-width="2"/>')
    return svg_doc(w, h, body, defs)


def spinner(size=96):
    c = size / 2
    body = ""
    for i in range(12):
        a = 2 * math.pi * i / 12
        op = 0.15 + 0.85 * i / 11
        body += (f'<circle cx="{c + 36 * math.sin(a):.1f}" cy="{c - 36 * math.cos(a):.1f}" r="{5 + 3 * i / 11:.1f}" '
                 f'fill="#ffffff" fill-opacity="{op:.2f}"/>')
    return svg_doc(size, size, body)


def glow(size=256, colour="#ffe066"):
    defs = rad_grad("g", [(0, colour, 0.9), (0.35, colour, 0.45), (1, colour, 0)])
    rays = "".join(f'<path d="M128,128 L{128 + 130 * math.cos(a - 0.09):.1f},{128 + 130 * math.sin(a - 0.09):.1f} '
                   f'L{128 + 130 * math.cos(a + 0.09):.1f},{128 + 130 * math.sin(a + 0.09):.1f} Z" fill="{colour}" fill-opacity="0.18"/>'
                   for a in (2 * math.pi * i / 16 for i in range(16)))
    return svg_doc(size, size, rays + f'<circle cx="128" cy="128" r="128" fill="url(#g)"/>', defs)


def result_row(colour_top, colour_bottom, w=640, h=100):
    defs = lin_grad("r", [(0, colour_top), (1, colour_bottom)])
    body = (f'<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="22" fill="url(#r)" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>'
            f'<rect x="10" y="8" width="{w-20}" height="{h*0.36}" rx="16" fill="#ffffff" fill-opacity="0.16"/>')
    return svg_doc(w, h, body, defs)


def you_tag():
    defs = lin_grad("y", [(0, "#7ddc5a"), (1, "#2c9a3a")])
    body = (f'<path d="{burst_path(40, 40, 38, 30, 12)}" fill="url(#y)" stroke="#1f5a1a" stroke-width="3"/>'
            '<circle cx="40" cy="33" r="10" fill="#ffffff"/><path d="M22,60 Q40,38 58,60 Z" fill="#ffffff"/>')
    return svg_doc(80, 80, body, defs)


def checkbox(on):
    defs = lin_grad("b", [(0, "#ffffff"), (1, "#e6e9ef")])
    body = '<rect x="6" y="6" width="68" height="68" rx="14" fill="url(#b)" stroke="#5a6378" stroke-width="4"/>'
    if on:
        body += '<path d="M18,42 L34,58 L64,22" stroke="#2e9e3a" stroke-width="11" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg_doc(80, 80, body, defs)


def card_highlight():
    w, h = 136, 184
    defs = '<filter id="g" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4"/></filter>'
    body = (f'<rect x="8" y="8" width="{w-16}" height="{h-16}" rx="14" fill="none" stroke="#ffe066" stroke-width="8" filter="url(#g)"/>'
            f'<rect x="8" y="8" width="{w-16}" height="{h-16}" rx="14" fill="none" stroke="#fff6c8" stroke-width="3"/>')
    return svg_doc(w, h, body, defs)


def seat_highlight(size=172):
    # a soft warm halo around a seat's avatar with a dashed ring like the centre pile's edge;
    # clear in the middle, where the avatar sits
    c = size / 2
    defs = rad_grad("h", [(0, "#fff3c4", 0), (0.52, "#fff3c4", 0), (0.7, "#ffe9a0", 0.32), (1, "#ffe9a0", 0)])
    body = (f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#h)"/>'
            f'<circle cx="{c}" cy="{c}" r="{c - 12}" fill="none" stroke="#ffe9a0" stroke-opacity="0.55" '
            f'stroke-width="2.5" stroke-dasharray="7 6"/>')
    return svg_doc(size, size, body, defs)


def bar(fill, w=320, h=32):
    if fill:
        defs = lin_grad("f", [(0, "#9cf06e"), (1, "#3fa535")])
        body = (f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)/2}" fill="url(#f)"/>'
                f'<rect x="8" y="5" width="{w-16}" height="{h/3}" rx="{h/6}" fill="#ffffff" fill-opacity="0.35"/>')
    else:
        defs = ""
        body = f'<rect x="1" y="1" width="{w-2}" height="{h-2}" rx="{(h-2)/2}" fill="#0e0b1f" fill-opacity="0.7" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2"/>'
    return svg_doc(w, h, body, defs)


def centre_label_bg():
    defs = rad_grad("m", [(0, "#ffffff"), (1, "#e3e8f3")]) + lin_grad("gold", [(0, "#ffe58a"), (1, "#c9972a")])
    body = ('<circle cx="60" cy="60" r="56" fill="url(#gold)" stroke="#8a600a" stroke-width="3"/>'
            '<circle cx="60" cy="60" r="44" fill="url(#m)" stroke="#8a600a" stroke-width="2"/>')
    return svg_doc(120, 120, body, defs)


def logo():
    from svgkit import SUIT_ORDER
    defs = (lin_grad("t", [(0, "#fff3b0"), (0.5, "#f4c542"), (1, "#c9841a")])
            + shadow_filter("s", dy=6, blur=4, opacity=0.5))
    cards = ""
    for i, s in enumerate(SUIT_ORDER):
        a = -30 + i * 20
        cards += (f'<g transform="rotate({a} 260 250)"><rect x="230" y="60" width="60" height="86" rx="8" fill="#fffef7" stroke="#8d8572" stroke-width="2"/>'
                  + suit_centered(s, 260, 103, 34) + '</g>')
    body = (f'<g filter="url(#s)">{cards}'
            '<text x="260" y="212" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="118" '
            'fill="url(#t)" stroke="#5a2a0a" stroke-width="7" paint-order="stroke" letter-spacing="4">BLUFF</text></g>')
    return svg_doc(520, 240, body, defs)


def wheel(sectors=8, size=512):
    c = size / 2
    r = c - 22
    colours = ["#ff5252", "#ffd740", "#40c4ff", "#69f0ae", "#e040fb", "#ff9100", "#536dfe", "#ff4081"]
    defs = lin_grad("rim", [(0, "#fff3b0"), (0.5, "#f4c542"), (1, "#b07818")], 0, 0, 1, 1) + shadow_filter("s", dy=6, blur=5)
    body = f'<g filter="url(#s)"><circle cx="{c}" cy="{c}" r="{c-6}" fill="url(#rim)" stroke="#8a5a0c" stroke-width="4"/></g>'
    for k in range(sectors):
        a1 = 2 * math.pi * k / sectors - math.pi / 2 - math.pi / sectors
        a2 = a1 + 2 * math.pi / sectors
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        x2, y2 = c + r * math.cos(a2), c + r * math.sin(a2)
        body += (f'<path d="M{c},{c} L{x1:.1f},{y1:.1f} A{r},{r} 0 0 1 {x2:.1f},{y2:.1f} Z" '
                 f'fill="{colours[k % len(colours)]}" stroke="#ffffff" stroke-width="4"/>')
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>'
    for k in range(sectors * 2):
        a = 2 * math.pi * k / (sectors * 2) - math.pi / 2
        body += f'<circle cx="{c + (c - 14) * math.cos(a):.1f}" cy="{c + (c - 14) * math.sin(a):.1f}" r="5" fill="#fffbe0"/>'
    body += (f'<circle cx="{c}" cy="{c}" r="46" fill="url(#rim)" stroke="#8a5a0c" stroke-width="4"/>'
             + suit_centered("spade", c, c, 48, fill="#8a5a0c"))
    return svg_doc(size, size, body, defs)


def wheel_pointer():
    defs = lin_grad("p", [(0, "#ff8a80"), (1, "#c62828")]) + shadow_filter("s", dy=3, blur=2)
    body = ('<g filter="url(#s)"><path d="M40,116 L10,40 A32,32 0 1 1 70,40 Z" fill="url(#p)" stroke="#7a1c14" stroke-width="4" stroke-linejoin="round"/></g>'
            '<circle cx="40" cy="34" r="12" fill="#fff6c8" stroke="#7a1c14" stroke-width="3"/>')
    return svg_doc(80, 124, body, defs)


def trophy():
    defs = lin_grad("g", [(0, "#fff3b0"), (0.5, "#f4c542"), (1, "#b07818")], 0, 0, 1, 1) + shadow_filter("s", dy=3, blur=2)
    body = ('<g filter="url(#s)">'
            '<path d="M30,22 Q4,22 8,44 Q12,64 38,66" fill="none" stroke="#c9972a" stroke-width="8"/>'
            '<path d="M98,22 Q124,22 120,44 Q116,64 90,66" fill="none" stroke="#c9972a" stroke-width="8"/>'
            '<path d="M28,12 L100,12 L98,40 Q94,78 64,84 Q34,78 30,40 Z" fill="url(#g)" stroke="#8a5a0c" stroke-width="4"/>'
            '<rect x="56" y="82" width="16" height="18" fill="#c9972a"/>'
            '<rect x="34" y="98" width="60" height="20" rx="5" fill="#7a4a1a" stroke="#4d2a0a" stroke-width="3"/></g>'
            + suit_centered("spade", 64, 42, 30, fill="#fff6c8"))
    return svg_doc(128, 128, body, defs)


def main():
    for c in ("green", "red", "blue", "yellow", "grey", "purple", "orange"):
        render(button(c), f"UI/button_{c}.png")
        defs, base = round_base(c)
        render(svg_doc(100, 100, base, defs), f"UI/button_round_{c}.png", 96, 96)
    for name in ICON_BUTTONS:
        render(icon_button(name), f"UI/icon_button_{name}.png", 96, 96)
    for name in list(ICON_BUTTONS) + ["tick", "cross", "skip", "hourglass", "plus", "minus"]:
        render(icon_alone(name), f"Icons/icon_{name}.png", 64, 64)
    render(panel(True), "UI/panel.png")
    render(panel(False), "UI/panel_dark.png")
    render(window_frame(), "UI/window_frame.png")
    render(window_frame(560, 340, header=False), "UI/dialog_bg.png")
    render(toast_bg(), "UI/toast_bg.png")
    render(pill(400, 56, "#0e0b1f", 0.6), "UI/text_line_bg.png")
    render(pill(72, 44, "#14102a", 0.85, "#f4c542", 0.9), "UI/hand_count_badge.png")
    render(pill(960, 200, "#ffffff", 0.16, "#ffffff", 0.35), "UI/hand_strip_bg.png")
    render(claim_marker(), "UI/claim_marker.png")
    render(chat_bubble(), "UI/chat_bubble.png")
    render(chat_bubble(tail_right=True), "UI/chat_bubble_right.png")
    render(badge("orange", "skip", burst=False), "UI/pass_sign.png", 128, 128)
    render(badge("red", "hourglass", burst=False), "UI/timeout_sign.png", 128, 128)
    render(badge("green", "tick"), "UI/verdict_tick.png", 128, 128)
    render(badge("red", "cross"), "UI/verdict_cross.png", 128, 128)
    render(badge("green", "tick", burst=True), "UI/verdict_true.png", 160, 160)
    render(badge("red", "cross", burst=True), "UI/verdict_bluff.png", 160, 160)
    render(heart(True), "UI/life_heart_full.png", 48, 48)
    render(heart(False), "UI/life_heart_empty.png", 48, 48)
    render(ring(172, 78, 9, [(0, "#fff3b0"), (0.5, "#ffd23f"), (1, "#f39c12")], glow=True), "UI/turn_ring.png")
    render(ring(172, 78, 10, [(0, "#b6f57a"), (1, "#2fbf5a")]), "UI/timer_ring.png")
    render(ring(172, 78, 12, [(0, "#000000", 0.45), (1, "#000000", 0.45)]), "UI/timer_ring_track.png")
    render(coin(), "UI/coin.png", 64, 64)
    render(coin_stack(), "UI/coin_stack.png", 96, 122)
    render(crown(), "UI/crown.png", 128, 104)
    render(rank_button(False), "UI/rank_button.png")
    render(rank_button(True), "UI/rank_button_selected.png")
    render(spinner(), "UI/loading_spinner.png")
    render(glow(), "UI/winner_glow.png")
    render(result_row("#ff9ccf", "#e0559c"), "UI/result_row_winner.png")
    render(result_row("#9b7fe0", "#5c3fae"), "UI/result_row_loser.png")
    render(you_tag(), "UI/you_tag.png", 64, 64)
    render(checkbox(True), "UI/checkbox_on.png", 64, 64)
    render(checkbox(False), "UI/checkbox_off.png", 64, 64)
    render(card_highlight(), "UI/card_highlight.png")
    render(seat_highlight(), "UI/seat_highlight.png")
    render(bar(False), "UI/bar_bg.png")
    render(bar(True), "UI/bar_fill.png")
    render(centre_label_bg(), "UI/center_label_bg.png")
    render(logo(), "UI/logo.png")
    render(wheel(), "UI/wheel.png", 400, 400)
    render(wheel_pointer(), "UI/wheel_pointer.png", 60, 93)
    render(trophy(), "UI/trophy.png", 96, 96)


if __name__ == "__main__":
    main()
