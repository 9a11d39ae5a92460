"""Lays every generated picture of one or more asset folders on a sheet for review.

usage: contact_sheet.py OUT.png FOLDER [FOLDER ...]   (folders relative to assets/)
"""
import os
import sys
from PIL import Image, ImageDraw

from svgkit import ASSETS


def main():
    out, folders = sys.argv[1], sys.argv[2:]
    files = []
    for f in folders:
        d = os.path.join(ASSETS, f)
        files += [os.path.join(d, n) for n in sorted(os.listdir(d), key=lambda n: (len(n), n))
                  if n.endswith(".png")]
    cell, cols, pad = 150, 10, 8
    max_side = 140
    thumbs = []
    for p in files:
        im = Image.open(p).convert("RGBA")
        im.thumbnail((max_side, max_side - 12))
        thumbs.append((os.path.basename(p), im))
    rows = (len(thumbs) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * cell), (54, 94, 70, 255))
    draw = ImageDraw.Draw(sheet)
    for i, (name, im) in enumerate(thumbs):
        x, y = (i % cols) * cell, (i // cols) * cell
        # checker behind, so alpha is visible
        for cy in range(0, cell - 14, 10):
            for cx in range(0, cell, 10):
                if (cx // 10 + cy // 10) % 2:
                    draw.rectangle([x + cx, y + cy, x + cx + 9, y + cy + 9], fill=(62, 104, 78, 255))
        sheet.alpha_composite(im, (x + (cell - im.width) // 2, y + pad))
        draw.text((x + 4, y + cell - 13), name[:24], fill=(255, 255, 255, 255))
    sheet.save(out)


if __name__ == "__main__":
    main()
