#!/usr/bin/env python3
"""Writes the benchmark's one large file: SIZE MiB from a fixed seed, in pieces of 1 MiB that
are three parts text (lines of words, compressible) to one part random bytes."""
import random
import sys

path, mib = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
words = [("".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))))
         for _ in range(5000)]
lines = []
total = 0
while total < (24 << 20):
    line = " ".join(rng.choices(words, k=12)) + "\n"
    lines.append(line)
    total += len(line)
text = "".join(lines).encode()
with open(path, "wb") as f:
    for i in range(mib):
        if i % 4 == 3:
            f.write(rng.randbytes(1 << 20))
        else:
            at = rng.randrange(len(text) - (1 << 20))
            f.write(text[at:at + (1 << 20)])
