#!/usr/bin/python3
"""Writes the benchmark corpus into a folder, the same bytes on every run.

static/     200 single-frame 640x480 GIFs: photo-like, flat shapes, text, noise
anim/       ten 100-frame 320x240 animations whose frames are sub-rectangles,
            as ImageMagick's `convert -layers Optimize` writes them
series/     one animation at 25, 50, 100, 200 and 400 frames, each with
            full-canvas frames (full-NNN.gif) and optimised (sub-NNN.gif)

Frames are drawn with Pillow from seeded random numbers; ImageMagick turns
them into GIFs. Usage: make_corpus.py FOLDER
"""

import os
import random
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
    """A background with sprites moving over it; frame i depends on i alone."""

    def __init__(self, seed, size=(320, 240)):
        rng = random.Random(seed)
        self.size = size
        # At most 240 colours, so that a frame with its sprites still fits
        # one palette and ImageMagick writes its pixels unchanged: between
        # frames only the sprites differ.
        background = photo_like(rng, size) if seed % 2 == 0 else flat_shapes(rng, size)
        self.background = to_gif_palette(background, 240).convert("RGB")
        self.sprites = []
        for _ in range(rng.randrange(1, 5)):
            self.sprites.append(
                (
                    rng.randrange(16, 60),  # size
                    tuple(rng.randrange(256) for _ in range(3)),
                    rng.randrange(size[0]),
                    rng.randrange(size[1]),
                    rng.choice([-1, 1]) * rng.randrange(2, 7),  # speed
                    rng.choice([-1, 1]) * rng.randrange(1, 5),
                    rng.random() < 0.5,  # ellipse or box
                )
            )

    def frame(self, i):
        width, height = self.size
        image = self.background.copy()
        draw = ImageDraw.Draw(image)
        for side, colour, x0, y0, vx, vy, round_ in self.sprites:
            x = (x0 + vx * i) % (width + side) - side
            y = (y0 + vy * i) % (height + side) - side
            box = (x, y, x + side, y + side)
            (draw.ellipse if round_ else draw.rectangle)(box, fill=colour, outline=(0, 0, 0))
        return image


def write_animation(animation, frames, full_path, sub_path=None):
    """Full-canvas frames as ImageMagick writes a plain sequence, and
    optionally the same animation through -layers Optimize."""
    stream = b"".join(
        b"P6 %d %d 255\n" % animation.size + animation.frame(i).tobytes() for i in range(frames)
    )
    subprocess.run([CONVERT, "-delay", "4", "-loop", "0", "ppm:-", full_path], input=stream, check=True)
    if sub_path:
        subprocess.run([CONVERT, full_path, "-layers", "Optimize", sub_path], check=True)


def main():
    folder = sys.argv[1]
    write_static(os.path.join(folder, "static"))
    anim = os.path.join(folder, "anim")
    os.makedirs(anim, exist_ok=True)
    for index in range(10):
        full = os.path.join(anim, "full.tmp.gif")
        write_animation(Animation(2000 + index), 100, full, os.path.join(anim, f"anim-{index}.gif"))
        os.remove(full)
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
