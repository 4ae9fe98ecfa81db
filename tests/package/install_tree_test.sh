#!/usr/bin/env bash
# The install tree as a package ships it: every file in place, the programs running from it
# with the libraries of its private folder, the desktop entry and the metadata passing their
# validators, the man pages rendering without warnings, and every action of the file
# managers naming a mode the application has.
set -euo pipefail
build=${1:?usage: install_tree_test.sh BUILD_DIR VERSION}
version=${2:?usage: install_tree_test.sh BUILD_DIR VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
root=$work/root/usr
cd "$root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() { for f in "$@"; do [[ -f $f ]] || fail "$f is not installed"; done; }

expect bin/arcwell bin/arcwell-cli
for lib in libxtrclib.so.0 libcmprlib.so.0 libarcwell-platform.so.0; do
  [[ -n $(find lib -path "*/arcwell/$lib") ]] || fail "$lib is not in the private library folder"
done
# Run from the tree, the program finds its libraries there (the build tree's path is gone).
out=$(env -u LD_LIBRARY_PATH bin/arcwell-cli --version 2>&1) || fail "installed arcwell-cli --version failed: $out"
[[ $out == "arcwell-cli $version" ]] || fail "arcwell-cli --version printed '$out'"

expect share/applications/arcwell.desktop share/metainfo/org.arcwell.Arcwell.metainfo.xml \
  share/icons/hicolor/scalable/apps/arcwell.svg
desktop-file-validate share/applications/arcwell.desktop || fail "desktop-file-validate refuses arcwell.desktop"
appstreamcli validate --no-net share/metainfo/org.arcwell.Arcwell.metainfo.xml >"$work/as.txt" 2>&1 ||
  fail "appstreamcli refuses the metainfo: $(cat "$work/as.txt")"
grep -q "<release version=\"$version\"" share/metainfo/org.arcwell.Arcwell.metainfo.xml ||
  fail "the metainfo does not name release $version"

for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/arcwell.png
  expect "$png"
  [[ -f $png ]] || continue
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [[ $dims == "${size}x${size}" ]] || fail "$png is $dims"
done

for page in arcwell arcwell-cli; do
  expect share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l share/man/man1/$page.1.gz 2>&1 >"$work/$page.txt") ||
    fail "man -l $page.1 failed"
  [[ -z $warnings ]] || fail "man -l $page.1 warns: $warnings"
  grep -q "EXIT STATUS" "$work/$page.txt" || fail "$page(1) documents no exit status"
  grep -q "$version" "$work/$page.txt" || fail "$page(1) does not name version $version"
done

expect share/bash-completion/completions/arcwell-cli share/zsh/vendor-completions/_arcwell-cli \
  share/fish/vendor_completions.d/arcwell-cli.fish
bash -n share/bash-completion/completions/arcwell-cli || fail "the bash completion does not parse"
zsh -n share/zsh/vendor-completions/_arcwell-cli || fail "the zsh completion does not parse"
fish -n share/fish/vendor_completions.d/arcwell-cli.fish || fail "the fish completion does not parse"

actions=(share/kio/servicemenus/arcwell-extract.desktop share/kio/servicemenus/arcwell-compress.desktop
  share/nemo/actions/arcwell-{extract-here,extract-to,compress}.nemo_action
  share/file-manager/actions/arcwell-{extract-here,extract-to,compress}.desktop
  share/arcwell/thunar/uca.xml
  "share/arcwell/nautilus-scripts/Extract Here" "share/arcwell/nautilus-scripts/Extract to a folder"
  "share/arcwell/nautilus-scripts/Compress to ZIP")
expect "${actions[@]}"
# Every mode an action or the desktop entry starts is one the application knows: without
# operands it prints its usage and exits 2 (an unknown one would open the frame instead).
modes=$(grep -oh -- 'arcwell --[a-z-]*' "${actions[@]}" share/applications/arcwell.desktop 2>/dev/null | sort -u)
[[ $(wc -l <<<"$modes") -ge 3 ]] || fail "the actions name too few modes: $modes"
while read -r _ mode; do
  status=0
  QT_QPA_PLATFORM=offscreen timeout 20 bin/arcwell "$mode" >/dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "arcwell $mode without operands exited $status, not 2"
done <<<"$modes"

[[ $failures -eq 0 ]]
