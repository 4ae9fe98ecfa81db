#!/usr/bin/env bash
# The file managers' actions run as the application's modes on archives that Python's
# zipfile makes: Extract Here lands an archive with one top folder as that folder and any
# other in a new folder named after it, never onto what is there; Compress stores each file
# and folder by its path from the folder it lies in.
set -euo pipefail
arcwell=${1:?usage: desktop_actions_test.sh ARCWELL PYTHON}
python=${2:?usage: desktop_actions_test.sh ARCWELL PYTHON}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [[ -f $1 && $(cat "$1") == "$2" ]] || fail "$1 should hold '$2'"; }
expect_none() { [[ ! -e $1 ]] || fail "$1 should not be there"; }

"$python" - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
with zipfile.ZipFile(f"{work}/one-top.zip", "w") as z:
    z.writestr("proj/", "")
    z.writestr("proj/a.txt", "alpha")
    z.writestr("proj/sub/b.txt", "beta")
with zipfile.ZipFile(f"{work}/loose.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.txt", "loose a")
    z.writestr("docs/b.txt", "loose b")
PY

cd "$work"
"$arcwell" --extract-here one-top.zip loose.zip
expect_file proj/a.txt alpha
expect_file proj/sub/b.txt beta
expect_none one-top
expect_file loose/a.txt "loose a"
expect_file loose/docs/b.txt "loose b"

# Again: the folders are there, so each archive goes into a new folder of its own.
echo changed >proj/a.txt
"$arcwell" --extract-here one-top.zip loose.zip
expect_file proj/a.txt changed
expect_file one-top/proj/a.txt alpha
expect_file "loose (2)/a.txt" "loose a"

"$arcwell" --extract-to "$work/to/new" loose.zip
expect_file to/new/docs/b.txt "loose b"

mkdir -p src/b/deep
echo file-a >src/a
echo file-c >src/b/deep/c.txt
"$arcwell" --compress out.zip src/a src/b
names=$("$python" -c 'import sys, zipfile; print(" ".join(sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/"))))' out.zip)
[[ $names == "a b/deep/c.txt" ]] || fail "out.zip holds '$names', expected 'a b/deep/c.txt'"
"$python" -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; assert z.read("b/deep/c.txt") == b"file-c\n"' out.zip \
  || fail "out.zip does not read back"

# Compress here names the archive after the one folder, beside it, and never adds to one there.
"$arcwell" --compress-here src/b
"$arcwell" --compress-here src/b
[[ -f src/b.zip && -f "src/b (2).zip" ]] || fail "compress-here should make src/b.zip, then src/b (2).zip"

status=0
"$arcwell" --compress out.zip 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "--compress without files should exit 2, exited $status"

[[ $failures -eq 0 ]]
