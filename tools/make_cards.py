"""Card faces (card_<uid>.png for uid 0-47), the card back and the empty slot.

uid -> suit: 0-11 spades, 12-23 hearts, 24-35 diamonds, 36-47 clubs.
uid -> rank: uid % 12 through the rank table 9 9 10 10 J J Q Q K K A A.
"""
from svgkit import (SUIT_ORDER, SUIT_COLOUR, RANKS, suit_centered, svg_doc, render,
                    lin_grad, rad_grad)

W, H = 240, 336          # design units; rendered at half size
OUT_W, OUT_H = 120, 168
FONT = "DejaVu Sans Condensed"

ROBE = {"spade": "#2f4fa2", "heart": "#c0392b", "diamond": "#e67e22", "club": "#2e7d4f"}
ROBE_DARK = {"spade": "#213a7c", "heart": "#8e2a20", "diamond": "#b85f14", "club": "#1f5a38"}
TINT = {"spade": "#e6ebf8", "heart": "#fde6e4", "diamond": "#fff0dc", "club": "#e3f3e8"}
GOLD, GOLD_DARK = "#f4c542", "#c9972a"
SKIN, SKIN_SHADE = "#f7d2b4", "#eab392"


def card_base(inner):
    defs = lin_grad("face", [(0, "#fffef9"), (1, "#f4eedf")])
    body = (f'<rect x="2" y="2" width="{W-4}" height="{H-4}" rx="20" fill="url(#face)" '
            f'stroke="#a99f86" stroke-width="3"/>'
            f'<rect x="9" y="9" width="{W-18}" height="{H-18}" rx="14" fill="none" '
            f'stroke="#e2d9c3" stroke-width="2"/>' + inner)
    return svg_doc(W, H, body, defs)


def corner_index(rank, s):
    col = SUIT_COLOUR[s]
    size = 44 if rank != "10" else 38
    spacing = ' letter-spacing="-3"' if rank == "10" else ""
    one = (f'<text x="30" y="52" font-family="{FONT}" font-weight="bold" font-size="{size}" '
           f'text-anchor="middle" fill="{col}"{spacing}>{rank}</text>'
           + suit_centered(s, 30, 76, 28))
    return one + f'<g transform="rotate(180 {W/2} {H/2})">{one}</g>'


def pip_layout(rank):
    """Centres of the pips; pips in the lower half are drawn upside down."""
    left, mid, right = 84, 120, 156
    rows = [74, 136, 200, 262]
    pts = [(x, y) for y in rows for x in (left, right)]
    if rank == "9":
        pts.append((mid, 168))
    else:
        pts += [(mid, 105), (mid, 231)]
    return pts


def number_face(rank, s):
    pips = "".join(suit_centered(s, x, y, 40, rotate=180 if y > 168 else 0)
                   for x, y in pip_layout(rank))
    return card_base(corner_index(rank, s) + pips)


def ace_face(s):
    col = SUIT_COLOUR[s]
    deco = (f'<circle cx="120" cy="168" r="82" fill="none" stroke="{col}" stroke-opacity="0.18" '
            f'stroke-width="3"/><circle cx="120" cy="168" r="92" fill="none" stroke="{col}" '
            f'stroke-opacity="0.10" stroke-width="10" stroke-dasharray="4 10"/>')
    shine = suit_centered(s, 112, 156, 40, fill="#ffffff", extra='opacity="0.22"')
    return card_base(corner_index("A", s) + deco + suit_centered(s, 120, 168, 120) + shine)


def eyes(wink=False, lashes=False):
    out = ""
    for i, x in enumerate((108, 132)):
        if wink and i == 1:
            out += f'<path d="M{x-6},145 Q{x},139 {x+6},145" stroke="#3b2a22" stroke-width="3" fill="none" stroke-linecap="round"/>'
            continue
        out += (f'<ellipse cx="{x}" cy="144" rx="4.2" ry="5" fill="#2b2220"/>'
                f'<circle cx="{x+1.5}" cy="142.4" r="1.5" fill="#fff"/>')
        if lashes:
            out += f'<path d="M{x-6},138 Q{x},134 {x+6},138" stroke="#2b2220" stroke-width="2" fill="none"/>'
    return out


def face_common(mouth_colour="#9b3d2e", wink=False, lashes=False, smile=True):
    cheeks = ('<circle cx="100" cy="160" r="6.5" fill="#f08a8a" opacity="0.45"/>'
              '<circle cx="140" cy="160" r="6.5" fill="#f08a8a" opacity="0.45"/>')
    nose = f'<path d="M120,148 Q116,158 121,159" stroke="{SKIN_SHADE}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    mouth = (f'<path d="M110,166 Q120,175 130,166" stroke="{mouth_colour}" stroke-width="3.2" '
             f'fill="none" stroke-linecap="round"/>' if smile else "")
    return eyes(wink, lashes) + cheeks + nose + mouth


def robe(s, trim_suit=True):
    c, d = ROBE[s], ROBE_DARK[s]
    out = (f'<path d="M50,302 C52,238 76,202 120,198 C164,202 188,238 190,302 Z" fill="{c}"/>'
           f'<path d="M50,302 C52,238 76,202 120,198 L120,302 Z" fill="{d}" opacity="0.35"/>'
           f'<rect x="108" y="172" width="24" height="30" fill="{SKIN_SHADE}"/>'
           f'<path d="M92,202 L120,250 L148,202" stroke="{GOLD}" stroke-width="9" fill="none" stroke-linejoin="round"/>'
           f'<path d="M120,250 L120,302" stroke="{GOLD}" stroke-width="6"/>'
           '<circle cx="120" cy="266" r="5" fill="#fff7d6"/><circle cx="120" cy="286" r="5" fill="#fff7d6"/>')
    if trim_suit:
        out += suit_centered(s, 80, 272, 24, fill=GOLD) + suit_centered(s, 160, 272, 24, fill=GOLD)
    return out


def head():
    return (f'<ellipse cx="90" cy="150" rx="6" ry="9" fill="{SKIN_SHADE}"/>'
            f'<ellipse cx="150" cy="150" rx="6" ry="9" fill="{SKIN_SHADE}"/>'
            f'<ellipse cx="120" cy="146" rx="30" ry="34" fill="{SKIN}"/>')


def crown(y_base, tall, gem):
    h = tall
    pts = (f"M84,{y_base} L88,{y_base-h} L103,{y_base-h*0.45} L120,{y_base-h*1.15} "
           f"L137,{y_base-h*0.45} L152,{y_base-h} L156,{y_base} Z")
    out = (f'<path d="{pts}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2.5" stroke-linejoin="round"/>'
           f'<rect x="84" y="{y_base-6}" width="72" height="10" rx="3" fill="{GOLD_DARK}"/>')
    for x, yy in ((88, y_base - h), (120, y_base - h * 1.15), (152, y_base - h)):
        out += f'<circle cx="{x}" cy="{yy}" r="4.5" fill="#fff3b0" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
    out += f'<circle cx="120" cy="{y_base-16}" r="6" fill="{gem}"/>'
    out += f'<circle cx="102" cy="{y_base-12}" r="3.5" fill="{gem}"/><circle cx="138" cy="{y_base-12}" r="3.5" fill="{gem}"/>'
    return out


def king(s):
    beard = "#f0ece4" if s in ("spade", "club") else "#8a5433"
    shade = "#cfc8bb" if s in ("spade", "club") else "#6a3d22"
    fig = (robe(s)
           + f'<path d="M86,136 C82,110 100,108 120,108 C140,108 158,110 154,136 Z" fill="{beard}"/>'
           + head()
           + face_common(smile=False)
           + f'<path d="M90,150 C90,192 108,210 120,210 C132,210 150,192 150,150 '
             f'C144,170 132,162 120,166 C108,162 96,170 90,150 Z" fill="{beard}" stroke="{shade}" stroke-width="1.5"/>'
           + f'<path d="M104,166 Q112,158 120,164 Q128,158 136,166 Q128,170 120,168 Q112,170 104,166 Z" fill="{shade}"/>'
           + '<path d="M113,176 Q120,181 127,176" stroke="#9b3d2e" stroke-width="3" fill="none" stroke-linecap="round"/>'
           + crown(118, 34, ROBE[s])
           # a sceptre held at the side
           + f'<path d="M172,300 L172,214" stroke="{GOLD_DARK}" stroke-width="7" stroke-linecap="round"/>'
           + suit_centered(s, 172, 204, 26, fill=GOLD, extra=f'stroke="{GOLD_DARK}" stroke-width="5"'))
    return fig


def queen(s):
    hair = {"spade": "#3a2a20", "heart": "#e0a030", "diamond": "#a8442a", "club": "#5b3620"}[s]
    fig = (f'<path d="M84,142 C78,100 100,100 120,100 C140,100 162,100 156,142 '
           f'C160,182 168,206 176,226 L64,226 C72,206 80,182 84,142 Z" fill="{hair}"/>'
           + robe(s)
           + head()
           + face_common(mouth_colour="#d0374a", lashes=True)
           + f'<path d="M90,140 C92,112 110,108 122,110 C108,118 100,128 90,140 Z" fill="{hair}"/>'
           + f'<path d="M150,140 C148,114 134,108 118,110 C132,116 142,126 150,140 Z" fill="{hair}"/>'
           + '<circle cx="90" cy="162" r="4" fill="#fff7d6" stroke="#c9972a" stroke-width="1.5"/>'
           + '<circle cx="150" cy="162" r="4" fill="#fff7d6" stroke="#c9972a" stroke-width="1.5"/>'
           + crown(112, 22, ROBE[s])
           # a rose held in front
           + '<path d="M68,300 Q72,262 76,238" stroke="#2e7d32" stroke-width="4" fill="none"/>'
           + '<path d="M74,262 Q62,254 64,246 Q74,250 74,262 Z" fill="#43a047"/>'
           + suit_centered(s, 77, 230, 24, fill="#ff7aa2", extra='stroke="#c2185b" stroke-width="4"'))
    return fig


def jack(s):
    hair = {"spade": "#6b4226", "heart": "#2d1f18", "diamond": "#c07a2c", "club": "#8b3a1c"}[s]
    c = ROBE[s]
    fig = (robe(s)
           + head()
           + f'<path d="M90,140 C88,118 100,112 120,112 C140,112 152,118 150,140 C146,128 134,124 120,126 C106,124 94,128 90,140 Z" fill="{hair}"/>'
           + face_common(wink=True)
           # beret with a feather, tipped to one side
           + f'<ellipse cx="116" cy="114" rx="40" ry="14" fill="{c}" transform="rotate(-10 116 114)"/>'
           + f'<ellipse cx="116" cy="119" rx="34" ry="6" fill="{ROBE_DARK[s]}" transform="rotate(-10 116 119)"/>'
           + '<path d="M140,106 C160,70 176,62 186,58 C176,74 166,92 146,110 Z" fill="#fdfaf0" stroke="#d8cfb8" stroke-width="2"/>'
           + '<path d="M143,108 C160,84 172,70 184,60" stroke="#d8cfb8" stroke-width="1.5" fill="none"/>'
           + f'<circle cx="140" cy="110" r="5" fill="{GOLD}"/>'
           # a card held up, the bluffer's trademark
           + f'<g transform="rotate(-14 70 250)"><rect x="56" y="222" width="30" height="42" rx="4" fill="#fffef7" stroke="#8d8572" stroke-width="2"/>'
           + suit_centered(s, 71, 243, 16) + '</g>'
           + f'<ellipse cx="82" cy="262" rx="9" ry="8" fill="{SKIN}"/>')
    return fig


def court_face(rank, s):
    fig = {"J": jack, "Q": queen, "K": king}[rank](s)
    col = SUIT_COLOUR[s]
    frame = (f'<clipPath id="fr"><rect x="48" y="30" width="144" height="276" rx="10"/></clipPath>'
             f'<rect x="48" y="30" width="144" height="276" rx="10" fill="{TINT[s]}"/>'
             f'<g clip-path="url(#fr)"><circle cx="120" cy="150" r="74" fill="#ffffff" opacity="0.55"/>{fig}</g>'
             f'<rect x="48" y="30" width="144" height="276" rx="10" fill="none" stroke="{col}" stroke-width="3"/>'
             + suit_centered(s, 62, 46, 18) + suit_centered(s, 178, 46, 18))
    return card_base(corner_index(rank, s) + frame)


def back():
    defs = (lin_grad("bk", [(0, "#b3263a"), (1, "#7a1326")])
            + '<pattern id="lat" width="24" height="24" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">'
              '<rect width="24" height="24" fill="none"/><path d="M0,12 H24 M12,0 V24" stroke="#f4c542" stroke-opacity="0.35" stroke-width="2"/>'
              '<circle cx="12" cy="12" r="2.4" fill="#f4c542" fill-opacity="0.55"/></pattern>')
    emblem = "".join(suit_centered(n, 120 + dx, 168 + dy, 30, fill="#f4c542")
                     for n, dx, dy in (("spade", 0, -24), ("heart", 24, 0), ("club", 0, 24), ("diamond", -24, 0)))
    body = (f'<rect x="2" y="2" width="{W-4}" height="{H-4}" rx="20" fill="#fffaf0" stroke="#a99f86" stroke-width="3"/>'
            f'<rect x="14" y="14" width="{W-28}" height="{H-28}" rx="12" fill="url(#bk)"/>'
            f'<rect x="14" y="14" width="{W-28}" height="{H-28}" rx="12" fill="url(#lat)"/>'
            f'<rect x="22" y="22" width="{W-44}" height="{H-44}" rx="8" fill="none" stroke="#f4c542" stroke-width="3"/>'
            '<circle cx="120" cy="168" r="56" fill="#7a1326" stroke="#f4c542" stroke-width="5"/>'
            '<circle cx="120" cy="168" r="46" fill="none" stroke="#f4c542" stroke-opacity="0.5" stroke-width="2" stroke-dasharray="3 5"/>'
            + emblem)
    return svg_doc(W, H, body, defs)


def placeholder():
    body = (f'<rect x="5" y="5" width="{W-10}" height="{H-10}" rx="20" fill="#ffffff" fill-opacity="0.10" '
            f'stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" stroke-dasharray="18 12"/>'
            + suit_centered("spade", 120, 168, 60, fill="#ffffff", extra='opacity="0.22"'))
    return svg_doc(W, H, body)


def main():
    for uid in range(48):
        s = SUIT_ORDER[uid // 12]
        rank = RANKS[uid % 12]
        if rank in ("9", "10"):
            svg = number_face(rank, s)
        elif rank == "A":
            svg = ace_face(s)
        else:
            svg = court_face(rank, s)
        render(svg, f"Cards/card_{uid}.png", OUT_W, OUT_H)
    render(back(), "Cards/back.png", OUT_W, OUT_H)
    render(placeholder(), "Cards/placeholder.png", OUT_W, OUT_H)
    # Larger copies of the four suit symbols for the table's design (claim centre, hand badges).
    for s in SUIT_ORDER:
        render(svg_doc(100, 100, suit_centered(s, 50, 50, 96)), f"Cards/suit_{s}.png", 64, 64)


if __name__ == "__main__":
    main()
