#!/usr/bin/env python3
"""Writes a ZIP archive of many small entries, spread over folders, for the benchmarks."""
import argparse
import zipfile


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("archive", help="path of the archive to write")
    parser.add_argument("--entries", type=int, default=100_000, help="number of entries (100000)")
    args = parser.parse_args()
    with zipfile.ZipFile(args.archive, "w", zipfile.ZIP_STORED) as archive:
        for i in range(args.entries):
            info = zipfile.ZipInfo(f"folder{i // 1000:03d}/sub{i % 7}/file{i:06d}.txt",
                                   date_time=(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0))
            archive.writestr(info, b"x" * (i % 17))


if __name__ == "__main__":
    main()
