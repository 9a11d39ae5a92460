"""The felt table (1280 x 720 design canvas), the deck slot and the centre pile area."""
from svgkit import svg_doc, render, rad_grad, lin_grad, suit_centered, SUIT_ORDER

W, H = 1280, 720


def felt_noise(fid, opacity):
    # Fine fibre noise so the felt does not look like flat plastic.
    return (f'<filter id="{fid}" x="0" y="0" width="100%" height="100%">'
            '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="7" result="n"/>'
            '<feColorMatrix in="n" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 '
            f'{opacity} 0" result="a"/>'
            '<feComposite in="a" in2="SourceGraphic" operator="in"/></filter>')


def table_bg():
    cx, cy = 640, 372
    defs = (rad_grad("room", [(0, "#3a2f5c"), (0.65, "#221a3a"), (1, "#120d22")], cx=0.5, cy=0.45, r=0.75)
            + '<pattern id="dam" width="64" height="64" patternUnits="userSpaceOnUse">'
              '<path d="M32,4 L60,32 L32,60 L4,32 Z" fill="none" stroke="#ffffff" stroke-opacity="0.035" stroke-width="2"/>'
              '<circle cx="32" cy="32" r="4" fill="#ffffff" fill-opacity="0.04"/></pattern>'
            + lin_grad("wood", [(0, "#a0652f"), (0.45, "#7a4420"), (1, "#4d2810")])
            + lin_grad("woodhi", [(0, "#e0a060", 0.55), (0.5, "#e0a060", 0.0)])
            + rad_grad("felt", [(0, "#3aa86a"), (0.55, "#23824d"), (1, "#125a33")], cx=0.5, cy=0.45, r=0.6)
            + rad_grad("shadow", [(0.7, "#000000", 0.55), (1, "#000000", 0)])
            + rad_grad("spot", [(0, "#ffffff", 0.14), (1, "#ffffff", 0)])
            + felt_noise("noise", 0.10)
            + '<filter id="soft"><feGaussianBlur stdDeviation="6"/></filter>')
    rx, ry = 596, 300
    body = (f'<rect width="{W}" height="{H}" fill="url(#room)"/>'
            f'<rect width="{W}" height="{H}" fill="url(#dam)"/>'
            f'<ellipse cx="{cx}" cy="{cy+22}" rx="{rx+30}" ry="{ry+34}" fill="url(#shadow)"/>'
            # rim: wood with a highlight and a padded leather bumper
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#wood)"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#woodhi)"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-4}" ry="{ry-4}" fill="none" stroke="#2e1606" stroke-width="3" stroke-opacity="0.6"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-22}" ry="{ry-22}" fill="#3a1e0c"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-26}" ry="{ry-26}" fill="url(#felt)"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-26}" ry="{ry-26}" fill="#ffffff" filter="url(#noise)"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-28}" ry="{ry-28}" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="10" filter="url(#soft)"/>'
            # printed line on the felt
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-86}" ry="{ry-76}" fill="none" stroke="#f4d27a" stroke-opacity="0.30" stroke-width="3"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx-96}" ry="{ry-86}" fill="none" stroke="#f4d27a" stroke-opacity="0.18" stroke-width="1.5" stroke-dasharray="6 8"/>'
            f'<ellipse cx="{cx}" cy="{cy-40}" rx="420" ry="200" fill="url(#spot)"/>')
    # faint suit marks along the printed line
    marks = [(cx - (rx - 86), cy, "spade"), (cx + (rx - 86), cy, "heart"),
             (cx, cy - (ry - 76), "diamond"), (cx, cy + (ry - 76), "club")]
    for x, y, s in marks:
        body += (f'<circle cx="{x}" cy="{y}" r="18" fill="#1c6b3f"/>'
                 + suit_centered(s, x, y, 22, fill="#f4d27a", extra='opacity="0.55"'))
    return svg_doc(W, H, body, defs)


def deck_slot():
    w, h = 140, 188
    body = (f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="16" fill="#000000" fill-opacity="0.22" '
            f'stroke="#f4d27a" stroke-opacity="0.55" stroke-width="3"/>'
            f'<rect x="12" y="12" width="{w-24}" height="{h-24}" rx="10" fill="none" stroke="#f4d27a" '
            f'stroke-opacity="0.3" stroke-width="1.5" stroke-dasharray="5 6"/>'
            + suit_centered("diamond", w / 2, h / 2, 34, fill="#f4d27a", extra='opacity="0.35"'))
    return svg_doc(w, h, body)


def centre_pile():
    w, h = 360, 220
    defs = rad_grad("c", [(0, "#000000", 0.28), (0.8, "#000000", 0.16), (1, "#000000", 0)])
    body = (f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w/2-4}" ry="{h/2-4}" fill="url(#c)"/>'
            f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w/2-20}" ry="{h/2-18}" fill="none" stroke="#f4d27a" '
            f'stroke-opacity="0.45" stroke-width="3" stroke-dasharray="14 10"/>')
    for i, s in enumerate(SUIT_ORDER):
        x = w / 2 + (-1.5 + i) * 34
        body += suit_centered(s, x, h / 2, 22, fill="#f4d27a", extra='opacity="0.22"')
    return svg_doc(w, h, body, defs)


def seat_plate():
    w, h = 220, 64
    defs = lin_grad("p", [(0, "#2b2450", 0.92), (1, "#15112b", 0.92)])
    body = (f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)/2}" fill="url(#p)" '
            f'stroke="#f4c542" stroke-opacity="0.8" stroke-width="3"/>'
            f'<rect x="8" y="7" width="{w-16}" height="{h/2-8}" rx="{h/4}" fill="#ffffff" fill-opacity="0.07"/>')
    return svg_doc(w, h, body, defs)


def main():
    render(table_bg(), "Table/table_bg.png")
    render(deck_slot(), "Table/deck_slot.png")
    render(centre_pile(), "Table/center_pile.png")
    render(seat_plate(), "Table/seat_plate.png")


if __name__ == "__main__":
    main()
