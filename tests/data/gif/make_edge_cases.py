#!/usr/bin/env python3
"""Writes the made_*.gif fixtures: GIFs that other readers take and that
show one edge of the format each. Run from this folder; the files it
writes are committed, so the tests never run it."""


def lzw(pixels, code_size):
    """Greedy LZW with variable-width codes, as a GIF encoder writes it."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    table = {(i,): i for i in range(clear)}
    width, next_code = code_size + 1, end + 1
    out, bits, held = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, held
        bits |= code << held
        held += width
        while held >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            held -= 8

    emit(clear)
    string = ()
    for pixel in pixels:
        if string + (pixel,) in table:
            string += (pixel,)
            continue
        emit(table[string])
        if next_code < 4096:
            table[string + (pixel,)] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        string = (pixel,)
    emit(table[string])
    emit(end)
    if held:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for at in range(0, len(data), 255):
        block = data[at:at + 255]
        out += bytes([len(block)]) + block
    return bytes(out + b"\0")


def four_colours(code_size):
    """A 4x2 picture of four colours whose data use string codes."""
    pixels = [0, 0, 1, 0, 0, 1, 0, 0]
    header = b"GIF89a" + (4).to_bytes(2, "little") + (2).to_bytes(2, "little")
    header += bytes([0x81, 0, 0])  # a global table of four entries
    header += bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    image = b"\x2C" + bytes(4) + (4).to_bytes(2, "little") + (2).to_bytes(2, "little") + b"\0"
    image += bytes([code_size]) + sub_blocks(lzw(pixels, code_size))
    return header + image + b"\x3B"


def main():
    for size in (8, 9, 10, 11):
        open(f"made_codesize-{size}.gif", "wb").write(four_colours(size))

    muybridge = open("wuffs_muybridge.gif", "rb").read()
    hippo = open("wuffs_hippopotamus.regular.gif", "rb").read()
    # The last data sub-block's terminator and the trailer cut off.
    assert muybridge.endswith(b"\0\x3B") and hippo.endswith(b"\0\x3B")
    open("made_muybridge-cut-after-data.gif", "wb").write(muybridge[:-2])
    open("made_hippopotamus-cut-after-data.gif", "wb").write(hippo[:-2])
    # A stray zero byte after the header and after the first image.
    header_end, first_end = 781, 1382
    assert muybridge[header_end] == 0x21 and muybridge[first_end] == 0x21
    open("made_muybridge-stray-zeros.gif", "wb").write(
        muybridge[:header_end] + b"\0" + muybridge[header_end:first_end] + b"\0" +
        muybridge[first_end:])
    # A logical screen 30x0.
    open("made_muybridge-screen-30x0.gif", "wb").write(muybridge[:8] + b"\0\0" + muybridge[10:])


if __name__ == "__main__":
    main()
