#!/usr/bin/env bash
# Peak memory (and time) of arcwell-cli list where the end records declare more than the file
# holds, and where the file holds very many records:
#   a sparse 4 GiB file whose end record declares a 4 GiB central directory (bar: < 200 MB,
#   answered within a second), and 2,000,000 minimal records (bar: < 300 MB), beside unzip -Z1;
#   then TUnZip20 listing those records sorted by name, then by size.
# Usage: bench/list/memory.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
cli=$build/cli/arcwell-cli
work=$(mktemp -d "${TMPDIR:-/tmp}/arcwell-bench-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 "$root/tests/xtrclib/cases.py" sparse "$work/sparse.zip"
python3 "$root/bench/list/make_minimal.py" "$work/minimal.zip" 2000000

# Prints "NAME: peak KB, elapsed s, exit status" for the command after NAME.
measure() {
  local name=$1; shift
  local status=0
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null 2>"$work/err" || status=$?
  read -r kb seconds < <(tail -1 "$work/time")
  printf '%-44s peak %8d KB (%6.1f MB)  %6.2f s  exit %d\n' "$name" "$kb" "$(awk "BEGIN{print $kb/1024}")" "$seconds" "$status"
}
measure "arcwell-cli list, sparse 4 GiB declared" "$cli" list "$work/sparse.zip"
sed 's/^/    /' "$work/err"
measure "unzip -Z1, sparse 4 GiB declared" unzip -Z1 "$work/sparse.zip"
measure "arcwell-cli list, 2,000,000 minimal records" "$cli" list "$work/minimal.zip"
measure "unzip -Z1, 2,000,000 minimal records" unzip -Z1 "$work/minimal.zip"
measure "TUnZip20 listing sorted by name, then size" "$build/bench/list/bench_list_activate" "$work/minimal.zip" 1 4
