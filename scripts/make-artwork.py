#!/usr/bin/python3
"""Draws the window icon and the banner of the calculator.

Run from the project root with Debian's python3-pil installed:
    /usr/bin/python3 scripts/make-artwork.py
It overwrites resource/image/logotitl.png (512 x 512) and
resource/image/LOGO.png (450 x 25), both 8-bit RGBA, not interlaced.
"""
from PIL import Image, ImageDraw, ImageFont

NAVY = (0, 0, 127, 255)
BLUE = (6, 64, 255, 255)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def icon(path):
    # Drawn at four times the size and scaled down for smooth edges.
    s = 4
    img = Image.new("RGBA", (512 * s, 512 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((16 * s, 16 * s, 496 * s, 496 * s), radius=96 * s, fill=NAVY)
    # Three stacked disks of a storage array.
    for i, top in enumerate((120, 220, 320)):
        box = (116 * s, top * s, 396 * s, (top + 80) * s)
        d.rounded_rectangle(box, radius=18 * s, fill=(255, 255, 255, 255))
        d.ellipse((340 * s, (top + 28) * s, 364 * s, (top + 52) * s), fill=BLUE)
        for k in range(3):
            x = (148 + k * 40) * s
            d.rectangle((x, (top + 30) * s, x + 24 * s, (top + 50) * s),
                        fill=(189, 189, 189, 255))
    # A camera lens on the corner, for video surveillance.
    d.ellipse((330 * s, 330 * s, 470 * s, 470 * s), fill=BLUE,
              outline=(255, 255, 255, 255), width=14 * s)
    d.ellipse((372 * s, 372 * s, 428 * s, 428 * s), fill=(255, 255, 255, 255))
    img.resize((512, 512), Image.LANCZOS).save(path, optimize=True)


def banner(path):
    s = 4
    w, h = 450 * s, 25 * s
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    for x in range(w):
        t = x / (w - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(NAVY[:3], (255, 255, 255)))
        d.line((x, 0, x, h), fill=c + (255,))
    font = ImageFont.truetype(FONT, 18 * s)
    d.text((8 * s, 12.5 * s), "Quenvar", font=font, fill=(255, 255, 255, 255), anchor="lm")
    small = ImageFont.truetype(FONT, 9 * s)
    d.text((100 * s, 13 * s), "STORAGE FOR VIDEO SURVEILLANCE", font=small,
           fill=(230, 236, 255, 255), anchor="lm")
    img.resize((450, 25), Image.LANCZOS).save(path, optimize=True)


icon("resource/image/logotitl.png")
banner("resource/image/LOGO.png")
