"""Small helpers shared by the asset generators: SVG snippets and rendering.

Every picture is written as SVG text and rasterised with rsvg-convert, which
gives smooth anti-aliased curves and gradients without hand-rolled drawing.
"""
import os
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")

# Suit outlines drawn in a 100 x 100 box.
SUIT_PATHS = {
    "heart": "M50,92 C22,68 2,50 2,29 C2,13 14,3 28,3 C39,3 46,10 50,20 "
             "C54,10 61,3 72,3 C86,3 98,13 98,29 C98,50 78,68 50,92 Z",
    "diamond": "M50,2 Q68,28 90,50 Q68,72 50,98 Q32,72 10,50 Q32,28 50,2 Z",
    "spade": "M50,2 C70,24 98,40 98,62 C98,78 86,86 74,86 C64,86 57,81 54,74 "
             "C55,85 59,92 68,98 L32,98 C41,92 45,85 46,74 C43,81 36,86 26,86 "
             "C14,86 2,78 2,62 C2,40 30,24 50,2 Z",
    "club": "M50,4 A21,21 0 0 1 68.5,35.5 A21,21 0 1 1 55,69 C56,84 60,92 68,98 "
            "L32,98 C40,92 44,84 45,69 A21,21 0 1 1 31.5,35.5 A21,21 0 0 1 50,4 Z",
}

SUIT_ORDER = ["spade", "heart", "diamond", "club"]
RED = "#c62828"
BLACK = "#1c2333"
SUIT_COLOUR = {"spade": BLACK, "heart": RED, "diamond": RED, "club": BLACK}
RANKS = ["9", "9", "10", "10", "J", "J", "Q", "Q", "K", "K", "A", "A"]


def suit(name, x, y, size, fill=None, extra=""):
    """A suit symbol whose box's top-left corner is at (x, y)."""
    fill = fill or SUIT_COLOUR[name]
    s = size / 100.0
    return (f'<path d="{SUIT_PATHS[name]}" fill="{fill}" {extra} '
            f'transform="translate({x:.2f},{y:.2f}) scale({s:.4f})"/>')


def suit_centered(name, cx, cy, size, fill=None, rotate=0, extra=""):
    fill = fill or SUIT_COLOUR[name]
    s = size / 100.0
    return (f'<path d="{SUIT_PATHS[name]}" fill="{fill}" {extra} '
            f'transform="translate({cx:.2f},{cy:.2f}) rotate({rotate}) scale({s:.4f}) translate(-50,-50)"/>')


def svg_doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>')


def render(svg, rel_path, w=None, h=None):
    """Rasterise SVG text into assets/<rel_path> as a PNG with alpha."""
    out = os.path.join(ASSETS, rel_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    cmd = ["rsvg-convert", "-f", "png", "-o", out]
    if w:
        cmd += ["-w", str(w)]
    if h:
        cmd += ["-h", str(h)]
    subprocess.run(cmd, input=svg.encode("utf-8"), check=True)
    return out


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' if len(s) == 2 else
                 f'<stop offset="{o}" stop-color="{c}" stop-opacity="{s[2]}"/>'
                 for s in stops for o, c in [s[:2]])
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>'


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' if len(s) == 2 else
                 f'<stop offset="{o}" stop-color="{c}" stop-opacity="{s[2]}"/>'
                 for s in stops for o, c in [s[:2]])
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">'
            f'{st}</radialGradient>')


def shadow_filter(fid, dy=2, blur=2, opacity=0.35):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
