#!/usr/bin/env bash
# Times extracting every entry of three archives side by side in one hyperfine run each:
# unzip -o -q, 7z x, bsdtar -xf (the peers), arcwell-cli extract -o, and TUnZip20.Extract with
# one name per call. Archives: 10,000 mixed files (about 300 MB), 100,000 small entries, one
# 1 GiB entry; made once in $TMPDIR. Then the peak memory of arcwell-cli on the 1 GiB entry.
# Prints each command's median and its ratio to the fastest peer.
# Usage: bench/extract/run.sh [BUILD_DIR] [RUNS]   (default build/dev, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
runs=${2:-5}
tmp=${TMPDIR:-/tmp}
out=$tmp/arcwell-bench-extract-out
cli=$build/cli/arcwell-cli
component=$build/bench/extract/bench_extract_component
export LC_ALL=C

mixed=$tmp/arcwell-bench-mixed.zip
small=$tmp/arcwell-bench-100000.zip
big=$tmp/arcwell-bench-1g.zip
[[ -f $mixed ]] || python3 "$root/bench/extract/make_corpus.py" mixed "$mixed"
[[ -f $small ]] || python3 "$root/bench/make_archive.py" "$small" --entries 100000
[[ -f $big ]] || python3 "$root/bench/extract/make_corpus.py" big "$big"

bench() {
  local name=$1 archive=$2
  local json=$tmp/arcwell-bench-extract-$name.json
  echo "== $name: $(du -h "$archive" | cut -f1) $(basename "$archive")"
  hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$json" \
    --prepare "rm -rf '$out' && mkdir -p '$out'" \
    -n "unzip -o -q" "unzip -o -q '$archive' -d '$out'" \
    -n "7z x" "7z x -y -bd -o'$out' '$archive' >/dev/null" \
    -n "bsdtar -xf" "bsdtar -xf '$archive' -C '$out'" \
    -n "arcwell-cli extract" "'$cli' extract -o '$archive' '$out'" \
    -n "TUnZip20.Extract" "'$component' '$archive' '$out'" >/dev/null
  python3 - "$json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
peers = ["unzip -o -q", "7z x", "bsdtar -xf"]
fastest = min(peers, key=lambda p: results[p]["median"])
for name, r in results.items():
    print(f"  {name:22s} median {r['median']:7.3f} s   ratio to {fastest} {r['median'] / results[fastest]['median']:5.2f}")
PY
}

bench mixed-10k "$mixed"
bench small-100k "$small"
bench big-1g "$big"

rm -rf "$out" && mkdir -p "$out"
peak=$(/usr/bin/time -f %M "$cli" extract -o "$big" "$out" 2>&1 >/dev/null | tail -1)
echo "peak memory of arcwell-cli extract on the 1 GiB entry: $((peak / 1024)) MB"
rm -rf "$out"
