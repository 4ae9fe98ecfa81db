#!/usr/bin/env python3
"""Raw deflate streams made by the tools a user would archive with, for the chunked inflater.

    deflate_streams.py OUTDIR   writes OUTDIR/data (text, noise and runs mixed, about 750 KB)
                                and OUTDIR/NAME.deflate for each tool and level below, the
                                entry's data taken out of the archive the tool made; prints
                                the names, one a line

    deflate_streams.py seeds OUTDIR   writes small inputs of the fuzz target fuzz_inflate:
                                a byte setting the chunk size, then a stream of zlib (several
                                levels and strategies, sync flushes), Info-ZIP zip, 7z or Python
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib


def data(scale=1):
    rng = random.Random(21)
    words = [bytes(rng.choice(b"etaoinshrdlucmfwyp") for _ in range(rng.randrange(2, 9)))
             for _ in range(700)]
    parts = []
    for i in range(24):
        kind = i % 4
        if kind == 0:
            parts.append(b" ".join(rng.choice(words) for _ in range(rng.randrange(2000, 20000) // scale)))
        elif kind == 1:
            parts.append(rng.randbytes(rng.randrange(1000, 70000) // scale))  # stored blocks
        elif kind == 2:
            parts.append(bytes([rng.randrange(256)]) * (rng.randrange(1000, 90000) // scale))
        else:
            parts.append(bytes(rng.randrange(4) for _ in range(rng.randrange(500, 5000) // scale)))
    return b"".join(parts)


def stream(archive):
    """The raw data of the archive's only entry."""
    with zipfile.ZipFile(archive) as z:
        info = z.infolist()[0]
    with open(archive, "rb") as f:
        f.seek(info.header_offset)
        head = f.read(30)
        name, extra = struct.unpack("<HH", head[26:30])
        f.seek(info.header_offset + 30 + name + extra)
        return f.read(info.compress_size)


def main(out):
    os.makedirs(out, exist_ok=True)
    content = data()
    with open(os.path.join(out, "data"), "wb") as f:
        f.write(content)
    makers = {
        "zip-1": ["zip", "-q", "-1"],
        "zip-9": ["zip", "-q", "-9"],
        "7z-1": ["7z", "a", "-tzip", "-bd", "-mm=Deflate", "-mx=1"],
        "7z-9": ["7z", "a", "-tzip", "-bd", "-mm=Deflate", "-mx=9"],
    }
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "data"), "wb") as f:
            f.write(content)
        for name, command in makers.items():
            archive = os.path.join(tmp, name + ".zip")
            subprocess.run(command + [archive, "data"], cwd=tmp, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, name + ".deflate"), "wb") as f:
                f.write(stream(archive))
            print(name)
        for level in (1, 9):
            archive = os.path.join(tmp, f"python-{level}.zip")
            with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=level) as z:
                z.writestr("data", content)
            with open(os.path.join(out, f"python-{level}.deflate"), "wb") as f:
                f.write(stream(archive))
            print(f"python-{level}")


def seeds(out):
    os.makedirs(out, exist_ok=True)
    content = data(40)[:12000]
    streams = {}
    for level in (0, 1, 6, 9):
        streams[f"zlib-{level}"] = zlib.compress(content, level, wbits=-15)
    for name, strategy in (("fixed", zlib.Z_FIXED), ("huffman", zlib.Z_HUFFMAN_ONLY)):
        z = zlib.compressobj(6, zlib.DEFLATED, -15, 8, strategy)
        streams["zlib-" + name] = z.compress(content) + z.flush()
    z = zlib.compressobj(6, zlib.DEFLATED, -15)
    streams["zlib-pieces"] = b"".join(z.compress(content[i:i + 3000]) + z.flush(zlib.Z_SYNC_FLUSH)
                                      for i in range(0, len(content), 3000)) + z.flush()
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "data"), "wb") as f:
            f.write(content)
        for name, command in (("zip", ["zip", "-q", "-9"]), ("7z", ["7z", "a", "-tzip", "-bd", "-mm=Deflate", "-mx=9"])):
            archive = os.path.join(tmp, name + ".zip")
            subprocess.run(command + [archive, "data"], cwd=tmp, check=True, stdout=subprocess.DEVNULL)
            streams[name] = stream(archive)
        archive = os.path.join(tmp, "python.zip")
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("data", content)
        streams["python"] = stream(archive)
    for i, (name, raw) in enumerate(sorted(streams.items())):
        with open(os.path.join(out, f"seed-{name}"), "wb") as f:
            f.write(bytes([(i * 37) % 256]) + raw)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "seeds":
        seeds(sys.argv[2])
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit(__doc__)
