"""Sixteen friendly avatars (avatar_00 ... avatar_15) and the round frame.

Indices 0-7 are drawn as boys/men and 9-15 as girls/women, because computer
seats with male names draw their avatar from 0-7 and female names from 9-15;
index 8 is a mascot that no computer seat ever gets.
"""
from svgkit import svg_doc, render, rad_grad, lin_grad

S = 256
SKIN = ["#f9d7bd", "#f1c09a", "#d9a070", "#b97a4e", "#8d5a3a", "#f5cba7"]

# index: background, shirt, skin, hair colour, hair style, extras
AVATARS = [
    ("#4fc3f7", "#ef6c00", 0, "#5d3a1a", "short", {"mouth": "grin"}),
    ("#81c784", "#3949ab", 2, "#1b1b1b", "spiky", {"mouth": "smile"}),
    ("#ffb74d", "#00897b", 1, "#a0522d", "curly", {"mouth": "open", "freckles": True}),
    ("#ba68c8", "#fdd835", 3, "#222222", "cap", {"mouth": "grin", "cap": "#e53935"}),
    ("#e57373", "#455a64", 0, "#8d6e63", "short", {"mouth": "smile", "beard": True, "glasses": True}),
    ("#4db6ac", "#8e24aa", 4, "#111111", "afro", {"mouth": "open"}),
    ("#7986cb", "#43a047", 5, "#e0b050", "sidepart", {"mouth": "smile", "glasses": True}),
    ("#a1887f", "#1e88e5", 2, "#3e2723", "beanie", {"mouth": "grin", "beanie": "#26a69a", "beard": True}),
    ("#ffd54f", "#ff7043", 0, "#ff8a3d", "fox", {}),
    ("#f06292", "#5e35b1", 0, "#e6b422", "long", {"mouth": "smile", "lips": "#d81b60"}),
    ("#64b5f6", "#f4511e", 3, "#2b1a12", "bun", {"mouth": "open", "earrings": True}),
    ("#aed581", "#6d4c41", 1, "#b5492a", "ponytail", {"mouth": "grin", "freckles": True}),
    ("#ce93d8", "#00acc1", 4, "#111111", "bob", {"mouth": "smile", "lips": "#ad1457"}),
    ("#ffcc80", "#c2185b", 5, "#8d5524", "pigtails", {"mouth": "open"}),
    ("#80cbc4", "#7b1fa2", 2, "#4e342e", "scarf", {"mouth": "smile", "scarf": "#ef5350"}),
    ("#90caf9", "#ff8f00", 0, "#5d4037", "curlylong", {"mouth": "grin", "glasses": True, "earrings": True}),
]


def darker(hex_colour, f=0.75):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def hair_back(style, c):
    if style == "long":
        return f'<path d="M74,120 C70,60 100,50 128,50 C156,50 186,60 182,120 C186,170 192,200 200,236 L56,236 C64,200 70,170 74,120 Z" fill="{c}"/>'
    if style == "curlylong":
        circles = "".join(f'<circle cx="{x}" cy="{y}" r="22" fill="{c}"/>' for x, y in
                          ((76, 100), (70, 140), (72, 180), (84, 214), (180, 100), (186, 140), (184, 180), (172, 214), (100, 64), (156, 64), (128, 56)))
        return circles
    if style == "bob":
        return f'<path d="M72,126 C68,64 100,54 128,54 C156,54 188,64 184,126 C184,150 182,168 176,176 L80,176 C74,168 72,150 72,126 Z" fill="{c}"/>'
    if style == "ponytail":
        return f'<path d="M170,90 C210,96 214,150 196,196 C192,168 184,132 164,112 Z" fill="{c}"/>'
    if style == "pigtails":
        return (f'<circle cx="66" cy="134" r="24" fill="{c}"/><circle cx="190" cy="134" r="24" fill="{c}"/>'
                f'<circle cx="80" cy="118" r="7" fill="#ff4081"/><circle cx="176" cy="118" r="7" fill="#ff4081"/>')
    if style == "bun":
        return f'<circle cx="128" cy="50" r="26" fill="{c}"/>'
    if style == "afro":
        return "".join(f'<circle cx="{x}" cy="{y}" r="30" fill="{c}"/>' for x, y in
                       ((78, 96), (100, 66), (128, 56), (156, 66), (178, 96), (72, 128), (184, 128)))
    if style == "scarf":
        return ''
    return ""


def hair_front(style, c, ex):
    d = darker(c, 0.8)
    if style in ("short", "long", "ponytail", "bun"):
        return (f'<path d="M80,120 C74,70 102,60 128,60 C156,60 184,70 176,120 C170,98 152,88 136,86 '
                f'C128,96 110,100 96,98 C88,104 84,110 80,120 Z" fill="{c}"/>'
                f'<path d="M100,74 C112,66 132,64 150,70" stroke="{d}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    if style == "spiky":
        return (f'<path d="M80,118 L74,84 L92,92 L90,62 L110,78 L118,50 L132,74 L146,50 L152,78 L170,62 '
                f'L168,92 L184,86 L176,118 C168,100 150,92 128,92 C106,92 88,100 80,118 Z" fill="{c}"/>')
    if style in ("curly", "curlylong"):
        return "".join(f'<circle cx="{x}" cy="{y}" r="15" fill="{c}"/>' for x, y in
                       ((86, 100), (98, 80), (116, 70), (136, 68), (156, 76), (170, 94), (108, 90), (146, 88)))
    if style == "cap":
        cap = ex.get("cap", "#e53935")
        return (f'<path d="M80,110 C78,66 104,56 128,56 C152,56 178,66 176,110 Z" fill="{cap}"/>'
                f'<path d="M120,104 C150,96 190,98 206,110 C190,116 150,114 120,112 Z" fill="{darker(cap)}"/>'
                f'<circle cx="128" cy="58" r="5" fill="{darker(cap)}"/>'
                f'<path d="M80,112 L82,124 L90,112 Z" fill="{c}"/>')
    if style == "sidepart":
        return (f'<path d="M80,122 C72,66 104,58 132,58 C160,58 184,72 176,120 C172,100 160,90 146,88 '
                f'C120,90 96,100 80,122 Z" fill="{c}"/>'
                f'<path d="M146,62 C140,74 142,84 146,88" stroke="{d}" stroke-width="3" fill="none"/>')
    if style == "beanie":
        b = ex.get("beanie", "#26a69a")
        return (f'<path d="M78,108 C76,62 104,50 128,50 C152,50 180,62 178,108 Z" fill="{b}"/>'
                f'<rect x="74" y="98" width="108" height="20" rx="8" fill="{darker(b)}"/>'
                f'<circle cx="128" cy="44" r="12" fill="#fafafa"/>'
                + "".join(f'<path d="M{x},58 L{x},98" stroke="{darker(b, 0.85)}" stroke-width="3"/>' for x in (100, 116, 140, 156)))
    if style == "afro":
        return "".join(f'<circle cx="{x}" cy="{y}" r="18" fill="{c}"/>' for x, y in
                       ((92, 84), (112, 74), (132, 72), (152, 76), (168, 88)))
    if style == "bob":
        return f'<path d="M80,112 C78,70 104,62 128,62 C154,62 180,70 176,112 L176,96 C150,92 106,92 80,96 Z" fill="{c}"/>' \
               f'<path d="M80,100 C100,88 156,88 176,100 L176,84 C160,64 96,64 80,84 Z" fill="{c}"/>'
    if style == "pigtails":
        return (f'<path d="M80,118 C76,70 104,60 128,60 C152,60 180,70 176,118 C168,96 150,90 128,90 '
                f'C106,90 88,96 80,118 Z" fill="{c}"/><path d="M128,62 L128,90" stroke="{d}" stroke-width="3"/>')
    if style == "scarf":
        sc = ex.get("scarf", "#ef5350")
        return (f'<path d="M70,140 C62,70 100,52 128,52 C156,52 194,70 186,140 C184,170 174,196 160,206 '
                f'L172,236 L84,236 L96,206 C82,196 72,170 70,140 Z M128,74 C104,74 88,92 88,120 C88,150 104,166 128,166 '
                f'C152,166 168,150 168,120 C168,92 152,74 128,74 Z" fill="{sc}" fill-rule="evenodd"/>'
                f'<path d="M92,96 C104,80 152,80 164,96" stroke="{darker(sc)}" stroke-width="3" fill="none"/>')
    return ""


def face(skin, ex):
    s2 = darker(skin, 0.88)
    out = (f'<ellipse cx="82" cy="124" rx="10" ry="13" fill="{s2}"/>'
           f'<ellipse cx="174" cy="124" rx="10" ry="13" fill="{s2}"/>'
           f'<ellipse cx="128" cy="120" rx="46" ry="50" fill="{skin}"/>')
    if ex.get("earrings"):
        out += '<circle cx="80" cy="142" r="5" fill="#ffd54f"/><circle cx="176" cy="142" r="5" fill="#ffd54f"/>'
    # eyes and brows
    for x in (110, 146):
        out += (f'<ellipse cx="{x}" cy="122" rx="6.5" ry="8" fill="#2b2220"/>'
                f'<circle cx="{x+2.5}" cy="119" r="2.4" fill="#fff"/>'
                f'<path d="M{x-9},104 Q{x},98 {x+9},104" stroke="#3b2a22" stroke-width="4" fill="none" stroke-linecap="round"/>')
    out += (f'<circle cx="98" cy="142" r="8" fill="#ff8a80" opacity="0.45"/>'
            f'<circle cx="158" cy="142" r="8" fill="#ff8a80" opacity="0.45"/>'
            f'<path d="M128,128 Q123,140 130,141" stroke="{darker(skin, 0.75)}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    if ex.get("freckles"):
        out += "".join(f'<circle cx="{x}" cy="{y}" r="1.8" fill="{darker(skin, 0.65)}"/>' for x, y in
                       ((94, 134), (100, 138), (106, 134), (150, 134), (156, 138), (162, 134)))
    mouth = ex.get("mouth", "smile")
    lips = ex.get("lips", "#8e3b2f")
    if mouth == "smile":
        out += f'<path d="M112,150 Q128,164 144,150" stroke="{lips}" stroke-width="4.5" fill="none" stroke-linecap="round"/>'
    elif mouth == "grin":
        out += ('<path d="M108,148 Q128,172 148,148 Z" fill="#5d1f1a"/>'
                '<path d="M111,149 L145,149 L143,154 L113,154 Z" fill="#fff"/>')
    else:
        out += ('<path d="M112,148 Q128,174 144,148 Z" fill="#5d1f1a"/>'
                '<ellipse cx="128" cy="159" rx="8" ry="4.5" fill="#ef6f6f"/>')
    if ex.get("beard"):
        out += (f'<path d="M82,124 C82,176 108,190 128,190 C148,190 174,176 174,124 C168,150 156,140 148,146 '
                f'C140,160 116,160 108,146 C100,140 88,150 82,124 Z" fill="#5d4037" opacity="0.9"/>')
    if ex.get("glasses"):
        out += ('<g fill="#ffffff" fill-opacity="0.25" stroke="#263238" stroke-width="4">'
                '<circle cx="110" cy="122" r="15"/><circle cx="146" cy="122" r="15"/></g>'
                '<path d="M125,120 Q128,116 131,120" stroke="#263238" stroke-width="4" fill="none"/>')
    return out


def fox(bg):
    o, w = "#ff8a3d", "#fff6ea"
    return (f'<path d="M64,100 L74,30 L116,74 Z" fill="{o}"/><path d="M192,100 L182,30 L140,74 Z" fill="{o}"/>'
            '<path d="M76,86 L80,46 L104,72 Z" fill="#5d2a12"/><path d="M180,86 L176,46 L152,72 Z" fill="#5d2a12"/>'
            f'<path d="M40,256 C44,206 80,188 128,186 C176,188 212,206 216,256 Z" fill="{o}"/>'
            f'<path d="M96,256 C100,220 112,200 128,198 C144,200 156,220 160,256 Z" fill="{w}"/>'
            f'<path d="M56,120 C56,70 96,60 128,60 C160,60 200,70 200,120 C200,160 168,196 128,196 C88,196 56,160 56,120 Z" fill="{o}"/>'
            f'<path d="M66,138 C80,128 104,132 128,168 C152,132 176,128 190,138 C184,176 156,196 128,196 C100,196 72,176 66,138 Z" fill="{w}"/>'
            '<ellipse cx="104" cy="124" rx="8" ry="10" fill="#2b2220"/><circle cx="107" cy="120" r="3" fill="#fff"/>'
            '<ellipse cx="152" cy="124" rx="8" ry="10" fill="#2b2220"/><circle cx="155" cy="120" r="3" fill="#fff"/>'
            '<ellipse cx="128" cy="160" rx="11" ry="8" fill="#2b2220"/>'
            '<path d="M116,174 Q128,184 140,174" stroke="#2b2220" stroke-width="4" fill="none" stroke-linecap="round"/>'
            '<circle cx="90" cy="150" r="8" fill="#ff8a80" opacity="0.5"/><circle cx="166" cy="150" r="8" fill="#ff8a80" opacity="0.5"/>')


def avatar(i):
    bg, shirt, skin_i, hair, style, ex = AVATARS[i]
    defs = (rad_grad("bg", [(0, "#ffffff", 0.55), (0.6, bg, 1), (1, darker(bg, 0.8))], cx=0.4, cy=0.32, r=0.7)
            + '<clipPath id="c"><circle cx="128" cy="128" r="124"/></clipPath>')
    skin = SKIN[skin_i]
    if style == "fox":
        person = fox(bg)
    else:
        person = (hair_back(style, hair)
                  + f'<rect x="112" y="150" width="32" height="44" fill="{darker(skin, 0.85)}"/>'
                  + f'<path d="M36,256 C40,204 78,186 128,184 C178,186 216,204 220,256 Z" fill="{shirt}"/>'
                  + f'<path d="M106,186 Q128,206 150,186" stroke="{darker(shirt, 0.7)}" stroke-width="5" fill="none"/>'
                  + face(skin, ex) + hair_front(style, hair, ex))
    body = (f'<circle cx="128" cy="128" r="124" fill="url(#bg)"/>'
            f'<g clip-path="url(#c)">{person}</g>'
            f'<circle cx="128" cy="128" r="122" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>')
    return svg_doc(S, S, body, defs)


def frame():
    defs = lin_grad("g", [(0, "#fff3b0"), (0.45, "#f4c542"), (0.55, "#d9a52c"), (1, "#a8741a")])
    body = ('<circle cx="144" cy="144" r="136" fill="none" stroke="url(#g)" stroke-width="16"/>'
            '<circle cx="144" cy="144" r="144" fill="none" stroke="#7a5212" stroke-width="2" stroke-opacity="0.6" transform="translate(0,0) scale(0.993) translate(1,1)"/>'
            '<circle cx="144" cy="144" r="128" fill="none" stroke="#7a5212" stroke-width="2" stroke-opacity="0.6"/>'
            + "".join(f'<circle cx="{144 + 136 * c}" cy="{144 + 136 * s}" r="5" fill="#fffbe0"/>'
                      for c, s in ((0, -1), (0, 1), (-1, 0), (1, 0))))
    return svg_doc(288, 288, body, defs)


def main():
    for i in range(len(AVATARS)):
        render(avatar(i), f"Avatars/avatar_{i:02d}.png", 128, 128)
    # The frame sits around a 128 px avatar (its inner edge at 128 px).
    render(frame(), "Avatars/frame.png", 144, 144)


if __name__ == "__main__":
    main()
