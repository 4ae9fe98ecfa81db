"""Running a job: each tool once under /usr/bin/time (its check and its peak memory), then all
the sound ones side by side in one hyperfine run. PIN, when given, is the taskset prefix that
every command runs under, peers and preparation included."""
import json
import os
import subprocess
import sys

from corpora import sh


def pinned(pin, command):
    return (pin or []) + command


def peak_and_check(job, tool, work, pin):
    """One run of TOOL: its peak memory in MB, the size of the job's output file, and None or
    what is wrong with the result."""
    if job.prepare:
        sh(job.prepare, work)
    result = subprocess.run(pinned(pin, ["/usr/bin/time", "-f", "%M", "sh", "-c", job.tools[tool]]),
                            cwd=work, capture_output=True, text=True)
    lines = result.stderr.strip().splitlines()
    peak = int(lines[-1]) // 1024 if lines and lines[-1].isdigit() else 0
    if result.returncode and not (tool == "zip" and job.name == "fix"):  # zip -FF warns with 3
        return peak, None, f"exit {result.returncode}: {result.stderr.strip()[:200]}"
    size = os.path.getsize(job.size_of) if job.size_of and os.path.exists(job.size_of) else None
    return peak, size, job.check(tool)


def medians(job, tools, runs, work, pin):
    """Hyperfine's median in seconds per tool, the tools' runs alternating."""
    export = os.path.join(work, "hyperfine.json")
    command = ["hyperfine", "--style", "none", "--runs", str(runs), "--export-json", export]
    if job.prepare:
        command += ["--prepare", job.prepare]
    for tool in tools:
        command += ["-n", tool, job.tools[tool]]
    if job.log:
        open(job.log, "w").close()
    if job.name == "fix":  # zip -FF's warning is not a failure
        command += ["-i"]
    subprocess.run(pinned(pin, command), cwd=work, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return {r["command"]: r["median"] for r in json.load(open(export))["results"]}


def run(job, runs, work, pin):
    """Peaks, sizes and medians of JOB's tools; a tool whose result is wrong is not timed."""
    peaks, sizes, good = {}, {}, []
    for tool in job.tools:
        peaks[tool], sizes[tool], error = peak_and_check(job, tool, work, pin)
        if error:
            print(f"   {tool}: WRONG, not timed: {error}", file=sys.stderr)
        else:
            good.append(tool)
    timed = medians(job, good, min(runs, job.runs or runs), work, pin) if good else {}
    return timed, peaks, sizes
