#!/usr/bin/env bash
# ./run started from another folder: the archives it names relative to that folder reach the
# application as that folder's files. The script runs in a copy of the project whose build
# steps and application only record what they are given.
set -euo pipefail
source_dir=${1:?usage: run_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

project=$work/project
mkdir -p "$project/scripts" "$project/build/dev/app" "$work/bin" "$work/caller/sub"
cp "$source_dir/run" "$project/run"
printf '#!/bin/sh\nexit 0\n' >"$project/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done >"%s"\n' "$work/arguments" >"$project/build/dev/app/arcwell"
chmod +x "$project/scripts/install-deps" "$work/bin/cmake" "$project/build/dev/app/arcwell"
touch "$work/caller/one.zip" "$work/caller/sub/two words.zip"

cd "$work/caller"
PATH=$work/bin:$PATH "$project/run" one.zip "sub/two words.zip" --version /abs/three.zip new.zip
expected=$(printf '%s\n' "$work/caller/one.zip" "$work/caller/sub/two words.zip" --version /abs/three.zip \
  "$work/caller/new.zip")
actual=$(cat "$work/arguments")
if [[ $actual != "$expected" ]]; then
  printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual" >&2
  exit 1
fi
