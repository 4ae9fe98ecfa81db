#!/usr/bin/env python3
"""Writes the benchmark's folder of small files: COUNT files of about SIZE bytes each, half
text (lines of words, compressible) and half binary (random bytes), in folders of 100."""
import os
import random
import sys

root, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(5)
words = [("".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))))
         for _ in range(5000)]
for i in range(count):
    folder = os.path.join(root, "d%03d" % (i // 100))
    os.makedirs(folder, exist_ok=True)
    if i % 2:
        data = rng.randbytes(size)
        name = "f%05d.bin" % i
    else:
        lines = []
        total = 0
        while total < size:
            line = " ".join(rng.choices(words, k=12)) + "\n"
            lines.append(line)
            total += len(line)
        data = "".join(lines).encode()
        name = "f%05d.txt" % i
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
