#!/usr/bin/env bash
# Times CMPRLIB through arcwell-cli side by side with Info-ZIP zip, in one hyperfine run per
# job, and prints each job's medians and their ratio:
#   add one small file to a 1 GiB archive        arcwell-cli add      vs zip (no -g: rewrites)
#   add 1,000 small files, one call each, 300 MB  TZip20.Add (1,000 ADDFILETOZIP calls) vs zip -g x1000
#   delete one entry from the middle of 1 GiB     arcwell-cli delete   vs zip -d
#   add a folder of 10,000 files (~300 MB)        arcwell-cli add -r   vs zip -r -q (and sizes)
#   fix a 300 MB archive cut at its directory     arcwell-cli fix      vs zip -FF (stored, deflated)
# Then a sparse file over 4 GiB: added, tested by unzip, 7z and Python, with the peak memory.
# Usage: bench/compress/run.sh [BUILD_DIR]   (default build/dev; data under $TMPDIR or /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
cli=$build/cli/arcwell-cli
addEach=$build/bench/compress/bench_compress_add_each
work=${TMPDIR:-/tmp}/arcwell-bench-compress
mkdir -p "$work"
cd "$work"
export LC_ALL=C

# The data, made once.
if [[ ! -d tree ]]; then python3 "$here/make_tree.py" tree 10000 30000; fi
if [[ ! -f big.zip ]]; then
  mkdir -p bigsrc
  for i in $(seq -w 1 64); do head -c 16M /dev/urandom > bigsrc/part$i.bin; done
  zip -q -0 -r big.zip bigsrc
fi
[[ -f mid.zip ]] || zip -q -0 -r mid.zip tree
if [[ ! -d small ]]; then
  mkdir small
  for i in $(seq -w 1 1000); do echo "small file $i" > small/s$i.txt; done
fi
[[ -f midz.zip ]] || zip -q -r midz.zip tree
for kind in "" z; do  # stored and deflated, each cut at its central directory
  [[ -f cut$kind.zip ]] || python3 -c "
import sys; b = open('mid$kind.zip', 'rb').read(); open('cut$kind.zip', 'wb').write(b[:b.find(b'PK\x01\x02')])"
done
echo "note" > note.txt

json=$work/result.json
report() {  # prints the medians of the last run and the ratio of the first command to the second
  python3 - "$json" "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours, peer = results[0], results[1]
for r in results:
    print(f"  {r['command']:40s} median {r['median'] * 1000:9.1f} ms")
print(f"  {sys.argv[2]}: ratio {ours['median'] / peer['median']:.3f}")
PY
}
run() { hyperfine --style basic --export-json "$json" "$@" >/dev/null; }

echo "== add one small file to a 1 GiB archive"
run --runs 5 --prepare "cp big.zip work.zip" \
  -n "arcwell-cli add" "'$cli' add work.zip note.txt" \
  -n "zip (rewrites)" "zip -q work.zip note.txt"
report "arcwell-cli add / zip"

echo "== add 1,000 small files, one call each, to a 300 MB archive"
run --runs 3 --prepare "cp mid.zip work.zip" \
  -n "TZip20.Add, 1,000 calls" "'$addEach' work.zip small/*" \
  -n "zip -g x1000" "for f in small/*; do zip -q -g work.zip \$f; done"
report "TZip20.Add / zip -g"

echo "== delete one entry from the middle of a 1 GiB archive"
run --runs 5 --prepare "cp big.zip work.zip" \
  -n "arcwell-cli delete" "'$cli' delete work.zip bigsrc/part32.bin" \
  -n "zip -d" "zip -q -d work.zip bigsrc/part32.bin"
report "arcwell-cli delete / zip -d"

echo "== add a folder of 10,000 files (about 300 MB) in one call"
run --runs 3 --prepare "rm -f out.zip" \
  -n "arcwell-cli add -r" "'$cli' add -r out.zip tree" \
  -n "zip -r -q" "zip -r -q out.zip tree"
report "arcwell-cli add -r / zip -r -q"
rm -f ours.zip theirs.zip
"$cli" add -r ours.zip tree
zip -r -q theirs.zip tree
python3 -c "
import os
a, b = os.path.getsize('ours.zip'), os.path.getsize('theirs.zip')
print(f'  sizes: arcwell-cli {a} bytes, zip {b} bytes, ratio {a / b:.4f}')"

for kind in "" z; do
  echo "== fix a 300 MB archive cut at its central directory ($([[ $kind ]] && echo deflated || echo stored))"
  run --runs 5 --prepare "cp cut$kind.zip work.zip; rm -f fixed.zip" \
    -n "arcwell-cli fix" "'$cli' fix work.zip" \
    -n "zip -FF" "yes | zip -FF work.zip --out fixed.zip >/dev/null"
  report "arcwell-cli fix / zip -FF"
done

echo "== a sparse file of 4.5 GiB"
rm -f sparse.bin sparse.zip
truncate -s 4608M sparse.bin
echo "tail" >> sparse.bin
/usr/bin/time -f "  arcwell-cli add: %e s, peak memory %M KB" "$cli" add sparse.zip sparse.bin
unzip -tq sparse.zip >/dev/null && echo "  unzip -t: passed" || echo "  unzip -t: FAILED"
7z t sparse.zip >/dev/null && echo "  7z t: passed" || echo "  7z t: FAILED"
python3 -c "import sys, zipfile; sys.exit(zipfile.ZipFile('sparse.zip').testzip() is not None)" \
  && echo "  python testzip: passed" || echo "  python testzip: FAILED"
rm -f sparse.bin sparse.zip work.zip out.zip fixed.zip
