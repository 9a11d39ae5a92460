#!/usr/bin/python3
"""House advert pictures (assets/ads/): a 1280 x 720 full-screen picture and a 1280 x 96 banner
strip per creative, composed from the game's own cards, avatars and UI pieces. The words of an
advert are drawn by the game over these pictures (localised), so none is painted here: the left
part of each picture stays dark and calm for the text."""
import os
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
W, H = 1280, 720
BW, BH = 1280, 96


def asset(rel):
    return Image.open(os.path.join(ASSETS, rel)).convert("RGBA")


def backdrop(w, h, inner, outer, centre=(0.72, 0.5)):
    """A radial glow of `inner` fading to `outer`, brightest at `centre` (fractions of w, h)."""
    glow = Image.radial_gradient("L").resize((int(w * 1.6), int(w * 1.6)))
    mask = Image.new("L", (w, h), 255)
    cx, cy = int(centre[0] * w), int(centre[1] * h)
    mask.paste(glow, (cx - glow.width // 2, cy - glow.height // 2))
    img = Image.composite(Image.new("RGBA", (w, h), outer), Image.new("RGBA", (w, h), inner), mask)
    # A faint diamond pattern, like the table room's wallpaper.
    pattern = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(pattern)
    for y in range(-32, h + 32, 64):
        for x in range(-32, w + 32, 64):
            d.polygon([(x, y - 26), (x + 26, y), (x, y + 26), (x - 26, y)], outline=(255, 255, 255, 10))
    img.alpha_composite(pattern)
    # Darken the text side so that light letters always read.
    shade = Image.linear_gradient("L").rotate(90).resize((w, h))
    dark = Image.new("RGBA", (w, h), (10, 8, 20, 0))
    dark.putalpha(shade.point(lambda v: int(v * 0.55)))
    img.alpha_composite(dark)
    return img


def shadowed(img, sprite, pos, angle=0, scale=1.0):
    s = sprite.resize((int(sprite.width * scale), int(sprite.height * scale)), Image.LANCZOS)
    if angle:
        s = s.rotate(angle, resample=Image.BICUBIC, expand=True)
    shadow = Image.new("RGBA", s.size, (0, 0, 0, 0))
    shadow.putalpha(s.getchannel("A").point(lambda a: int(a * 0.45)))
    shadow = shadow.filter(ImageFilter.GaussianBlur(8))
    x, y = int(pos[0] - s.width / 2), int(pos[1] - s.height / 2)
    img.alpha_composite(shadow, (x + 6, y + 10))
    img.alpha_composite(s, (x, y))


def fan(img, uids, centre, spread=14, scale=1.0, lift=0):
    n = len(uids)
    for i, uid in enumerate(uids):
        a = (i - (n - 1) / 2) * spread
        dx = (i - (n - 1) / 2) * 46 * scale
        dy = abs(i - (n - 1) / 2) * 10 * scale - lift
        shadowed(img, asset(f"Cards/card_{uid}.png"), (centre[0] + dx, centre[1] + dy), -a, scale)


def code_tiles(img, digits, centre, size=74):
    d = ImageDraw.Draw(img)
    from PIL import ImageFont
    font = ImageFont.truetype(os.path.join(ASSETS, "Fonts/DejaVuSans-Bold.ttf"), int(size * 0.62))
    total = len(digits) * size + (len(digits) - 1) * 14
    x0 = centre[0] - total / 2
    for i, ch in enumerate(digits):
        x = x0 + i * (size + 14)
        box = [x, centre[1] - size / 2, x + size, centre[1] + size / 2]
        d.rounded_rectangle([box[0] + 4, box[1] + 6, box[2] + 4, box[3] + 6], 14, fill=(0, 0, 0, 90))
        d.rounded_rectangle(box, 14, fill=(250, 244, 230, 255), outline=(255, 200, 60, 255), width=4)
        d.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), ch, font=font, fill=(40, 30, 70, 255),
               anchor="mm")


def banner_from(picture, icon_box):
    """The banner: the picture's colours squeezed into a strip, with one small illustration."""
    inner = picture.getpixel((640, 40))
    strip = Image.new("RGBA", (BW, BH), (14, 10, 26, 255))
    glow = Image.linear_gradient("L").rotate(90).resize((BW, BH))  # bright at the left
    strip = Image.composite(Image.new("RGBA", (BW, BH), tuple(inner[:3]) + (255,)), strip, glow)
    d = ImageDraw.Draw(strip)
    d.line([(0, 1), (BW, 1)], fill=(255, 200, 60, 180), width=3)
    icon = picture.crop(icon_box)
    icon.thumbnail((220, 88), Image.LANCZOS)
    strip.alpha_composite(icon, (130 - icon.width // 2, BH // 2 - icon.height // 2))
    return strip


def invite_friend():
    img = backdrop(W, H, (70, 52, 140, 255), (14, 10, 30, 255))
    frame = asset("Avatars/frame.png")
    for i, (x, y, av) in enumerate([(860, 250, 3), (1100, 250, 12)]):
        shadowed(img, frame, (x, y), scale=1.25)
        shadowed(img, asset(f"Avatars/avatar_{av:02d}.png"), (x, y), scale=1.25)
    fan(img, [46, 35, 22, 10], (980, 420), scale=0.9)
    code_tiles(img, "4271", (980, 610))
    return img, (780, 150, 1180, 520)


def daily_wheel():
    img = backdrop(W, H, (20, 110, 90, 255), (8, 24, 22, 255))
    shadowed(img, asset("UI/wheel.png"), (960, 370), scale=1.3)
    shadowed(img, asset("UI/wheel_pointer.png"), (960, 90), scale=1.1)
    shadowed(img, asset("UI/coin_stack.png"), (1150, 580), scale=1.3)
    shadowed(img, asset("UI/coin_stack.png"), (770, 600), scale=1.0)
    return img, (690, 80, 1230, 640)


def catch_bluff():
    img = backdrop(W, H, (150, 40, 60, 255), (26, 8, 14, 255))
    fan(img, [6, 18, 30, 42, 7], (960, 430), spread=12, scale=1.15)
    shadowed(img, asset("UI/life_heart_full.png"), (790, 160), scale=1.3)
    shadowed(img, asset("UI/life_heart_full.png"), (850, 130), scale=1.3)
    shadowed(img, asset("UI/life_heart_empty.png"), (910, 150), scale=1.3)
    return img, (720, 100, 1230, 640)


def main():
    out = os.path.join(ASSETS, "ads")
    os.makedirs(out, exist_ok=True)
    for name, make in [("invite_friend", invite_friend), ("daily_wheel", daily_wheel),
                       ("catch_bluff", catch_bluff)]:
        picture, icon_box = make()
        picture.convert("RGB").save(os.path.join(out, f"{name}.png"), optimize=True)
        banner_from(picture, icon_box).convert("RGB").save(os.path.join(out, f"{name}_banner.png"),
                                                           optimize=True)
        print("wrote", name)


if __name__ == "__main__":
    main()
