#!/usr/bin/env python3
"""The piece starts block (tag 0x7761) that Arcwell writes in the local header of a large
entry deflated in pieces, judged with zlib.

    piece_starts.py check ARCHIVE FILE   checks each start of the archive's first entry:
                                         zlib, given the 32 KiB of FILE before its
                                         uncompressed offset, inflates the data from its
                                         compressed offset into FILE's bytes from there;
                                         prints the number of starts, fails on a wrong one
    piece_starts.py spoil ARCHIVE N      moves the N-th start's compressed offset one byte on
"""
import struct
import sys
import zipfile
import zlib

TAG = 0x7761


def entry(archive):
    """(data, the block's offset in the archive, its starts) of the first entry."""
    with zipfile.ZipFile(archive) as z:
        info = z.infolist()[0]
    with open(archive, "rb") as f:
        blob = f.read()
    at = info.header_offset
    name, extra = struct.unpack_from("<HH", blob, at + 26)
    fields = at + 30 + name
    data = blob[fields + extra: fields + extra + info.compress_size]
    i = fields
    while i + 4 <= fields + extra:
        tag, size = struct.unpack_from("<HH", blob, i)
        if tag == TAG:
            assert blob[i + 4] == 1, "version"
            pairs = [struct.unpack_from("<QQ", blob, i + 5 + 16 * k) for k in range((size - 1) // 16)]
            return data, i + 5, [p for p in pairs if p != (0, 0)]
        i += 4 + size
    sys.exit("no piece starts block")


def check(archive, path):
    data, _, starts = entry(archive)
    with open(path, "rb") as f:
        content = f.read()
    for compressed, uncompressed in starts:
        window = content[max(0, uncompressed - 32768):uncompressed]
        d = zlib.decompressobj(-15, zdict=window) if window else zlib.decompressobj(-15)
        out = d.decompress(data[compressed:compressed + 262144], 65536)
        if out != content[uncompressed:uncompressed + len(out)] or len(out) < 4096:
            sys.exit(f"start ({compressed}, {uncompressed}) does not inflate to the file's bytes")
    print(len(starts))


def spoil(archive, n):
    _, block, _ = entry(archive)
    with open(archive, "r+b") as f:
        f.seek(block + 16 * n)
        (compressed,) = struct.unpack("<Q", f.read(8))
        f.seek(block + 16 * n)
        f.write(struct.pack("<Q", compressed + 1))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "check":
        check(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "spoil":
        spoil(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
