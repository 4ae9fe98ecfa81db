"""System calls per extracted small file: arcwell-cli extract and unzip under strace -f -c on the
archive of small entries, each tool's calls divided by the archive's entries, with the calls that
make up most of them."""
import os
import subprocess
import tempfile

import checks


def counted(command, cwd):
    """Calls by name of COMMAND and the threads and processes it starts."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as summary:
        subprocess.run(["strace", "-f", "-c", "-U", "name,calls", "-o", summary.name] + command,
                       cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        calls = {}
        for line in summary:
            parts = line.split()
            if len(parts) == 2 and parts[1].isdigit():
                calls[parts[0]] = int(parts[1])
        return calls


def per_file(archive, cli, work, top=6):
    """Lines of the report: per tool, its calls per entry in all and the TOP most frequent."""
    entries = len(checks.manifest(archive))
    out = os.path.join(work, "out")
    tools = {"arcwell-cli": [cli, "extract", "-o", archive, out],
             "unzip": ["unzip", "-o", "-q", archive, "-d", out]}
    lines = [f"system calls per extracted file ({entries:,} small entries, strace -f -c)"]
    for tool, command in tools.items():
        subprocess.run(["rm", "-rf", out], check=True)
        os.makedirs(out)
        calls = counted(command, work)
        total = calls.pop("total", sum(calls.values()))
        most = sorted(calls.items(), key=lambda kv: -kv[1])[:top]
        lines.append(f"  {tool:12s} {total / entries:6.2f}   " +
                     ", ".join(f"{name} {n / entries:.2f}" for name, n in most))
    return lines
