#!/usr/bin/env python3
"""Packs the program's icon images into the Windows icon file the resource script embeds.

    tools/gen-app-icon.py                 pack host/resources/icon/icon-<size>.png into host/resources/pelmora.ico
    tools/gen-app-icon.py --placeholders  first draw plain placeholder images of the nine sizes

Windows takes PNG-encoded images inside an icon file; each is stored as it is. Run it by hand after the
images change and commit the result: the build never needs Python.
"""
import struct
import sys
import zlib
from pathlib import Path

SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]
ROOT = Path(__file__).resolve().parent.parent
ICON_DIR = ROOT / "host" / "resources" / "icon"
ICO = ROOT / "host" / "resources" / "pelmora.ico"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def placeholder(size):
    """A square of the seed blue with a lighter border, 32-bit RGBA."""
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y) < max(1, size // 16)
            row += bytes([0x7A, 0xA7, 0xF0, 0xFF]) if edge else bytes([0x25, 0x63, 0xC9, 0xFF])
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def main():
    if "--placeholders" in sys.argv[1:]:
        ICON_DIR.mkdir(parents=True, exist_ok=True)
        for size in SIZES:
            (ICON_DIR / f"icon-{size}.png").write_bytes(placeholder(size))
    images = [(size, (ICON_DIR / f"icon-{size}.png").read_bytes()) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    ICO.write_bytes(out)


if __name__ == "__main__":
    main()
