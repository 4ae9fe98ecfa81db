#!/usr/bin/env python3
"""Archives for the format core's parser tests and its fuzz seeds, made with Python's zipfile
and patched where a case needs records no tool writes.

    cases.py OUTDIR    writes one NAME.zip per case into OUTDIR
"""
import io
import os
import struct
import sys
import zipfile

STAMP = (2021, 6, 15, 12, 30, 10)


def archive(entries, comment=b""):
    """An archive of (name, data[, extra]) stored entries."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
        for entry in entries:
            info = zipfile.ZipInfo(entry[0], STAMP)
            if len(entry) > 2:
                info.extra = entry[2]
            z.writestr(info, entry[1])
        z.comment = comment
    return bytearray(buffer.getvalue())


def end_at(data):
    return data.rfind(b"PK\x05\x06")


def central_at(data, index=0):
    at = data.find(b"PK\x01\x02")
    for _ in range(index):
        at = data.find(b"PK\x01\x02", at + 4)
    return at


def block(tag, payload, claimed=None):
    return struct.pack("<HH", tag, len(payload) if claimed is None else claimed) + payload


def with_central_extra(data, extra):
    """data with the first central record's extra field replaced by extra (sizes fixed up)."""
    at = central_at(data)
    name_size, extra_size, comment_size = struct.unpack_from("<HHH", data, at + 28)
    start = at + 46 + name_size
    out = data[:start] + extra + data[start + extra_size:]
    struct.pack_into("<H", out, at + 30, len(extra))
    end = end_at(out)
    size = struct.unpack_from("<I", out, end + 12)[0]
    struct.pack_into("<I", out, end + 12, size + len(extra) - extra_size)
    return out


def zip64_end(data):
    """data with zip64 end records before its end record, whose fields then hold their sentinels."""
    end = end_at(data)
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    record = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 0x031E, 45, 0, 0, count, count, size, offset)
    locator = struct.pack("<IIQI", 0x07064B50, 0, end, 1)
    tail = bytearray(data[end:])
    struct.pack_into("<HHII", tail, 8, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
    return data[:end] + record + locator + tail


def main(folder):
    os.makedirs(folder, exist_ok=True)
    two = archive([("a.txt", b"alpha\n"), ("dir/b.txt", b"bravo bravo\n")])
    cases = {"plain": two}
    # A timestamp block, then one that claims 40 bytes where 4 are left: the tail is absent.
    # A zip64 block inside the tail must not be read either.
    stamp = block(0x5455, b"\x01" + struct.pack("<I", 1623760210))
    cases["extra_overrun"] = with_central_extra(two, stamp + block(0xCAFE, b"\0\0\0\0", 40))
    cases["extra_overrun_zip64"] = with_central_extra(two, block(0x0001, struct.pack("<Q", 7), 40))
    # A size of 0xFFFFFFFF with no zip64 block is read as that 32-bit value.
    unset = bytearray(two)
    struct.pack_into("<I", unset, central_at(unset) + 24, 0xFFFFFFFF)
    cases["size_unset"] = unset
    # The same with a zip64 block too short for it.
    short = with_central_extra(unset, block(0x0001, b"\0\0\0\0"))
    cases["zip64_short"] = short
    # A zip64 block that gives the size.
    wide = with_central_extra(unset, block(0x0001, struct.pack("<Q", 6)))
    cases["zip64_size"] = wide
    cases["zip64_end"] = zip64_end(two)
    cases["stub"] = bytearray(b"#!/bin/sh\necho stub\nexit 0\n" * 4) + two
    comment = archive([("a.txt", b"alpha\n")], comment=b"a comment")
    cut = bytearray(comment[:-4])
    cases["comment_cut"] = cut
    name = bytearray(two)
    struct.pack_into("<H", name, central_at(name, 1) + 28, 300)
    cases["name_past"] = name
    count = bytearray(two)
    struct.pack_into("<HH", count, end_at(count) + 8, 3, 3)
    cases["count_more"] = count
    cases["no_end"] = two[:end_at(two)]
    cases["not_zip"] = b"just some text, no archive here\n" * 3
    empty = archive([])
    cases["empty"] = empty
    # An empty archive's end record inside the comment of one that lists entries.
    cases["end_in_comment"] = archive([("a.txt", b"alpha\n")], comment=bytes(empty))
    for name, data in cases.items():
        with open(os.path.join(folder, name + ".zip"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
