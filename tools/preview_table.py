"""Composes a mock mid-round table from the generated pieces, to judge them together.

usage: preview_table.py OUT.png
"""
import os
import sys
from PIL import Image, ImageDraw, ImageFont

from svgkit import ASSETS


def load(rel, size=None, rot=0):
    im = Image.open(os.path.join(ASSETS, rel)).convert("RGBA")
    if size:
        im = im.resize(size, Image.LANCZOS)
    if rot:
        im = im.rotate(rot, expand=True, resample=Image.BICUBIC)
    return im


def put(bg, im, cx, cy):
    bg.alpha_composite(im, (int(cx - im.width / 2), int(cy - im.height / 2)))


def main():
    bg = load("Table/table_bg.png")
    font = ImageFont.truetype(os.path.join(ASSETS, "Fonts/DejaVuSans-Bold.ttf"), 20)
    small = ImageFont.truetype(os.path.join(ASSETS, "Fonts/DejaVuSans-Bold.ttf"), 16)
    d = ImageDraw.Draw(bg)
    put(bg, load("Table/center_pile.png"), 640, 360)
    put(bg, load("Table/deck_slot.png", (96, 128)), 860, 360)
    put(bg, load("Cards/back.png", (86, 120)), 860, 360)
    for k, rot in enumerate((-14, 8, -4, 18, 2)):
        put(bg, load("Cards/back.png", (86, 120), rot), 610 + k * 14, 352 + (k % 2) * 8)
    put(bg, load("UI/center_label_bg.png", (84, 84)), 640, 262)
    d.text((640, 262), "K", font=ImageFont.truetype(os.path.join(ASSETS, "Fonts/DejaVuSans-Bold.ttf"), 38),
           fill=(198, 40, 40), anchor="mm")
    seats = [(150, 600, "You", 3, False), (130, 300, "Mia", 2, True), (640, 86, "Leo", 3, False), (1150, 300, "Zoe", 1, False)]
    avatars = [0, 9, 3, 12]
    for (x, y, name, lives, turn), av in zip(seats, avatars):
        put(bg, load(f"Avatars/avatar_{av:02d}.png", (96, 96)), x, y)
        put(bg, load("Avatars/frame.png", (108, 108)), x, y)
        if turn:
            put(bg, load("UI/timer_ring_track.png", (130, 130)), x, y)
            put(bg, load("UI/turn_ring.png", (130, 130)), x, y)
        put(bg, load("Table/seat_plate.png", (150, 44)), x, y + 70)
        d.text((x, y + 70), name, font=font, fill="white", anchor="mm")
        for i in range(3):
            put(bg, load("UI/life_heart_full.png" if i < lives else "UI/life_heart_empty.png", (26, 26)), x - 30 + i * 30, y + 102)
    for i in range(6):
        put(bg, load("Cards/back.png", (60, 84), 90), 250, 220 + i * 18)
        put(bg, load("Cards/back.png", (60, 84), 90), 1030, 220 + i * 18)
        put(bg, load("Cards/back.png", (60, 84)), 540 + i * 20, 110)
    put(bg, load("UI/claim_marker.png", (208, 77)), 340, 210)
    d.text((300, 200), "Bluff of 3", font=small, fill=(40, 50, 90), anchor="mm")
    d.text((389, 203), "K", font=font, fill=(120, 70, 0), anchor="mm")
    put(bg, load("UI/pass_sign.png", (90, 90)), 760, 150)
    hand = [0, 2, 13, 16, 18, 20, 26, 30, 33, 35, 44, 47]
    for i, uid in enumerate(hand):
        y = 640 if i not in (3, 7) else 612
        put(bg, load(f"Cards/card_{uid}.png"), 330 + i * 56, y)
    put(bg, load("UI/text_line_bg.png"), 640, 500)
    d.text((640, 500), "Your turn: lay cards or call", font=small, fill="white", anchor="mm")
    for k, (col, label) in enumerate((("green", "Lay"), ("red", "Open"), ("yellow", "Pass"))):
        put(bg, load(f"UI/button_{col}.png", (150, 56)), 1170, 480 + k * 66)
        d.text((1170, 476 + k * 66), label, font=font, fill="white", anchor="mm", stroke_width=2, stroke_fill=(0, 0, 0, 120))
    put(bg, load("UI/icon_button_pause.png", (64, 64)), 44, 44)
    put(bg, load("UI/icon_button_chat.png", (64, 64)), 116, 44)
    put(bg, load("UI/toast_bg.png", (230, 52)), 1150, 40)
    put(bg, load("UI/coin.png", (44, 44)), 1062, 40)
    d.text((1160, 40), "12,500", font=font, fill=(255, 230, 120), anchor="mm")
    bg.save(sys.argv[1])


if __name__ == "__main__":
    main()
