#!/usr/bin/env python3
"""Archives of two entries each, plain.txt deflated and packed.txt by one method of the
libraries that XTRCLIB opens when an entry needs them.

    codec_archives.py OUTDIR   writes bzip2.zip, lzma.zip (by zipfile) and zstd.zip (zstd's
                               output stored, then marked method 93), and prints the text that
                               both entries of each hold
"""
import os
import struct
import subprocess
import sys
import zipfile
import zlib

TEXT = b"".join(b"line %d of the packed entry\n" % i for i in range(2000))


def with_method(archive, name, method, data):
    """archive with the entry name marked as method, its CRC and size those of data."""
    archive = bytearray(archive)
    for signature, fields, name_at in ((b"PK\x03\x04", (8, 14, 22), 30), (b"PK\x01\x02", (10, 16, 24), 46)):
        at = archive.index(signature)
        while archive[at + name_at:at + name_at + len(name)] != name:
            at = archive.index(signature, at + 4)
        struct.pack_into("<H", archive, at + fields[0], method)
        struct.pack_into("<I", archive, at + fields[1], zlib.crc32(data))
        struct.pack_into("<I", archive, at + fields[2], len(data))
    return bytes(archive)


def main(out):
    for name, method in (("bzip2.zip", zipfile.ZIP_BZIP2), ("lzma.zip", zipfile.ZIP_LZMA)):
        with zipfile.ZipFile(os.path.join(out, name), "w") as z:
            z.writestr("plain.txt", TEXT, zipfile.ZIP_DEFLATED)
            z.writestr("packed.txt", TEXT, method)
    packed = subprocess.run(["zstd", "-q", "-c"], input=TEXT, stdout=subprocess.PIPE, check=True).stdout
    path = os.path.join(out, "zstd.zip")
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("plain.txt", TEXT, zipfile.ZIP_DEFLATED)
        z.writestr("packed.txt", packed, zipfile.ZIP_STORED)
    with open(path, "rb") as f:
        archive = f.read()
    with open(path, "wb") as f:
        f.write(with_method(archive, b"packed.txt", 93, TEXT))
    sys.stdout.buffer.write(TEXT)


if __name__ == "__main__":
    main(sys.argv[1])
