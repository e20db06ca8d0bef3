#!/usr/bin/python3
"""The Pillow peer: every frame of each GIF to its own JPEG, quality 95, 4:4:4.
Usage: pillow_convert.py OUTPUT_FOLDER FILE..."""

import os
import sys

from PIL import Image, ImageSequence


def main():
    out = sys.argv[1]
    for path in sys.argv[2:]:
        stem = os.path.splitext(os.path.basename(path))[0]
        with Image.open(path) as image:
            for index, frame in enumerate(ImageSequence.Iterator(image)):
                name = f"{stem}[{index + 1}].jpg"
                frame.convert("RGB").save(os.path.join(out, name), quality=95, subsampling=0)


if __name__ == "__main__":
    main()
