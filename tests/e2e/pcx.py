"""Reads the PCX pictures of the data folder: 8 bits with a palette of 256
at the end, or 1 bit a pixel in planes with the header's palette of 16."""


def decode_rle(data, length, pos=128):
    """The bytes of the run-length coded image from pos, length of them."""
    raw = bytearray()
    while len(raw) < length and pos < len(data):
        b = data[pos]
        pos += 1
        if b >= 0xC0:
            raw += bytes([data[pos]]) * (b & 0x3F)
            pos += 1
        else:
            raw.append(b)
    return raw


class Picture:
    """A PCX picture: width, height, index[y][x], palette, rgb(x, y) and
    opaque(x, y) (every pixel but those of the top-left pixel's value, the
    rule the program's loader masks by)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        bits, planes = data[3], data[65]
        x0, y0 = data[4] | data[5] << 8, data[6] | data[7] << 8
        x1, y1 = data[8] | data[9] << 8, data[10] | data[11] << 8
        row_bytes = data[66] | data[67] << 8
        self.width, self.height = x1 - x0 + 1, y1 - y0 + 1
        line = row_bytes * planes
        raw = decode_rle(data, line * self.height)
        self.index = []
        for y in range(self.height):
            row = raw[y * line:(y + 1) * line]
            if bits == 8:
                self.index.append(list(row[:self.width]))
            else:
                self.index.append([(row[x >> 3] >> (7 - (x & 7))) & 1 for x in range(self.width)])
        if bits == 8:
            pal = data[-768:]
            self.palette = [tuple(pal[3 * i:3 * i + 3]) for i in range(256)]
        else:
            self.palette = [tuple(data[16 + 3 * i:19 + 3 * i]) for i in range(16)]
        self.key = self.index[0][0]

    def rgb(self, x, y):
        return self.palette[self.index[y][x]]

    def opaque(self, x, y):
        return self.index[y][x] != self.key
