#!/usr/bin/python3
"""Compares the pixels that the control's decoders give with Pillow's, over a folder of pictures.

Usage: scripts/compare_pictures.py FOLDER   (after ./dev build; runs the imaging test program under Wine)

The decoders' rules are applied to Pillow's result first: alpha 0 becomes white and other alpha is dropped; a
transparent palette entry that is black or white becomes 240, 240, 240. JPEG may differ by a few levels of rounding.
"""
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parent.parent
JPEG_TOLERANCE = 3
METAFILES = {".wmf", ".emf"}


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def dump_ours(folder, output):
    env = dict(os.environ, PICTURE_DUMP_INPUT=windows_path(folder), PICTURE_DUMP_OUTPUT=windows_path(output))
    subprocess.run([str(ROOT / "dev"), "wine", str(ROOT / "build/win64/bin/imaging_tests.exe"),
                    "--gtest_also_run_disabled_tests", "--gtest_filter=PixelDump.*"], env=env, check=True,
                   stdout=subprocess.DEVNULL)


def read_ours(path):
    data = path.read_bytes()
    width, height = struct.unpack_from("<II", data)
    return (width, height), data[8:]


# How Pillow turns a picture by its TIFF orientation tag; the decoders leave it as stored.
ORIENTATIONS = {2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.FLIP_TOP_BOTTOM,
                5: Image.Transpose.TRANSPOSE, 6: Image.Transpose.ROTATE_270, 7: Image.Transpose.TRANSVERSE,
                8: Image.Transpose.ROTATE_90}
TIFF_ORIENTATION = 274
TIFF_EXTRA_SAMPLES = 338
PREMULTIPLIED_TOLERANCE = 1


def without_alpha(image, is_png):
    """PNG: alpha 0 becomes white and other alpha is dropped. The other kinds drop the stored alpha sample."""
    if image.mode == "RGBa":  # premultiplied samples, as stored
        return image.tobytes()[0::4], image.tobytes()[1::4], image.tobytes()[2::4]
    rgba = image.convert("RGBA").tobytes()
    rgb = bytearray()
    for i in range(0, len(rgba), 4):
        rgb += b"\xff\xff\xff" if is_png and rgba[i + 3] == 0 else rgba[i:i + 3]
    return bytes(rgb)


def palette_rgb(image, is_png):
    """PNG: a transparent palette entry that is black or white becomes 240, 240, 240."""
    rgb = bytearray(image.convert("RGB").tobytes())
    alphas = image.info.get("transparency")
    palette = image.getpalette() or []
    if not is_png or alphas is None:
        return bytes(rgb)
    if isinstance(alphas, int):
        alphas = bytes(alphas) + b"\0"
    clear = {i for i, alpha in enumerate(alphas) if alpha == 0 and tuple(palette[3 * i:3 * i + 3]) in
             ((0, 0, 0), (255, 255, 255))}
    for i, index in enumerate(image.tobytes()):
        if index in clear:
            rgb[3 * i:3 * i + 3] = b"\xf0\xf0\xf0"
    return bytes(rgb)


def high_bytes(image):
    """16-bit grey gives its high byte."""
    raw = image.tobytes()
    grey = raw[0::2] if image.mode == "I;16B" else raw[1::2]
    return bytes(value for value in grey for _ in range(3))


def is_premultiplied(image):
    """A TIFF's alpha sample that is stored multiplied in: Pillow divides it out, the decoders drop it."""
    associated_alpha = 1
    extra = getattr(image, "tag_v2", {}).get(TIFF_EXTRA_SAMPLES)
    return extra is not None and associated_alpha in (extra if isinstance(extra, tuple) else (extra,))


def pillow_rgb(path):
    image = Image.open(path)
    image.load()
    is_png = path.suffix.lower() == ".png"
    if image.mode == "P":
        rgb = palette_rgb(image, is_png)
    elif image.mode in ("I;16", "I;16B"):
        rgb = high_bytes(image)
    elif image.mode == "I":
        rgb = bytes(min(value >> 8, 255) for value in image.getdata() for _ in range(3))
    elif image.mode == "RGBA" and is_premultiplied(image):
        rgba = image.tobytes()
        rgb = bytes(rgba[i + k] * rgba[i + 3] // 255 for i in range(0, len(rgba), 4) for k in range(3))
    elif "A" in image.mode or image.mode == "RGBa":
        rgb = without_alpha(image, is_png)
        if isinstance(rgb, tuple):
            rgb = bytes(b for pixel in zip(*rgb) for b in pixel)
    else:
        rgb = image.convert("RGB").tobytes()
    return image.size, rgb, getattr(image, "_tile_orientation", None) or image.getexif().get(TIFF_ORIENTATION)


def orient(ours, orientation):
    """Turns our pixels as Pillow turned its own."""
    if orientation not in ORIENTATIONS:
        return ours
    image = Image.frombytes("RGB", ours[0], ours[1]).transpose(ORIENTATIONS[orientation])
    return image.size, image.tobytes()


def compare(path, ours):
    try:
        size, theirs, orientation = pillow_rgb(path)
    except Exception as error:  # Pillow cannot read it: not a valid file of its kind
        return "pillow-fails", str(error)
    if ours is None:
        return "ours-fails", ""
    if path.suffix.lower() in (".tif", ".tiff"):
        ours = orient(ours, orientation)
    if ours[0] != size:
        return "size", f"{ours[0]} vs {size}"
    tolerance = JPEG_TOLERANCE if path.suffix.lower() in (".jpg", ".jpeg") else 0
    if path.suffix.lower() in (".tif", ".tiff") and is_premultiplied(Image.open(path)):
        tolerance = PREMULTIPLIED_TOLERANCE
    worst = max((abs(a - b) for a, b in zip(ours[1], theirs)), default=0)
    if worst > tolerance:
        differing = sum(1 for i in range(0, len(theirs), 3) if ours[1][i:i + 3] != theirs[i:i + 3])
        return "pixels", f"{differing} of {len(theirs) // 3} pixels differ, by up to {worst}"
    return "agree", ""


def main():
    folder = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as output:
        dump_ours(folder, pathlib.Path(output))
        results = {}
        for path in sorted(folder.iterdir()):
            if path.suffix.lower() in METAFILES or not path.is_file():
                continue
            dumped = pathlib.Path(output) / (path.name + ".rgb")
            verdict, detail = compare(path, read_ours(dumped) if dumped.exists() else None)
            results.setdefault(verdict, []).append(path.name)
            if verdict not in ("agree", "pillow-fails"):
                print(f"{verdict:12} {path.name} {detail}")
    for verdict, names in sorted(results.items()):
        print(f"{verdict}: {len(names)}")


if __name__ == "__main__":
    main()
