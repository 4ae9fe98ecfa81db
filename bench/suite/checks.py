"""What a tool's result must be before it is timed: each check answers None or what is wrong."""
import os
import shutil
import subprocess
import zipfile
import zlib


def manifest(archive):
    """Entry name -> (size, CRC) of the files (not folders) an archive holds."""
    with zipfile.ZipFile(archive) as z:
        return {i.filename: (i.file_size, i.CRC) for i in z.infolist() if not i.is_dir()}


def crc_of(path):
    crc = 0
    with open(path, "rb") as f:
        while block := f.read(1 << 24):
            crc = zlib.crc32(block, crc)
    return crc


def tree(archive, out):
    """OUT holds exactly the archive's files, each with its size and CRC."""
    want = manifest(archive)
    for name, (size, crc) in want.items():
        path = os.path.join(out, name)
        if not os.path.isfile(path) or os.path.getsize(path) != size or crc_of(path) != crc:
            return f"{name} missing or wrong"
    found = sum(len(f) for _, _, f in os.walk(out))
    return None if found == len(want) else f"{found} files for {len(want)}"


def archive(path, names, strict, absent=()):
    """Sound by Python's testzip (and unzip -t and 7z t when strict), holding NAMES and none of
    ABSENT."""
    try:
        with zipfile.ZipFile(path) as z:
            if z.testzip() is not None:
                return "testzip failed"
            have = {n.rstrip("/") for n in z.namelist()}
    except (zipfile.BadZipFile, OSError) as e:
        return str(e)
    missing = {n for n in names if n not in have}
    if missing:
        return f"{len(missing)} entries missing, {sorted(missing)[0]} first"
    kept = [n for n in absent if n in have]
    if kept:
        return f"{kept[0]} still there"
    if strict:
        for test in (["unzip", "-tqq", path], ["7z", "t", "-bd", path]):
            if shutil.which(test[0]) and subprocess.run(test, capture_output=True).returncode:
                return f"{test[0]} finds it unsound"
    return None


def files_under(folder, base):
    return {os.path.relpath(os.path.join(d, f), base) for d, _, fs in os.walk(folder) for f in fs}


def stats(log):
    """The 'key value' lines a bench program printed, one list of numbers per key."""
    found = {}
    if os.path.exists(log):
        for line in open(log):
            parts = line.split()
            if len(parts) == 2:
                try:
                    found.setdefault(parts[0], []).append(float(parts[1]))
                except ValueError:
                    pass
    return found
