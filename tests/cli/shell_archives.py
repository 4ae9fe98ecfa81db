"""Makes the archives of the shell tests in FOLDER, with what an independent reader finds in them.

plain.zip (zipfile): deflated and stored files, folders, a two-line archive comment.
locked.zip (Info-ZIP zip -P): one ZipCrypto file beside a clear one.
For each, NAME.facts holds what list -v prints, read back through zipfile, and NAME.data the
data of its file entries one after the other, in the archive's order.
"""
import os
import subprocess
import sys
import zipfile

METHODS = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "deflate", zipfile.ZIP_BZIP2: "bzip2"}


def describe(folder, name, password=None):
    path = os.path.join(folder, name)
    with zipfile.ZipFile(path) as archive:
        lines = ["Size\tCompressed\tMethod\tCRC-32\tEncryption\tPath"]
        data = b""
        for info in archive.infolist():
            encrypted = "zipcrypto" if info.flag_bits & 1 else "-"
            lines.append(f"{info.file_size}\t{info.compress_size}\t{METHODS[info.compress_type]}\t"
                         f"{info.CRC:08x}\t{encrypted}\t{info.filename}")
            if not info.is_dir():
                data += archive.read(info, pwd=password)
        if archive.comment:
            lines.append("comment:")
            lines += archive.comment.decode().split("\n")
    with open(path + ".facts", "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(path + ".data", "wb") as out:
        out.write(data)


def main():
    folder = sys.argv[1]
    with zipfile.ZipFile(os.path.join(folder, "plain.zip"), "w") as archive:
        archive.writestr("top.txt", "top of the tree\n" * 40, zipfile.ZIP_DEFLATED)
        archive.writestr("dir/", "")
        archive.writestr("dir/a.log", "a log line\n", zipfile.ZIP_STORED)
        archive.writestr("dir/b.txt", bytes(range(256)) * 8, zipfile.ZIP_DEFLATED)
        archive.writestr("dir/sub/c.log", "deep\n", zipfile.ZIP_BZIP2)
        archive.comment = b"made for the shell tests\nsecond line"
    describe(folder, "plain.zip")
    with open(os.path.join(folder, "secret.txt"), "w") as out:
        out.write("not for everyone\n" * 20)
    with open(os.path.join(folder, "open.txt"), "w") as out:
        out.write("for everyone\n")
    subprocess.run(["zip", "-q", "-P", "right", "locked.zip", "secret.txt"], cwd=folder, check=True)
    subprocess.run(["zip", "-q", "locked.zip", "open.txt"], cwd=folder, check=True)
    describe(folder, "locked.zip", b"right")


main()
