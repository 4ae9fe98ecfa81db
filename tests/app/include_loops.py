#!/usr/bin/env python3
"""No two parts of app/ include each other in a loop.

A part is a header with the sources that implement it: X.h with X.cpp, and each other .cpp
whose first quoted include is a header of the folder (the archive window's Child*.cpp
files are all parts of Childwin.h). main.cpp, which only starts the program, is no part.
A source that includes B.h makes its part depend on B's part; a loop among parts means that
two of them cannot be understood, built or tested one without the other. Prints each loop
found and exits 1, or exits 0 when there is none.

    include_loops.py APP_FOLDER
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def parts(folder):
    """Maps each header of folder to the headers its part includes."""
    headers = {p.name for p in folder.glob("*.h")}
    depends = {h: set() for h in headers}
    for path in sorted(folder.glob("*.h")) + sorted(folder.glob("*.cpp")):
        included = [i for i in INCLUDE.findall(path.read_text()) if i in headers]
        if path.suffix == ".h" or path.stem + ".h" in headers:
            owner = path.stem + ".h"
        elif included and path.name != "main.cpp":
            owner = included[0]
        else:
            continue
        depends[owner].update(i for i in included if i != owner)
    return depends


def loops(depends):
    """The strongly connected groups of more than one part (Tarjan's algorithm)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(depends[node]):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(depends):
        if node not in index:
            visit(node)
    return found


def main():
    folder = pathlib.Path(sys.argv[1])
    found = loops(parts(folder))
    for group in found:
        print("include loop: " + " <-> ".join(group))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
