#!/usr/bin/python3
"""Writes the benchmark corpus into a folder, the same bytes on every run.

static/     200 single-frame 640x480 GIFs: photo-like, flat shapes, text, noise
anim/       ten 100-frame 320x240 animations whose frames are sub-rectangles,
            as ImageMagick's `convert -layers Optimize` writes them
series/     one animation at 25, 50, 100, 200 and 400 frames, each with
            full-canvas frames (full-NNN.gif) and optimised (sub-NNN.gif)
long/       one 600-frame 320x240 animation, optimised as anim/ is
mixed/      that animation and the first 80 pictures of static/ (links)
preview/    one 2,000-frame 320x240 animation whose frames each redraw a
            small tile, for the preview's frame slider

Frames are drawn and encoded with Pillow from seeded random numbers.
Usage: make_corpus.py FOLDER
"""

import io
import os
import random
import struct
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter

CONVERT = "/usr/bin/convert"  # ImageMagick itself, whatever else is on PATH


def photo_like(rng, size):
    """Soft gradients, blurred blobs and grain: a dithered 256-colour GIF."""
    width, height = size
    gradients = [Image.linear_gradient("L").rotate(rng.randrange(360)).resize(size) for _ in range(3)]
    image = Image.merge("RGB", gradients)
    draw = ImageDraw.Draw(image)
    for _ in range(40):
        x, y = rng.randrange(width), rng.randrange(height)
        r = rng.randrange(10, width // 4)
        draw.ellipse((x - r, y - r, x + r, y + r), fill=tuple(rng.randrange(256) for _ in range(3)))
    image = image.filter(ImageFilter.GaussianBlur(6))
    grain = Image.effect_noise(size, 18).convert("RGB")
    return Image.blend(image, grain, 0.15)


def flat_shapes(rng, size):
    width, height = size
    colours = [tuple(rng.randrange(256) for _ in range(3)) for _ in range(12)]
    image = Image.new("RGB", size, colours[0])
    draw = ImageDraw.Draw(image)
    for _ in range(60):
        points = [(rng.randrange(width), rng.randrange(height)) for _ in range(rng.randrange(3, 7))]
        draw.polygon(points, fill=rng.choice(colours))
    return image


def text_page(rng, size):
    width, height = size
    image = Image.new("RGB", size, (250, 248, 240))
    draw = ImageDraw.Draw(image)
    letters = "abcdefghijklmnopqrstuvwxyz"
    y = 4
    while y < height - 12:
        x = 6
        while x < width - 40:
            word = "".join(rng.choice(letters) for _ in range(rng.randrange(2, 9)))
            draw.text((x, y), word, fill=(rng.randrange(80), rng.randrange(80), rng.randrange(120)))
            x += 7 * len(word) + 6
        y += 14
    return image


def noise(rng, size):
    image = Image.effect_noise(size, 60 + rng.randrange(40)).convert("RGB")
    tint = Image.new("RGB", size, tuple(rng.randrange(256) for _ in range(3)))
    return Image.blend(image, tint, 0.4)


def to_gif_palette(image, colours):
    return image.quantize(colours, dither=Image.Dither.FLOYDSTEINBERG)


def write_static(folder):
    os.makedirs(folder, exist_ok=True)
    makers = [(photo_like, 256), (flat_shapes, 16), (text_page, 8), (noise, 256)]
    for index in range(200):
        rng = random.Random(1000 + index)
        make, colours = makers[index % len(makers)]
        image = to_gif_palette(make(rng, (640, 480)), colours)
        image.save(os.path.join(folder, f"static-{index:03d}.gif"))


class Animation:
    """A background with sprites moving over it; frame i depends on i alone.
    Every frame uses one palette: the background's 240 colours, then the
    sprites' and black."""

    def __init__(self, seed, size=(320, 240)):
        rng = random.Random(seed)
        self.size = size
        background = photo_like(rng, size) if seed % 2 == 0 else flat_shapes(rng, size)
        self.background = to_gif_palette(background, 240)
        palette = self.background.getpalette()[: 3 * 240]
        palette += [0, 0, 0] * (240 - len(palette) // 3)
        self.sprites = []
        for index in range(rng.randrange(1, 5)):
            colour = [rng.randrange(256) for _ in range(3)]
            palette += colour
            self.sprites.append(
                (
                    rng.randrange(16, 60),  # size
                    240 + index,  # palette index
                    rng.randrange(size[0]),
                    rng.randrange(size[1]),
                    rng.choice([-1, 1]) * rng.randrange(2, 7),  # speed
                    rng.choice([-1, 1]) * rng.randrange(1, 5),
                    rng.random() < 0.5,  # ellipse or box
                )
            )
        self.outline = len(palette) // 3
        palette += [0, 0, 0]
        self.palette = palette + [0] * (768 - len(palette))
        self.background.putpalette(self.palette)

    def frame(self, i):
        width, height = self.size
        image = self.background.copy()
        draw = ImageDraw.Draw(image)
        for side, colour, x0, y0, vx, vy, round_ in self.sprites:
            x = (x0 + vx * i) % (width + side) - side
            y = (y0 + vy * i) % (height + side) - side
            box = (x, y, x + side, y + side)
            (draw.ellipse if round_ else draw.rectangle)(box, fill=colour, outline=self.outline)
        return image


def image_block(frame):
    """The screen descriptor with colour table, and the image descriptor with
    pixel data, of `frame` saved alone as a GIF."""
    out = io.BytesIO()
    frame.save(out, "GIF", optimize=False)
    data = out.getvalue()
    at = screen_end = 13 + (3 * (2 << (data[10] & 7)) if data[10] & 0x80 else 0)
    while data[at] == 0x21:  # skip extensions
        at += 2
        while data[at]:
            at += data[at] + 1
        at += 1
    assert data[at] == 0x2C and data[-1] == 0x3B
    return data[6:screen_end], data[at:-1]


def write_animation(animation, frames, full_path, sub_path=None):
    """Full-canvas frames, each drawn whole over the screen, and optionally
    the same animation through ImageMagick's -layers Optimize."""
    screen, _ = image_block(animation.frame(0))
    parts = [b"GIF89a" + screen, b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"]
    for i in range(frames):
        frame_screen, block = image_block(animation.frame(i))
        assert frame_screen == screen  # one palette throughout
        parts += [b"\x21\xF9\x04\x04\x04\x00\x00\x00", block]  # leave in place, 40 ms
    with open(full_path, "wb") as out:
        out.write(b"".join(parts) + b"\x3B")
    if sub_path:
        subprocess.run([CONVERT, full_path, "-layers", "Optimize", sub_path], check=True)


def write_tiles(animation, frames, path):
    """Each frame after the first redraws one 64x48 tile of the screen, the
    tiles in turn, left in place over the others: as a screen recorder
    writes small changes, no frame shows without those before it."""
    first = animation.frame(0)
    screen, block = image_block(first)
    control = b"\x21\xF9\x04\x04\x04\x00\x00\x00"  # leave in place, 40 ms
    parts = [b"GIF89a" + screen, b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", control, block]
    width, height = first.size
    tiles = [(x, y) for y in range(0, height, 48) for x in range(0, width, 64)]
    for i in range(1, frames):
        x, y = tiles[i % len(tiles)]
        tile_screen, block = image_block(animation.frame(i).crop((x, y, x + 64, y + 48)))
        assert tile_screen[4:] == screen[4:]  # one palette throughout
        # The descriptor's left and top: where the tile lies.
        parts += [control, block[:1] + struct.pack("<HH", x, y) + block[5:]]
    with open(path, "wb") as out:
        out.write(b"".join(parts) + b"\x3B")


def main():
    folder = sys.argv[1]
    write_static(os.path.join(folder, "static"))
    anim = os.path.join(folder, "anim")
    os.makedirs(anim, exist_ok=True)
    for index in range(10):
        full = os.path.join(anim, "full.tmp.gif")
        write_animation(Animation(2000 + index), 100, full, os.path.join(anim, f"anim-{index}.gif"))
        os.remove(full)
    long = os.path.join(folder, "long")
    os.makedirs(long, exist_ok=True)
    full = os.path.join(long, "full.tmp.gif")
    write_animation(Animation(4000), 600, full, os.path.join(long, "anim-600.gif"))
    os.remove(full)
    mixed = os.path.join(folder, "mixed")
    os.makedirs(mixed, exist_ok=True)
    os.link(os.path.join(long, "anim-600.gif"), os.path.join(mixed, "anim-600.gif"))
    for index in range(80):
        name = f"static-{index:03d}.gif"
        os.link(os.path.join(folder, "static", name), os.path.join(mixed, name))
    preview = os.path.join(folder, "preview")
    os.makedirs(preview, exist_ok=True)
    write_tiles(Animation(5000), 2000, os.path.join(preview, "anim-2000.gif"))
    series = os.path.join(folder, "series")
    os.makedirs(series, exist_ok=True)
    animation = Animation(3000)
    for frames in (25, 50, 100, 200, 400):
        write_animation(
            animation,
            frames,
            os.path.join(series, f"full-{frames:03d}.gif"),
            os.path.join(series, f"sub-{frames:03d}.gif"),
        )


if __name__ == "__main__":
    main()
