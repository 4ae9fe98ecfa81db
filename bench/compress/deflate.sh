#!/usr/bin/env bash
# Times compressing through arcwell-cli side by side with the peers, in one hyperfine run per
# job, and prints the medians, the ratios the bars are set in, the archive sizes and the peak
# memory:
#   a folder of 10,000 files (~300 MB, half text, half random) at Normal:
#     arcwell-cli add -r  vs  7z a -tzip -mx=5 (all its threads), zip -r -q, bsdtar -a -cf
#   one 1 GiB file (three parts text to one part random):
#     arcwell-cli add     vs  zip -q, bsdtar -a -cf
# Every archive written is first checked by unzip -t, 7z t and Python's testzip().
# Usage: bench/compress/deflate.sh [BUILD_DIR]   (default build/dev; data under $TMPDIR or /tmp)
# RUNS=n sets hyperfine's runs (default 3); BEFORE=path/to/arcwell-cli times an earlier build
# beside this one; PIN="taskset -c 0,1" runs every command on two cores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
cli=$build/cli/arcwell-cli
runs=${RUNS:-3}
pin=${PIN:-}
work=${TMPDIR:-/tmp}/arcwell-bench-deflate
mkdir -p "$work"
cd "$work"
export LC_ALL=C

[[ -d tree ]] || python3 "$here/make_tree.py" tree 10000 30000
[[ -f big.bin ]] || python3 "$here/make_big.py" big.bin 1024

# name|command writing OUT (an archive of WHAT)
tools() {
  echo "arcwell-cli|'$cli' add -r OUT WHAT"
  [[ -n ${BEFORE:-} ]] && echo "arcwell-cli before|'$BEFORE' add -r OUT WHAT"
  [[ $1 == tree ]] && echo "7z -mx=5|7z a -tzip -mx=5 OUT WHAT >/dev/null"
  echo "zip|zip -r -q OUT WHAT"
  echo "bsdtar|bsdtar -a -cf OUT WHAT"
}

check() {  # the peers' verdicts on an archive
  unzip -tq "$1" >/dev/null && 7z t "$1" >/dev/null &&
    python3 -c "import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)" "$1" ||
    { echo "  $1 FAILED the peers' tests" >&2; exit 1; }
}

job() {  # what: tree or big.bin
  local what=$1 args=() n=0 line name command
  echo "== compress $what"
  while IFS='|' read -r name command; do
    command=${command//OUT/out$n.zip}
    command=${command//WHAT/$what}
    rm -f "out$n.zip"
    /usr/bin/time -f "%M" -o "mem$n" sh -c "$pin $command"
    check "out$n.zip"
    echo "$name|$(stat -c %s "out$n.zip")|$(cat "mem$n")" >> "$work/sizes"
    args+=(-n "$name" --prepare "rm -f out$n.zip" "$pin $command")
    n=$((n + 1))
  done < <(tools "$what")
  hyperfine --style basic --runs "$runs" --export-json "$work/result.json" "${args[@]}" >/dev/null
  python3 - "$work/result.json" "$work/sizes" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
sizes = [line.rstrip("\n").split("|") for line in open(sys.argv[2])]
median = {r["command"]: r["median"] for r in results}
ours = results[0]["median"]
for r, (name, size, memory) in zip(results, sizes):
    print(f"  {name:20s} median {r['median']:8.2f} s  ours/this {ours / r['median']:6.3f}  "
          f"archive {int(size):>11d} bytes  peak {int(memory) // 1024:5d} MB")
ourSize = int(sizes[0][1])
for name, size, _ in sizes[1:]:
    print(f"  archive size, arcwell-cli / {name}: {ourSize / int(size):.4f}")
PY
  rm -f "$work/sizes" out*.zip mem*
}

job tree
job big.bin
