#!/usr/bin/env python3
"""Writes the extraction benchmark's archives, deflated by Info-ZIP zip.

    make_corpus.py mixed PATH [FILES]   FILES files (10,000: about 300 MB), text and binary mixed
    make_corpus.py big PATH [MIB]       one entry of MIB MiB (1024)
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

WORDS = [w.encode() for w in "the of and archive entry folder data value index stream block "
         "window table record header offset length size method file name path".split()]


def text(rng, size):
    out = bytearray()
    while len(out) < size:
        out += b" ".join(rng.choice(WORDS) for _ in range(12)) + b"\n"
    return bytes(out[:size])


def binary(rng, size):
    # Half noise, half runs: compresses a little, as executables and images do.
    noise = rng.randbytes(size // 2)
    return noise + bytes(rng.randrange(4) for _ in range(64)) * (size // 2 // 64 + 1)


def mixed(path, files=10_000):
    rng = random.Random(1)
    with tempfile.TemporaryDirectory() as tree:
        for i in range(files):
            folder = os.path.join(tree, f"d{i // 500:02d}", f"s{i % 9}")
            os.makedirs(folder, exist_ok=True)
            size = rng.randrange(2_000, 58_000)
            data = text(rng, size) if i % 3 else binary(rng, size)
            with open(os.path.join(folder, f"f{i:05d}.{'txt' if i % 3 else 'bin'}"), "wb") as f:
                f.write(data)
        subprocess.run(["zip", "-qr", path, "."], cwd=tree, check=True)


def big(path, mib=1024):
    rng = random.Random(2)
    block = text(rng, 1 << 20) + rng.randbytes(1 << 18)
    with tempfile.TemporaryDirectory() as tree:
        with open(os.path.join(tree, "big.bin"), "wb") as f:
            written = 0
            while written < mib << 20:
                chunk = block[: min(len(block), (mib << 20) - written)]
                f.write(chunk)
                written += len(chunk)
        subprocess.run(["zip", "-q", "-1", path, "big.bin"], cwd=tree, check=True)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("mixed", "big"):
        sys.exit(__doc__)
    {"mixed": mixed, "big": big}[sys.argv[1]](sys.argv[2], *map(int, sys.argv[3:]))
