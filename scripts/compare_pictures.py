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


def pillow_rgb(path):
    image = Image.open(path)
    image.load()
    transparent_grey = None
    if image.mode == "P" and "transparency" in image.info and isinstance(image.info["transparency"], int):
        index = image.info["transparency"]
        palette = image.getpalette()
        colour = tuple(palette[3 * index:3 * index + 3]) if palette and len(palette) >= 3 * index + 3 else None
        if colour in ((0, 0, 0), (255, 255, 255)):
            transparent_grey = index
    if image.mode == "P":
        indexes = image.tobytes() if transparent_grey is not None else None
        rgb = bytearray(image.convert("RGB").tobytes())
        if indexes is not None:
            for i, value in enumerate(indexes):
                if value == transparent_grey:
                    rgb[3 * i:3 * i + 3] = b"\xf0\xf0\xf0"
        return image.size, bytes(rgb)
    if image.mode in ("RGBA", "LA", "PA") or (image.mode.startswith("I;16") is False and "A" in image.mode):
        rgba = image.convert("RGBA").tobytes()
        rgb = bytearray()
        for i in range(0, len(rgba), 4):
            rgb += b"\xff\xff\xff" if rgba[i + 3] == 0 else rgba[i:i + 3]
        return image.size, bytes(rgb)
    if image.mode.startswith("I;16") or image.mode == "I":
        grey = image.point(lambda v: v / 256).convert("L") if image.mode != "I;16B" else image.convert("L")
        return image.size, grey.convert("RGB").tobytes()
    return image.size, image.convert("RGB").tobytes()


def compare(path, ours):
    try:
        size, theirs = pillow_rgb(path)
    except Exception as error:  # Pillow cannot read it: not a valid file of its kind
        return "pillow-fails", str(error)
    if ours is None:
        return "ours-fails", ""
    if ours[0] != size:
        return "size", f"{ours[0]} vs {size}"
    tolerance = JPEG_TOLERANCE if path.suffix.lower() in (".jpg", ".jpeg") else 0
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
