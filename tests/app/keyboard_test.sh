#!/usr/bin/env bash
# The keyboard alone, driven from outside as a person types under a real X server (Xvfb):
# Alt+A, Right, Enter (Select All Files) then Alt+A, Down, Enter (UnZip) extracts every file of
# the open archive into the extraction folder, the temporary folder.
set -euo pipefail
app=${1:?usage: keyboard_test.sh ARCWELL PYTHON}
python=${2:?usage: keyboard_test.sh ARCWELL PYTHON}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$python" - "$work/keys.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("one.txt", "first file\n")
    z.writestr("docs/", "")
    z.writestr("docs/two.txt", "second file\n" * 100)
    z.writestr("three.bin", bytes(range(256)) * 64)
PY

# A display of our own: the first free number from 90 up.
display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

mkdir "$work/tmp" && mkdir -m 700 "$work/run" "$work/config"
# A session of its own: no frame of another run takes the archive, no setting is the user's.
TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/config \
  QT_QPA_PLATFORM=xcb "$app" "$work/keys.zip" >"$work/app.log" 2>&1 &
pids+=($!)
# The frame, once it is shown and takes the keyboard (its first window may be replaced while
# it starts, slowly under the sanitizers).
focused=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Arcwell Application$' 2>/dev/null | head -1 || true)
  if [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null; then focused=1; break; fi
  sleep 0.1
done
[[ -n $focused ]] || { echo "the frame never appeared" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$window"

type_keys() {
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep "$pace"
  done
}
extracted() { [[ -f $work/tmp/one.txt && -f $work/tmp/docs/two.txt && -f $work/tmp/three.bin ]]; }
# A menu that opened late takes the keys meant for it as nothing: when not one file came, the
# keys are typed once more, more slowly.
for pace in 0.3 0.8; do
  type_keys alt+a Right Return
  type_keys alt+a Down Return
  for _ in $(seq 100); do
    extracted && break
    sleep 0.1
  done
  [[ -e $work/tmp/one.txt || -e $work/tmp/docs || -e $work/tmp/three.bin ]] && break
done
for _ in $(seq 100); do
  extracted && break
  sleep 0.1
done
"$python" - "$work/keys.zip" "$work/tmp" <<'PY'
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for info in z.infolist():
    if info.is_dir():
        continue
    # The archive window extracts with the archive's folders.
    path = os.path.join(sys.argv[2], info.filename)
    if not os.path.exists(path):
        sys.exit("not extracted: " + info.filename)
    if open(path, "rb").read() != z.read(info):
        sys.exit("extracted wrong: " + info.filename)
PY
