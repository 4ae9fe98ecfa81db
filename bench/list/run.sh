#!/usr/bin/env bash
# Times listing an archive of 100,000 entries three ways, side by side in one hyperfine run:
# unzip -Z1 (the peer), activating TUnZip20 and reading every entry, and the whole
# arcwell-cli list process. Then the peak memory of arcwell-cli list.
# Usage: bench/list/run.sh [BUILD_DIR] [ENTRIES]   (default build/dev, 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
entries=${2:-100000}
archive=${TMPDIR:-/tmp}/arcwell-bench-$entries.zip
[[ -f $archive ]] || python3 "$root/bench/make_archive.py" "$archive" --entries "$entries"

activate=$build/bench/list/bench_list_activate
cli=$build/cli/arcwell-cli
export LC_ALL=C
hyperfine --warmup 3 --runs 20 --style basic --export-json "${TMPDIR:-/tmp}/arcwell-bench-list.json" \
  -n "unzip -Z1" "unzip -Z1 '$archive' >/dev/null" \
  -n "TUnZip20 activate + GetItem" "'$activate' '$archive' >/dev/null" \
  -n "arcwell-cli list" "'$cli' list '$archive' >/dev/null"

python3 - "${TMPDIR:-/tmp}/arcwell-bench-list.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
peer = results["unzip -Z1"]["median"]
for name, r in results.items():
    print(f"{name:32s} median {r['median'] * 1000:8.1f} ms   ratio to unzip -Z1 {r['median'] / peer:5.2f}")
PY

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
echo "peak memory: unzip -Z1 $(peak_kb unzip -Z1 "$archive") KB," \
     "arcwell-cli list $(peak_kb "$cli" list "$archive") KB"
