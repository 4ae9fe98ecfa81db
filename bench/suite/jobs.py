"""The jobs: for each, the commands of Arcwell and of its peers, the preparation hyperfine runs
before every command, and the check of a tool's result."""
import os
import shutil
import sys

import checks

PYZIP = f"{sys.executable} -c 'import sys, zipfile; "


class Job:
    """OURS names Arcwell's tools, the first of them the one whose ratio the table shows; SIZE_OF
    is the file whose size is reported; LOG collects what a bench program prints per run."""

    def __init__(self, name, prepare, tools, check, ours, size_of=None, runs=None, log=None):
        self.name, self.prepare, self.tools, self.check = name, prepare, tools, check
        self.ours, self.size_of, self.runs, self.log = ours, size_of, runs, log


def extracting(name, archive, out, cli, component):
    tools = {
        "unzip": f"unzip -o -q {archive} -d {out}",
        "7z": f"7z x -y -bd -o{out} {archive} >/dev/null",
        "bsdtar": f"bsdtar -xf {archive} -C {out}",
        "python zipfile": f"{sys.executable} -m zipfile -e {archive} {out}",
        "arcwell-cli": f"{cli} extract -o {archive} {out}",
        "TUnZip20": f"{component} {archive} {out}",
    }
    return Job(name, f"rm -rf {out} && mkdir -p {out}", tools,
               lambda tool: checks.tree(archive, out), ["arcwell-cli", "TUnZip20"])


def listing(name, archive, listed, cli, activate, peers):
    """Listing ARCHIVE's names into LISTED with each of PEERS and arcwell-cli (and TUnZip20 when
    ACTIVATE is given); the check finds the last name in the listing."""
    names = checks.manifest(archive)
    last = max(names)
    every = {
        "unzip": f"unzip -Z1 {archive} >{listed}",
        "7z": f"7z l -ba {archive} >{listed}",
        "bsdtar": f"bsdtar -tf {archive} >{listed}",
        "python zipfile": PYZIP + f"print(*zipfile.ZipFile(sys.argv[1]).namelist(), sep=chr(10))' {archive} >{listed}",
        "arcwell-cli": f"{cli} list {archive} >{listed}",
        "TUnZip20": f"{activate} {archive} >{listed}",
    }
    tools = {t: every[t] for t in ["arcwell-cli"] + (["TUnZip20"] if activate else []) + peers}

    def check(tool):
        text = open(listed).read()
        if tool == "TUnZip20":
            return None if text.startswith(f"{len(names)} entries") else text[:200]
        return None if last in text else f"{last} not listed"
    return Job(name, "", tools, check, list(tools)[:len(tools) - len(peers)])


def window(name, archive, program, log):
    """The archive window opened on ARCHIVE by the open_window program against unzip -l: hyperfine
    times both processes whole; the program's own figures (open_ms, first_paint_ms, settled_ms,
    rss_growth_mb) gather in LOG, one block per run."""
    count = len(checks.manifest(archive))

    def check(tool):
        if tool == "unzip":
            return None
        rows = checks.stats(log).get("rows", [])
        return None if rows and rows[-1] == count else f"rows {rows[-1:]} for {count}"
    return Job(name, "", {"archive window": f"{program} {archive} >>{log}", "unzip": f"unzip -l {archive} >/dev/null"},
               check, ["archive window"], log=log)


def jobs(c, size, build, work):
    cli = os.path.join(build, "cli", "arcwell-cli")
    component = os.path.join(build, "bench", "extract", "bench_extract_component")
    activate = os.path.join(build, "bench", "list", "bench_list_activate")
    open_window = os.path.join(build, "bench", "open_window", "open_window")
    out, arc = os.path.join(work, "out"), os.path.join(work, "work.zip")
    listed = os.path.join(work, "list.out")

    tree_names = checks.files_under(c["tree"], work)
    compress = lambda source: {  # noqa: E731
        "zip": f"zip -q -r {arc} {source}",
        "7z": f"7z a -tzip -mx=5 -bd {arc} {source} >/dev/null",
        "bsdtar": f"bsdtar --format zip -cf {arc} {source}",
        "python zipfile": PYZIP + "import os; z = zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED)\n"
                          "for d, _, fs in os.walk(sys.argv[2]):\n    for f in fs: z.write(os.path.join(d, f))\n"
                          "if os.path.isfile(sys.argv[2]): z.write(sys.argv[2])\n"
                          f"z.close()' {arc} {source}",
        "arcwell-cli": f"{cli} add -r -p {arc} {source}",
    }
    tree_entries = set(checks.manifest(c["tree.zip"]))
    big_names = set(checks.manifest(c["big.zip"]))
    add = {
        "zip": f"zip -q {arc} note.txt",
        "7z": f"7z a -tzip -bd {arc} note.txt >/dev/null",
        "python zipfile": PYZIP + f"zipfile.ZipFile(sys.argv[1], \"a\").write(\"note.txt\")' {arc}",
        "arcwell-cli": f"{cli} add {arc} note.txt",
    }

    def deleting(name, archive):
        names = set(checks.manifest(archive))
        victim = sorted(names)[len(names) // 2]
        return Job(name, f"cp {archive} {arc}",
                   {"zip": f"zip -q -d {arc} {victim}", "7z": f"7z d -bd {arc} {victim} >/dev/null",
                    "arcwell-cli": f"{cli} delete {arc} {victim}"},
                   lambda tool: checks.archive(arc, names - {victim}, tool == "arcwell-cli", [victim]),
                   ["arcwell-cli"])

    added = {f"adds/{f}" for f in os.listdir(c["adds"])}
    each = lambda command: f"for f in adds/*; do {command} {arc} \"$f\" || exit 1; done"  # noqa: E731
    found = [
        listing("list", c["small.zip"], listed, cli, activate, ["unzip", "7z", "bsdtar", "python zipfile"]),
        extracting("extract tree", c["tree.zip"], out, cli, component),
        extracting("extract many small", c["small.zip"], out, cli, component),
        extracting("extract one big entry", c["big.zip"], out, cli, component),
        Job("compress tree", f"rm -f {arc}", compress("tree"),
            lambda tool: checks.archive(arc, tree_names, tool == "arcwell-cli"), ["arcwell-cli"], arc),
        Job("compress one big file", f"rm -f {arc}", compress("big.bin"),
            lambda tool: checks.archive(arc, {"big.bin"}, tool == "arcwell-cli"), ["arcwell-cli"], arc,
            runs=3),
        Job("add one file to a big archive", f"cp {c['big.zip']} {arc}", add,
            lambda tool: checks.archive(arc, big_names | {"note.txt"}, tool == "arcwell-cli"), ["arcwell-cli"]),
        deleting("delete one entry", c["tree.zip"]),
        Job("fix", f"cp {c['cut.zip']} {arc} && rm -f {work}/fixed.zip",
            {"zip": f"yes | zip -FF {arc} --out {work}/fixed.zip >/dev/null",
             "cat": f"cat {arc} >/dev/null",
             "arcwell-cli": f"{cli} fix {arc}"},
            lambda tool: None if tool == "cat" else checks.archive(
                f"{work}/fixed.zip" if tool == "zip" else arc, tree_entries, tool == "arcwell-cli"),
            ["arcwell-cli"]),
        listing("list many entries", c["many.zip"], listed, cli, None, ["unzip", "bsdtar"]),
        window("window on many entries", c["many.zip"], open_window, os.path.join(work, "window.log")),
        deleting("delete in a large archive", c["large.zip"]),
        Job("add files one by one", f"cp {c['tree.zip']} {arc}",
            {"arcwell-cli": each(f"{cli} add -p"), "zip": each("zip -q -g")},
            lambda tool: checks.archive(arc, tree_entries | added, tool == "arcwell-cli"), ["arcwell-cli"]),
    ]
    for job in found:  # only the peers installed here
        job.tools = {t: cmd for t, cmd in job.tools.items()
                     if t in job.ours or t == "python zipfile" or shutil.which(t.split()[0])}
    return found
