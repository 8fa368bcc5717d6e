#!/usr/bin/env python3
"""Packs the program's icon images into the Windows icon file the resource script embeds.

    tools/gen-app-icon.py    pack host/resources/icons/pelmora-<size>.png into host/resources/pelmora.ico

The images themselves come from tools/render-branding.sh.

Windows takes PNG-encoded images inside an icon file; each is stored as it is. Run it by hand after the
images change and commit the result: the build never needs Python.
"""
import struct
import zlib
from pathlib import Path

SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]
ROOT = Path(__file__).resolve().parent.parent
ICON_DIR = ROOT / "host" / "resources" / "icons"
ICO = ROOT / "host" / "resources" / "pelmora.ico"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    images = [(size, (ICON_DIR / f"pelmora-{size}.png").read_bytes()) for size in SIZES]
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
