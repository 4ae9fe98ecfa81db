#!/usr/bin/env python3
"""Turns FIXTURES/manifest.json into plain expectations for the arcwell-cli tests.

    python3 expectations.py FIXTURES OUTDIR

Writes into OUTDIR:
  archives.txt    one archive file name per line
  FILE.paths      what `arcwell-cli list` prints for the archive: the manifest's paths
  FILE.rows       what `arcwell-cli list -l` prints, computed here from zipfile's data
                  (sizes, compressed sizes, dates) and the manifest's paths; only for
                  archives without encrypted entries
  bad.txt         FILE TAB CODE for each file that is no good archive
"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from manifest import load  # noqa: E402


def rate(info):
    """Percentage saved, rounded half up, within 0..100; 0 for an empty or stored entry."""
    if info.file_size == 0 or info.compress_type == zipfile.ZIP_STORED:
        return 0
    saved = info.file_size - info.compress_size
    return max(0, min(100, (saved * 200 + info.file_size) // (2 * info.file_size)))


def row(path, info, is_directory):
    """The listing row: name, size, rate, date, time, directory; a directory row says so."""
    year, month, day, hour, minute, _ = info.date_time
    stamp = "%02d/%02d/%02d\t%02d:%02d" % (year, month, day, hour, minute)
    cut = path.rfind("/", 0, len(path) - 1 if is_directory else len(path)) + 1
    directory, name = (path, "") if is_directory else (path[:cut], path[cut:])
    if is_directory:
        text = "Directory\t\t\t%s\t%s" % (stamp, directory)
    else:
        text = "%s\t%d\t%d%%\t%s\t%s" % (name, info.file_size, rate(info), stamp, directory)
    return text[:255]


def main():
    out, expected = sys.argv[1], sys.argv[2]
    manifest = load(out)
    os.makedirs(expected, exist_ok=True)

    def write(name, lines):
        with open(os.path.join(expected, name), "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(line + "\n" for line in lines))

    write("archives.txt", [a["file"] for a in manifest["archives"]])
    for archive in manifest["archives"]:
        entries = archive["entries"]
        write(archive["file"] + ".paths", [e["path"] for e in entries])
        if any(e["encrypted"] for e in entries):
            continue
        infos = zipfile.ZipFile(os.path.join(out, archive["file"])).infolist()
        assert len(infos) == len(entries), archive["file"]
        write(archive["file"] + ".rows",
              [row(e["path"], info, e["is_directory"]) for e, info in zip(entries, infos)])
    write("bad.txt", ["%s\t%d" % (b["file"], b["code"]) for b in manifest["bad"]])


main()
