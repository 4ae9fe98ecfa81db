#!/usr/bin/env python3
"""Writes an archive of N minimal central directory records: one empty stored entry's local
header, and N records of 8-byte names that all point at it."""
import struct
import sys


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    local = struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 10, 0, 0, 0, 0x21, 0, 0, 0, 8, 0) + b"n0000000"
    records = bytearray()
    for i in range(count):
        name = b"n%07d" % i
        records += struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\x01\x02", 0x31E, 10, 0, 0, 0, 0x21, 0, 0, 0,
                               len(name), 0, 0, 0, 0, 0, 0) + name
    # More than 65,535 entries: a zip64 end record and locator, as writers make them.
    offset, size = len(local), len(records)
    zip64_at = offset + size
    zip64 = struct.pack("<4sQHHIIQQQQ", b"PK\x06\x06", 44, 45, 45, 0, 0, count, count, size, offset)
    locator = struct.pack("<4sIQI", b"PK\x06\x07", 0, zip64_at, 1)
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    with open(path, "wb") as f:
        f.write(local + records + zip64 + locator + end)


if __name__ == "__main__":
    main()
