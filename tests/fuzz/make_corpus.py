#!/usr/bin/env python3
"""Writes the fuzz corpora: small valid inputs of each reader (corpus/NAME/ for NAME_fuzz)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def rle(row):
    out = bytearray()
    i = 0
    while i < len(row):
        n = 1
        while i + n < len(row) and row[i + n] == row[i] and n < 63:
            n += 1
        if n > 1 or row[i] > 0xC0:
            out += bytes([0xC0 | n, row[i]])
        else:
            out.append(row[i])
        i += n
    return bytes(out)


def header(width, height, bits, planes, bytes_per_row, palette16=b""):
    h = struct.pack("<BBBBHHHHHH", 10, 5, 1, bits, 0, 0, width - 1, height - 1, 72, 72)
    h += palette16.ljust(48, b"\0") + bytes([0, planes]) + struct.pack("<HH", bytes_per_row, 1)
    return h.ljust(128, b"\0")


def even(n):
    return n + (n & 1)


def picture8(width, height, pixel):
    bpr = even(width)
    data = b"".join(rle(bytes(pixel(x, y) for x in range(width)) + b"\0" * (bpr - width))
                    for y in range(height))
    palette = b"".join(bytes([i, 255 - i, (i * 7) & 255]) for i in range(256))
    return header(width, height, 8, 1, bpr) + data + b"\x0c" + palette


def picture4(width, height, pixel):
    bpr = even((width + 7) // 8)
    rows = []
    for y in range(height):
        planes = [bytearray(bpr) for _ in range(4)]
        for x in range(width):
            for p in range(4):
                if pixel(x, y) & (8 >> p):
                    planes[p][x // 8] |= 0x80 >> (x % 8)
        rows.append(rle(b"".join(planes)))
    palette = b"".join(bytes([i * 16, 255 - i * 16, 40]) for i in range(16))
    return header(width, height, 1, 4, bpr, palette) + b"".join(rows)


def picture1(width, height, pixel):
    bpr = even((width + 7) // 8)
    rows = []
    for y in range(height):
        row = bytearray(bpr)
        for x in range(width):
            if pixel(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(rle(bytes(row)))
    return header(width, height, 1, 1, bpr) + b"".join(rows)


PICTURES = {
    "dot8.pcx": picture8(1, 1, lambda x, y: 5),
    "bands8.pcx": picture8(9, 6, lambda x, y: 0xC0 + y * 3 if x < 5 else x),
    "sprite8.pcx": picture8(25, 25, lambda x, y: 7 if (x - 12) ** 2 + (y - 12) ** 2 < 100 else 0),
    "odd4.pcx": picture4(9, 4, lambda x, y: (x + y) % 16),
    "cells4.pcx": picture4(50, 25, lambda x, y: 8 if x < 25 else (x // 3) % 16),
    "check1.pcx": picture1(17, 5, lambda x, y: (x + y) % 2),
    "digits1.pcx": picture1(40, 12, lambda x, y: 1 if 3 < x % 10 < 7 else 0),
}



def wave(rate, channels, bits, frames, extra=b""):
    """A PCM WAV file of a rising ramp."""
    step = 1 if bits == 8 else 2
    data = bytearray()
    for i in range(frames):
        for c in range(channels):
            v = (i * 37 + c * 11) % 256
            data += bytes([v]) if step == 1 else struct.pack("<h", (v - 128) * 256)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * step, channels * step, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    body += b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def student(name, last, scores=b""):
    return name.ljust(32, b"\0")[:32] + last.ljust(32, b"\0")[:32] + scores.ljust(128, b"\0")


CORPORA = {
    "pcx": PICTURES,
    "wav": {
        "mono8.wav": wave(11025, 1, 8, 40),
        "stereo16.wav": wave(22050, 2, 16, 30, extra=b"LIST" + struct.pack("<I", 4) + b"INFO"),
        "empty.wav": wave(22050, 1, 16, 0),
        "short.wav": wave(44100, 1, 16, 3),
    },
    "text": {
        "parents.txt": b"@Title\r\nA first line of text.\r\n\r\n#A heading\r\nMore text\r\n",
        "lf_only.txt": b"one\ntwo\nthree",
        "accents.txt": b"Zo\xeb and \xc9mile\r\n",
        "shipped.txt": open(os.path.join(HERE, "..", "..", "assets", "pictures", "PARENTS.TXT"), "rb").read(),
    },
    "names": {
        "three.dat": student(b"Ann", b"Lee", bytes([3, 9])) + student(b"Bob", b"Stone") + student(b"Cleo", b"Park"),
        "blank_end.dat": student(b"Ann Marie", b"Lee") + student(b"", b"") + student(b"Zed", b""),
        "full_names.dat": student(b"A" * 32, b"B" * 32) + student(b"Ann", b"Marie Lee"),
        "cut.dat": student(b"Kim", b"Lo")[:100],
    },
    "script": {
        "walk.txt": b"wait 2500\nmove 100 200\nclick 320 240\ndblclick 5 5\nkey RETURN\nkey ALT+F\n"
        b"key SHIFT+TAB\ntype Zo\xc3\xab\nshot /dev/null\nclose\n",
    },
    "edit": {
        "name.bin": b"\x1fAnn Marie\x00\x00\x04Zo\xc3\xab",
        "keys.bin": b"\x05abc\x02\x06\x07def\x03\x01ghi",
    },
}

if __name__ == "__main__":
    for corpus, files in CORPORA.items():
        os.makedirs(os.path.join(HERE, "corpus", corpus), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(HERE, "corpus", corpus, name), "wb") as f:
                f.write(data)
