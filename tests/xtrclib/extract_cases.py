#!/usr/bin/env python3
"""Archives for the extraction tests, made with the real tools, and the oracles that judge them.

    extract_cases.py tools OUTDIR           a tree packed by zip, 7z, bsdtar and Python with each
                                            method and feature the tool writes; prints one line
                                            per archive: FILE<TAB>ORACLE<TAB>PASSWORD
    extract_cases.py compare ARCHIVE DIR ORACLE PASSWORD
                                            exits 0 when DIR holds the tree that ORACLE extracts
                                            from ARCHIVE: "python" (zipfile), "7z" (7z x), or
                                            "source" (the tree that was packed); prints the
                                            differences otherwise
    extract_cases.py hostile OUTDIR         hostile archives; prints FILE<TAB>CODE<TAB>PASSWORD
                                            (CODE an XTRC_ERR_ of xtrclib.h)
    extract_cases.py many ARCHIVE           400 files in 20 folders, deflated and stored, among
                                            them a damaged entry, a name given twice and a file
                                            that a later entry takes as its folder
    extract_cases.py folders ARCHIVE        600 files by turns in 300 folders, some of them nested
                                            and with entries of their own, of several modes
    extract_cases.py scattered ARCHIVE      files of sizes about 64 KiB and past 256 KiB, some with a
                                            long local extra field, the second half of the
                                            central directory in another order than the data
    extract_cases.py large OUTDIR           one deflated entry of 40 MiB with long runs of zeros,
                                            sound, damaged, and inflating past its size
    extract_cases.py seeds OUTDIR           small archives of every method 7z writes, for the
                                            fuzz target

tools and hostile make their archives once: while OUTDIR/list.txt is newer than this script,
they print it again; test programs running side by side wait for the one that makes them.

A tree compares as paths to file bytes, "dir" for folders and ("link", target) for symbolic
links; Python's zipfile writes a link as a file holding its target, which counts as the link.
"""
import fcntl
import io
import os
import random
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from make_archives import Unseekable, entry_path  # noqa: E402  a pipe; the library's names

PASSWORD = "secret"

# Result codes of xtrclib.h.
ERR_UNSAFE_NAME = 13
ERR_UNSAFE_LINK = 14
ERR_LINK_IN_PATH = 15
ERR_METHOD = 16
ERR_BAD_PASSWORD = 18
ERR_CRC = 19
ERR_SIZE = 20
ERR_OVERLAP = 21
ERR_DISK_FULL = 22
ERR_CORRUPT = 25
ERR_DAMAGED = 8

# Mixed text and bytes that compress somewhat, large enough for several chunks.
BIG = b"".join(b"line %06d of text, then bytes %s\n" % (i, bytes([(i * 7 + k) % 256 for k in range(16)]).hex().encode())
               for i in range(12000))
# Matches farther back than 32 KiB and longer than 258 bytes, which only Deflate64 codes as such.
FAR = random.Random(9).randbytes(40000) * 3 + b"\0" * 100000
TREE = {
    "top.txt": b"hello world\n",
    "dir/hello.txt": b"hello from a folder\n",
    "dir/sub/big.bin": BIG,
    "dir/sub/far.bin": FAR,
    "dir/sub/empty.txt": b"",
    "utf8/gr\u00fc\u00dfe/\u00fc.txt": b"umlauts\n",
    "run.sh": b"#!/bin/sh\necho run\n",
}
LINKS = {"link-to-hello": "dir/hello.txt"}
EMPTY_DIRS = ["empty-dir"]
STAMP = 1704164646  # 2024-01-02 03:04:06 UTC, even seconds


def make_tree(root):
    for name, data in TREE.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.chmod(os.path.join(root, "run.sh"), 0o755)
    for name in EMPTY_DIRS:
        os.makedirs(os.path.join(root, name), exist_ok=True)
    for name, target in LINKS.items():
        os.symlink(target, os.path.join(root, name))
    for folder, dirs, files in os.walk(root, topdown=False):
        for name in files + dirs:
            os.utime(os.path.join(folder, name), (STAMP, STAMP), follow_symlinks=False)


def run(args, cwd, stdout=subprocess.DEVNULL):
    return subprocess.run(args, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE, check=True).stdout


# --- the tools ---------------------------------------------------------------------------------

def zip_archives(src, out):
    def z(name, *options):
        run(["zip", "-qry", *options, os.path.join(out, name), "."], src)
        return name
    yield z("zip-deflate.zip"), "python", ""
    yield z("zip-store.zip", "-0"), "python", ""
    yield z("zip-bzip2.zip", "-Z", "bzip2"), "python", ""
    yield z("zip-zip64.zip", "-fz"), "python", ""
    yield z("zip-crypt.zip", "-P", PASSWORD), "python", PASSWORD
    with open(os.path.join(out, "zip-descriptor.zip"), "wb") as f:
        # Streamed to a pipe, zip writes data descriptors; it stores no links then.
        f.write(run(["zip", "-qr", "-", "."], src, stdout=subprocess.PIPE))
    yield "zip-descriptor.zip", "python", ""


def sevenzip_archives(src, out):
    def s(name, *options):
        run(["7z", "a", "-tzip", "-bd", "-snl", *options, os.path.join(out, name), "."], src)
        return name
    yield s("7z-deflate.zip", "-mm=Deflate"), "python", ""
    yield s("7z-store.zip", "-mx=0"), "python", ""
    yield s("7z-deflate64.zip", "-mm=Deflate64"), "7z", ""
    yield s("7z-bzip2.zip", "-mm=BZip2"), "python", ""
    yield s("7z-lzma.zip", "-mm=LZMA"), "python", ""
    yield s("7z-xz.zip", "-mm=XZ"), "7z", ""
    yield s("7z-ppmd.zip", "-mm=PPMd"), "7z", ""
    yield s("7z-zipcrypto.zip", f"-p{PASSWORD}", "-mem=ZipCrypto"), "python", PASSWORD
    for bits in (128, 192, 256):
        yield s(f"7z-aes{bits}.zip", f"-p{PASSWORD}", f"-mem=AES{bits}"), "7z", PASSWORD


def bsdtar_archives(src, out):
    def b(name, *options):
        run(["bsdtar", "--format", "zip", *options, "-cf", os.path.join(out, name), "."], src)
        return name
    yield b("bsdtar-deflate.zip"), "python", ""
    yield b("bsdtar-store.zip", "--options", "zip:compression=store"), "python", ""
    yield b("bsdtar-crypt.zip", "--options", "zip:encryption=zipcrypt", "--passphrase", PASSWORD), \
        "python", PASSWORD
    with open(os.path.join(out, "bsdtar-descriptor.zip"), "wb") as f:
        f.write(run(["bsdtar", "--format", "zip", "-cf", "-", "."], src, stdout=subprocess.PIPE))
    yield "bsdtar-descriptor.zip", "python", ""


def python_fill(z, method, zip64=False):
    t = (2024, 1, 2, 3, 4, 6)
    for name in EMPTY_DIRS:
        z.writestr(zipfile.ZipInfo(name + "/", t), b"")
    for name, data in TREE.items():
        info = zipfile.ZipInfo(name, t)
        info.compress_type = method
        info.external_attr = (0o100755 if name == "run.sh" else 0o100644) << 16
        info.create_system = 3
        with z.open(info, "w", force_zip64=zip64) as f:
            f.write(data)
    for name, target in LINKS.items():
        info = zipfile.ZipInfo(name, t)
        info.create_system = 3
        info.external_attr = 0o120777 << 16
        z.writestr(info, target)
    cp437 = zipfile.ZipInfo("caf\u00e9-cp437.txt", t)  # CP437 bytes, no UTF-8 flag
    z.writestr(cp437, b"cp437\n")


def python_archives(out):
    for name, method in [("python-store.zip", zipfile.ZIP_STORED),
                         ("python-deflate.zip", zipfile.ZIP_DEFLATED),
                         ("python-bzip2.zip", zipfile.ZIP_BZIP2),
                         ("python-lzma.zip", zipfile.ZIP_LZMA)]:
        with zipfile.ZipFile(os.path.join(out, name), "w") as z:
            python_fill(z, method)
        yield name, "python", ""
    limit = zipfile.ZIP64_LIMIT
    zipfile.ZIP64_LIMIT = 0  # zip64 end records and extra fields for every entry
    try:
        with zipfile.ZipFile(os.path.join(out, "python-zip64.zip"), "w") as z:
            python_fill(z, zipfile.ZIP_DEFLATED, zip64=True)
    finally:
        zipfile.ZIP64_LIMIT = limit
    yield "python-zip64.zip", "python", ""
    stream = Unseekable()
    with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as z:
        python_fill(z, zipfile.ZIP_DEFLATED)
    with open(os.path.join(out, "python-descriptor.zip"), "wb") as f:
        f.write(stream.data)
    yield "python-descriptor.zip", "python", ""


def recompressed(entries, method, compress):
    """A stored archive of (name, data) whose entries are then given method: the stored bytes
    are compress(data), and the records' CRC and size those of data."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6)), compress(data))
    archive = bytearray(buffer.getvalue())
    # The method, CRC and size fields of the local headers, then of the central records.
    for signature, fields in ((b"PK\x03\x04", (8, 14, 22)), (b"PK\x01\x02", (10, 16, 24))):
        at = 0
        for name, data in entries:
            at = archive.index(signature, at)
            for field, value in zip(fields, (method, zlib.crc32(data), len(data))):
                struct.pack_into("<H" if field == fields[0] else "<I", archive, at + field, value)
            at += 4
    return archive


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c"], input=data, stdout=subprocess.PIPE, check=True).stdout


def crafted_archives(out):
    if shutil.which("zstd"):
        with open(os.path.join(out, "crafted-zstd.zip"), "wb") as f:
            f.write(recompressed(list(TREE.items()), 93, zstd))
        yield "crafted-zstd.zip", "source", ""


def tools(out):
    src = os.path.join(out, "source")
    shutil.rmtree(src, ignore_errors=True)
    make_tree(src)
    makers = [python_archives(out), crafted_archives(out)]
    for tool, maker in [("zip", zip_archives), ("7z", sevenzip_archives),
                        ("bsdtar", bsdtar_archives)]:
        if shutil.which(tool):
            makers.append(maker(src, out))
    for maker in makers:
        for name, oracle, password in maker:
            print(f"{name}\t{oracle}\t{password}")


# --- comparing ---------------------------------------------------------------------------------

def clean(path):
    parts = [p for p in path.split("/") if p not in ("", ".")]
    return "/".join(parts)


def add_parents(tree, path):
    parts = path.split("/")
    for i in range(1, len(parts)):
        tree.setdefault("/".join(parts[:i]), "dir")


def walk(root):
    tree = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if os.path.islink(path):
                tree[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                tree[rel] = "dir"
            else:
                with open(path, "rb") as f:
                    tree[rel] = f.read()
    return tree


def python_tree(archive, password):
    tree = {}
    with zipfile.ZipFile(archive) as z:
        for info in z.infolist():
            path = clean(entry_path(info))
            if not path:
                continue
            add_parents(tree, path)
            if info.is_dir():
                tree[path] = "dir"
                continue
            data = z.read(info, pwd=password.encode() or None)
            mode = info.external_attr >> 16
            link = info.create_system == 3 and stat.S_ISLNK(mode)
            tree[path] = ("link", data.decode()) if link else data
    return tree


def sevenzip_tree(archive, password):
    with tempfile.TemporaryDirectory() as out:
        run(["7z", "x", "-bd", "-y", "-snl", f"-p{password}", f"-o{out}", archive], None)
        return walk(out)


def source_tree(archive):
    src = os.path.join(os.path.dirname(os.path.abspath(archive)), "source")
    tree = {}
    for name, data in TREE.items():
        add_parents(tree, name)
        tree[name] = data
    return tree


def compare(archive, root, oracle, password):
    expected = {"python": lambda: python_tree(archive, password),
                "7z": lambda: sevenzip_tree(archive, password),
                "source": lambda: source_tree(archive)}[oracle]()
    got = walk(root)
    wrong = sorted(set(expected) ^ set(got)) + \
        sorted(p for p in set(expected) & set(got) if expected[p] != got[p])
    for path in wrong:
        print(f"{path}: expected {str(expected.get(path))[:60]}, got {str(got.get(path))[:60]}")
    sys.exit(1 if wrong else 0)


# --- hostile archives --------------------------------------------------------------------------

def stored(entries):
    """A stored archive of (name, data[, external_attr]) entries, made by zipfile."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for entry in entries:
            info = zipfile.ZipInfo(entry[0], (2024, 1, 2, 3, 4, 6))
            if len(entry) > 2:
                info.create_system = 3
                info.external_attr = entry[2] << 16
            z.writestr(info, entry[1])
    return bytearray(buffer.getvalue())


def deflated(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6)), data, zipfile.ZIP_DEFLATED)
    return bytearray(buffer.getvalue())


def central(archive, n):
    at = -1
    for _ in range(n + 1):
        at = archive.index(b"PK\x01\x02", at + 1)
    return at


def hostile(out):
    cases = []

    def case(name, data, code, password=""):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        cases.append((name, code, password))

    link = 0o120777
    case("traversal.zip", stored([("../../outside.txt", b"escaped")]), ERR_UNSAFE_NAME)
    case("absolute.zip", stored([("/tmp/arcwell-absolute.txt", b"escaped")]), ERR_UNSAFE_NAME)
    dos = stored([("..\\..\\outside.txt", b"escaped")])
    dos[central(dos, 0) + 5] = 0  # made on DOS, where a backslash separates folders
    case("backslash.zip", dos, ERR_UNSAFE_NAME)
    case("drive.zip", stored([("C:/outside.txt", b"escaped")]), ERR_UNSAFE_NAME)
    case("inner-dotdot.zip", stored([("a/../../outside.txt", b"escaped")]), ERR_UNSAFE_NAME)
    # A name whose control bytes would break a line of a report, or act on a terminal.
    case("control.zip", stored([("line\nbreak\x1b[2J/../../outside.txt", b"escaped")]), ERR_UNSAFE_NAME)
    # A link out, then a file written through it.
    case("link-out.zip", stored([("out", "../outside", link), ("out/file.txt", b"through")]),
         ERR_UNSAFE_LINK)
    case("link-absolute.zip", stored([("abs", "/etc", link), ("abs/passwd", b"through")]),
         ERR_UNSAFE_LINK)
    # A link inside, then a file through it: still no link is followed.
    case("link-through.zip", stored([("in", "sub", link), ("sub/", b""), ("in/file.txt", b"x")]),
         ERR_LINK_IN_PATH)
    # A link that stays inside by name but climbs through another link.
    case("link-climb.zip", stored([("dot", ".", link), ("up", "dot/..", link)]), ERR_UNSAFE_LINK)
    # Two entries whose records point at one local header (one stream for many files).
    data = stored([("a.txt", b"A" * 1000), ("b.txt", b"B" * 1000)])
    offset_a = struct.unpack_from("<I", data, central(data, 0) + 42)[0]
    struct.pack_into("<I", data, central(data, 1) + 42, offset_a)
    struct.pack_into("<H", data, central(data, 1) + 28, 5)  # same name length, name stays b.txt
    case("overlap.zip", data, ERR_OVERLAP)
    # Data that inflate past the size their records declare.
    data = deflated([("bomb.txt", b"\0" * 1000000)])
    struct.pack_into("<I", data, 22, 1000)
    struct.pack_into("<I", data, central(data, 0) + 24, 1000)
    case("inflates-past.zip", data, ERR_SIZE)
    # A declared size that no disk holds (2**60 bytes, in the zip64 extra field).
    buffer = io.BytesIO()
    limit = zipfile.ZIP64_LIMIT
    zipfile.ZIP64_LIMIT = 0  # the central record's sizes in its zip64 field
    try:
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
            with z.open(zipfile.ZipInfo("huge.bin", (2024, 1, 2, 3, 4, 6)), "w", force_zip64=True) as f:
                f.write(b"\0" * 1000)
    finally:
        zipfile.ZIP64_LIMIT = limit
    data = bytearray(buffer.getvalue())
    extra = central(data, 0) + 46 + len("huge.bin")
    assert data[extra:extra + 2] == b"\x01\x00"
    struct.pack_into("<Q", data, extra + 4, 1 << 60)
    case("huge-size.zip", data, ERR_DISK_FULL)
    # A byte of the data changed: stored, the CRC tells; deflated, the stream or the CRC.
    data = stored([("file.txt", b"0123456789" * 100)])
    data[30 + len("file.txt") + 500] ^= 0xFF
    case("corrupt-stored.zip", data, ERR_CRC)
    data = deflated([("file.txt", BIG)])
    data[30 + len("file.txt") + 2000] ^= 0x55
    case("corrupt-deflated.zip", data, ERR_CORRUPT)
    # Cut inside the entry's data, the central directory rebuilt after the cut.
    data = stored([("file.txt", b"x" * 5000)])
    cut = data[:30 + 8 + 2500]
    record = data[central(data, 0):data.index(b"PK\x05\x06")]
    end = struct.pack("<4s4H2LH", b"PK\x05\x06", 0, 0, 1, 1, len(record), len(cut), 0)
    case("truncated-data.zip", bytes(cut) + bytes(record) + end, ERR_DAMAGED)
    # A method this library does not decode.
    data = stored([("f.txt", BIG[:5000])])
    struct.pack_into("<H", data, 8, 97)
    struct.pack_into("<H", data, central(data, 0) + 10, 97)
    case("wavpack.zip", data, ERR_METHOD)
    if shutil.which("7z"):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "f.txt"), "wb") as f:
                f.write(BIG[:5000])
            run(["7z", "a", "-tzip", "-bd", "-pright", "-mem=AES256", os.path.join(out, "wrong-aes.zip"), "f.txt"], tmp)
            run(["zip", "-q", "-P", "right", os.path.join(out, "wrong-crypt.zip"), "f.txt"], tmp)
        cases.append(("wrong-aes.zip", ERR_BAD_PASSWORD, "wrong"))
        cases.append(("wrong-crypt.zip", ERR_BAD_PASSWORD, "wrong"))
    for name, code, password in cases:
        print(f"{name}\t{code}\t{password}")


def many(archive):
    import warnings
    warnings.simplefilter("ignore")  # the name given twice is meant
    rng = random.Random(12)
    entries = []
    for n in range(400):
        folder = f"d{n % 20:02d}"
        data = BIG[rng.randrange(0, 100000):][:rng.randrange(0, 20000)]
        entries.append((f"{folder}/f{n:03d}.txt", data, zipfile.ZIP_STORED if n % 7 == 0 else zipfile.ZIP_DEFLATED))
    entries.insert(100, ("d05/f005.txt", b"the second of a name given twice\n", zipfile.ZIP_DEFLATED))
    entries.insert(200, ("plain", b"a file, then a folder's name\n", zipfile.ZIP_STORED))
    entries.insert(201, ("plain/inside.txt", b"never written\n", zipfile.ZIP_STORED))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data, method in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6)), data, method)
        damaged = next(i for i in z.infolist() if i.filename == "d10/f150.txt")
    data = bytearray(buffer.getvalue())
    data[damaged.header_offset + 30 + len(damaged.filename) + 200] ^= 0x55
    with open(archive, "wb") as f:
        f.write(data)


def folders(archive):
    """Each file goes to another folder than the one before, so that an extraction keeps
    more folders open than it holds at once."""
    rng = random.Random(13)
    modes = [0o600, 0o640, 0o644, 0o700, 0o755]
    with zipfile.ZipFile(archive, "w") as z:
        for n in range(600):
            folder = f"f{n * 7 % 300:03d}"
            if n % 300 % 4 == 1:
                folder += "/inner"
            if n < 300 and n % 10 == 3:
                entry = zipfile.ZipInfo(folder + "/", (2024, 1, 2, 3, 4, 6))
                entry.external_attr = (stat.S_IFDIR | 0o750) << 16 | 0x10
                z.writestr(entry, b"")
            entry = zipfile.ZipInfo(f"{folder}/file{n:03d}.txt", (2024, 1, 2, 3, 4, 6))
            entry.external_attr = (stat.S_IFREG | modes[n % len(modes)]) << 16
            entry.create_system = 3
            entry.compress_type = zipfile.ZIP_STORED if n % 5 == 0 else zipfile.ZIP_DEFLATED
            z.writestr(entry, BIG[rng.randrange(0, 100000):][:rng.randrange(0, 30000)])


def scattered(archive):
    rng = random.Random(14)
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for n in range(120):
            size = rng.choice([0, 100, 4000, 5000, 60000, 65400, 66000, 200000, 300000]) + rng.randrange(50)
            entry = zipfile.ZipInfo(f"s{n % 3}/f{n:03d}.bin", (2024, 1, 2, 3, 4, 6))
            entry.compress_type = zipfile.ZIP_STORED if n % 2 else zipfile.ZIP_DEFLATED
            if n % 5 == 0:
                entry.extra = struct.pack("<HH", 0xCAFE, 300) + bytes(300)
            z.writestr(entry, rng.randbytes(size // 2) + BIG[:size - size // 2])
    data = buffer.getvalue()
    end = data.rindex(b"PK\x05\x06")
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    records, at = [], offset
    for _ in range(count):
        name, extra, comment = struct.unpack_from("<HHH", data, at + 28)
        records.append(data[at:at + 46 + name + extra + comment])
        at += len(records[-1])
    tail = records[60:]  # the first half in the data's order, the rest in another
    rng.shuffle(tail)
    records[60:] = tail
    with open(archive, "wb") as f:
        f.write(data[:offset] + b"".join(records) + data[offset + size:])


def large(out):
    rng = random.Random(40)
    data = b"".join(BIG[:rng.randrange(1 << 20)] + b"\0" * rng.randrange(6 << 20) for _ in range(12))
    data = (data + BIG * 50)[:40 << 20]
    sound = deflated([("large.bin", data)])
    with open(os.path.join(out, "large.zip"), "wb") as f:
        f.write(sound)
    damaged = bytearray(sound)
    damaged[len(damaged) // 2] ^= 0x55
    with open(os.path.join(out, "large-damaged.zip"), "wb") as f:
        f.write(damaged)
    past = bytearray(sound)
    struct.pack_into("<I", past, 22, (40 << 20) - 5)
    struct.pack_into("<I", past, central(past, 0) + 24, (40 << 20) - 5)
    with open(os.path.join(out, "large-past.zip"), "wb") as f:
        f.write(past)
    print(zlib.crc32(data))


def cut(archive):
    """One deflated entry of 128 MiB that takes the mapped path for a while: text repeating
    within the window, so the archive stays near 1 MiB."""
    text = BIG[:26000]
    data = (text * ((128 << 20) // len(text) + 1))[:128 << 20]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("cut.txt", (2024, 1, 2, 3, 4, 6)), data, zipfile.ZIP_DEFLATED)


def seeds(out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "f.txt"), "wb") as f:
            f.write(BIG[:3000] + FAR[:3000])
        for method in ("Deflate64", "BZip2", "LZMA", "XZ", "Deflate", "PPMd"):
            run(["7z", "a", "-tzip", "-bd", f"-mm={method}", os.path.join(out, f"seed-{method}.zip"), "f.txt"], tmp)
        run(["7z", "a", "-tzip", "-bd", "-pseed", "-mem=AES256", os.path.join(out, "seed-aes.zip"), "f.txt"], tmp)


def made_once(maker, out):
    """Runs maker(out) with its printing kept in out/list.txt, unless a run after the last
    change of this script made it."""
    out = os.path.abspath(out)
    os.makedirs(out, exist_ok=True)
    listing = os.path.join(out, "list.txt")
    with open(os.path.join(out, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(listing) or os.path.getmtime(listing) < os.path.getmtime(__file__):
            printed = io.StringIO()
            stdout, sys.stdout = sys.stdout, printed
            try:
                maker(out)
            finally:
                sys.stdout = stdout
            with open(listing + ".new", "w", encoding="utf-8") as f:
                f.write(printed.getvalue())
            os.replace(listing + ".new", listing)
        with open(listing, encoding="utf-8") as f:
            sys.stdout.write(f.read())


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command in ("tools", "hostile") and len(sys.argv) == 3:
        made_once(tools if command == "tools" else hostile, sys.argv[2])
    elif command == "large" and len(sys.argv) == 3:
        large(sys.argv[2])
    elif command == "cut" and len(sys.argv) == 3:
        cut(sys.argv[2])
    elif command == "many" and len(sys.argv) == 3:
        many(sys.argv[2])
    elif command == "scattered" and len(sys.argv) == 3:
        scattered(sys.argv[2])
    elif command == "folders" and len(sys.argv) == 3:
        folders(sys.argv[2])
    elif command == "seeds" and len(sys.argv) == 3:
        seeds(sys.argv[2])
    elif command == "compare" and len(sys.argv) == 6:
        compare(*sys.argv[2:6])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
