"""Writes small pictures in every form that the editor reads, each beside a ".rgb" file of its pixels."""
import io
import random
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image

OUTPUT = Path(sys.argv[1])
OUTPUT.mkdir(parents=True, exist_ok=True)
random.seed(1)

COLOURS = Image.frombytes("RGB", (19, 17), random.randbytes(19 * 17 * 3))
INDEXED = COLOURS.quantize(200)
# Runs of every length, so that the whole of the fax code tables is used.
FAX = Image.new("1", (2700, 330))
for row, length in enumerate([*range(64), *range(64, 2624, 64)]):
    FAX.paste(255, (3, 3 * row, 3 + length, 3 * row + 1))
    FAX.paste(255, (length, 3 * row + 2, 2700, 3 * row + 3))


def write(name, data, looks):
    (OUTPUT / name).write_bytes(data)
    (OUTPUT / f"{name}.rgb").write_bytes(looks.convert("RGB").tobytes())


def encoded(image, kind, **options):
    data = io.BytesIO()
    image.save(data, kind, **options)
    return data.getvalue()


def rows_of(image, *mode):
    return [image.crop((0, y, image.width, y + 1)).tobytes("raw", *mode) for y in range(image.height)]


def bitmap(size, bits, compression, palette, pixels):
    colours = b"".join(bytes([*reversed(colour), 0]) for colour in palette)
    return struct.pack("<IiiHHIIiiII", 40, *size, 1, bits, compression, 0, 0, 0, len(palette), 0) + colours + pixels


def png(size, depth, kind, interlace, rows):
    def chunk(name, data):
        return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", *size, depth, kind, 0, 0, interlace))
            + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows))) + chunk(b"IEND", b""))


def big_endian_tiff(fields, data):
    entries = b"".join(struct.pack(">HHIHH", tag, 3, len(values), *(*values, 0)[:2]) for tag, values in fields.items())
    return b"MM\0*" + struct.pack(">I", 8 + len(data)) + data + struct.pack(">H", len(fields)) + entries + bytes(4)


def picture(mode, size, pixels):
    image = Image.new(mode, size)
    image.putdata(pixels)
    return image


write("plain.bmp", encoded(COLOURS, "BMP"), COLOURS)
write("headless.bmp", encoded(INDEXED, "DIB"), INDEXED)
write("top-down-32.bmp", bitmap((19, -17), 32, 0, [], b"".join(rows_of(COLOURS, "BGRX"))), COLOURS)


def longer_header(data, extra):
    """The same bitmap with an information header `extra` bytes longer, the colours behind it."""
    size, offset = struct.unpack_from("<I", data, 2)[0], struct.unpack_from("<I", data, 10)[0]
    return (b"BM" + struct.pack("<I", size + extra) + data[6:10] + struct.pack("<II", offset + extra, 40 + extra)
            + data[18:54] + bytes(extra) + data[54:])


write("v4-header.bmp", longer_header(encoded(INDEXED, "BMP"), 68), INDEXED)
write("v4-headless.bmp", longer_header(encoded(INDEXED, "BMP"), 68)[14:], INDEXED)
write("555.bmp", bitmap((2, 1), 16, 0, [], struct.pack("<HH", 0x7C00, 0x03E0)),
      picture("RGB", (2, 1), [(248, 0, 0), (0, 248, 0)]))
write("565.bmp", bitmap((2, 1), 16, 3, [], struct.pack("<IIIHH", 0xF800, 0x07E0, 0x1F, 0xF800, 0x07E0)),
      picture("RGB", (2, 1), [(248, 0, 0), (0, 252, 0)]))
GREYS = [(grey,) * 3 for grey in (0, 10, 20)]
write("rle8.bmp", bitmap((4, 2), 8, 1, GREYS, bytes([0, 3, 1, 2, 1, 0, 9, 2, 0, 0, 0, 2, 2, 0, 1, 1, 0, 1])),
      picture("L", (4, 2), [0, 0, 10, 0, 10, 20, 10, 20]))
# A delta that moves two rows up leaves the row between and the one it lands on, as far as it skips, at index 0.
write("rle8-delta.bmp", bitmap((2, 4), 8, 1, GREYS, bytes([2, 1, 0, 0, 0, 2, 0, 2, 2, 2, 0, 1])),
      picture("L", (2, 4), [20, 20, 0, 0, 0, 0, 10, 10]))
# Rows from the top, each beginning with its length, which is part of the row's pixels.
write("counted-rows.bmp", bitmap((2, 2), 24, 99, [], struct.pack("<H", 8) + bytes([30, 1, 2, 3, 0, 0])
                                 + struct.pack("<H", 8) + bytes([40, 4, 5, 6, 0, 0])),
      picture("RGB", (2, 2), [(30, 0, 8), (3, 2, 1), (40, 0, 8), (6, 5, 4)]))
# The small header of the oldest bitmaps, with three bytes for each colour of a full table.
CORE_PALETTE = b"".join(bytes([i // 2, i, 255 - i]) for i in range(256))
CORE_PIXELS = bytes([7, 200, 0, 0, 255, 1, 0, 0])
write("core-header.bmp", b"BM" + struct.pack("<IHHI", 14 + 12 + 768 + 8, 0, 0, 14 + 12 + 768)
      + struct.pack("<IHHHH", 12, 2, 2, 1, 8) + CORE_PALETTE + CORE_PIXELS,
      picture("RGB", (2, 2), [(255 - i, i, i // 2) for i in (255, 1, 7, 200)]))
write("rle4.bmp", bitmap((6, 1), 4, 2, GREYS, bytes([3, 0x12, 0, 3, 0x20, 0x10, 0, 1])),
      picture("L", (6, 1), [10, 20, 10, 20, 0, 10]))

NOISE = Image.frombytes("L", (90, 90), random.randbytes(8100))
write("plain.gif", encoded(NOISE, "GIF", interlace=False), NOISE)
write("interlaced.gif", encoded(INDEXED, "GIF", interlace=True), INDEXED)
write("transparent.gif", encoded(INDEXED, "GIF", transparency=5, optimize=False), INDEXED)
SHOWS = [Image.new("RGB", (8, 8), colour) for colour in ((255, 0, 0), (0, 255, 0), (0, 0, 255))]
write("animated.gif", encoded(SHOWS[0], "GIF", save_all=True, append_images=SHOWS[1:], duration=[100, 200, 300],
                              loop=0, disposal=1), SHOWS[0])

write("palette.png", encoded(INDEXED, "PNG"), INDEXED)
write("filtered.png", encoded(COLOURS, "PNG"), COLOURS)
write("alpha.png", encoded(picture("RGBA", (2, 1), [(1, 2, 3, 0), (4, 5, 6, 9)]), "PNG"),
      picture("RGB", (2, 1), [(255, 255, 255), (4, 5, 6)]))
write("16-bit.png", png((1, 1), 16, 2, 0, [bytes([1, 9, 2, 9, 3, 9])]), picture("RGB", (1, 1), [(1, 2, 3)]))
write("2-bit.png", png((4, 1), 2, 0, 0, [bytes([0b00011011])]), picture("L", (4, 1), [0, 86, 172, 255]))
PASSES = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
write("interlaced.png", png(COLOURS.size, 8, 2, 1, [
    bytes(value for x in range(left, 19, across) for value in COLOURS.getpixel((x, y)))
    for left, top, across, down in PASSES for y in range(top, 17, down)]), COLOURS)

write("plain.tif", encoded(INDEXED, "TIFF"), INDEXED)
write("packbits.tif", encoded(FAX, "TIFF", compression="packbits"), FAX)
write("lzw.tif", encoded(NOISE, "TIFF", compression="tiff_lzw"), NOISE)
write("predictor.tif", encoded(COLOURS, "TIFF", compression="tiff_lzw", tiffinfo={317: 2}), COLOURS)
write("cmyk.tif", encoded(COLOURS.convert("CMYK"), "TIFF"), COLOURS)
for coding in ("tiff_ccitt", "group3", "group4"):
    write(f"{coding}.tif", encoded(FAX, "TIFF", compression=coding), FAX)
write("tiled-16-bit.tif", big_endian_tiff({256: [3], 257: [1], 258: [16], 262: [1], 322: [2], 323: [1], 324: [8, 12]},
                                          bytes([1, 9, 2, 9, 3, 9, 4, 9])), picture("L", (3, 1), [1, 2, 3]))
write("2-bit.tif", big_endian_tiff({256: [4], 257: [1], 258: [2], 262: [1], 273: [8], 279: [1]}, bytes([0b00011011])),
      picture("L", (4, 1), [0, 85, 170, 255]))

FLAT = Image.new("L", (16, 8), 77)
write("grey.jpg", encoded(FLAT, "JPEG", quality=100), FLAT)
write("cmyk.jpg", encoded(Image.new("CMYK", (8, 8), (0, 0, 0, 255)), "JPEG", quality=100), Image.new("L", (8, 8)))
(OUTPUT / "orange.jpg").write_bytes(encoded(Image.new("RGB", (40, 30), (250, 140, 20)), "JPEG", quality=95))
(OUTPUT / "blue.bmp").write_bytes(encoded(Image.new("RGB", (40, 30), (20, 40, 230)), "BMP"))
(OUTPUT / "large.jpg").write_bytes(encoded(Image.new("L", (4000, 3000)), "JPEG"))
