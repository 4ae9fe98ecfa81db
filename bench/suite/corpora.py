"""The suite's corpora: archives and folders made once, from fixed seeds, under the work folder."""
import os
import random
import subprocess
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.dirname(HERE)

# Sizes by mode: the full run, and --quick's smaller ones.
SIZES = {
    False: dict(files=10000, mib=1024, entries=100000, many=1000000, large=1300, adds=1000),
    True: dict(files=2000, mib=128, entries=20000, many=100000, large=130, adds=100),
}


def sh(command, cwd):
    subprocess.run(command, shell=True, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def large_archive(path, entries):
    """ENTRIES stored entries of 1 MB of seeded noise each: a large archive whose bytes a delete
    must move, with nothing to inflate."""
    rng = random.Random(3)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for i in range(entries):
            z.writestr(zipfile.ZipInfo(f"large/part{i:05d}.bin", (2024, 6, 1, 12, 0, 0)),
                       rng.randbytes(1_000_000))


def make(work, quick):
    """Makes what is missing; answers the paths by name and the sizes used."""
    size = SIZES[quick]
    c = {k: os.path.join(work, k) for k in (
        "tree.zip", "big.zip", "small.zip", "tree", "big.bin", "cut.zip", "note.txt",
        "many.zip", "large.zip", "adds")}
    corpus = os.path.join(BENCH, "extract", "make_corpus.py")
    entries = os.path.join(BENCH, "make_archive.py")

    def once(key, command):
        """Runs COMMAND, which writes KEY's path + ".new", unless KEY is there already."""
        if not os.path.exists(c[key]):
            sh(f"{command} && mv {c[key]}.new {c[key]}", work)

    once("tree.zip", f"python3 {corpus} mixed {c['tree.zip']}.new {size['files']}")
    once("big.zip", f"python3 {corpus} big {c['big.zip']}.new {size['mib']}")
    once("small.zip", f"python3 {entries} {c['small.zip']}.new --entries {size['entries']}")
    once("many.zip", f"python3 {entries} {c['many.zip']}.new --entries {size['many']}")
    once("tree", f"mkdir {c['tree']}.new && unzip -q tree.zip -d {c['tree']}.new")
    if not os.path.exists(c["big.bin"]):
        sh("unzip -q -o big.zip", work)
    if not os.path.exists(c["cut.zip"]):
        data = open(c["tree.zip"], "rb").read()
        open(c["cut.zip"], "wb").write(data[:data.find(b"PK\x01\x02")])
    if not os.path.exists(c["large.zip"]):
        large_archive(c["large.zip"] + ".new", size["large"])
        os.rename(c["large.zip"] + ".new", c["large.zip"])
    if not os.path.isdir(c["adds"]):
        os.makedirs(c["adds"] + ".new")
        for i in range(size["adds"]):
            with open(os.path.join(c["adds"] + ".new", f"file{i:04d}.txt"), "w") as f:
                f.write(f"file {i} added on its own\n")
        os.rename(c["adds"] + ".new", c["adds"])
    with open(c["note.txt"], "w") as f:
        f.write("a note added to a big archive\n")
    return c, size
