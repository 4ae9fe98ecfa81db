#!/usr/bin/env bash
# Opening an archive of 100,000 entries (or ENTRIES) in the archive window against `unzip -l`
# on the same archive, side by side: each round runs unzip -l (wall time of the process) and
# then open_window (a fresh process, so every open is cold), and the medians are compared:
# the open call, the first paint of rows and the window settled (every row measured for the
# columns). The bar: settled at most twice as long as unzip -l, the process grown by at most
# 300 MB.
#
# usage: bench/open_window/run.sh BUILD_FOLDER [ROUNDS] [ENTRIES]
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_FOLDER [ROUNDS]}" && pwd)
rounds=${2:-10}
entries=${3:-100000}
here=$(cd "$(dirname "$0")" && pwd)
program=$build/bench/open_window/open_window
archive=$build/bench/open_window/entries$((entries / 1000))k.zip

[ -x "$program" ] || { echo "no $program: build the open_window target first" >&2; exit 2; }
[ -f "$archive" ] || python3 "$here/../make_archive.py" "$archive" --entries "$entries"

# Seconds since the epoch, with a fraction.
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

unzip_times=() open_times=() paint_times=() settled_times=() growths=()
printf '%-6s %12s %12s %14s %12s %14s\n' round unzip_l_ms open_ms first_paint_ms settled_ms rss_growth_mb
for ((round = 1; round <= rounds; round++)); do
    start=$(now)
    unzip -l "$archive" >/dev/null
    end=$(now)
    unzip_ms=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')
    output=$(QT_QPA_PLATFORM=offscreen "$program" "$archive")
    field() { awk -v f="$1" '$1 == f { print $2 }' <<<"$output"; }
    open_ms=$(field open_ms) paint_ms=$(field first_paint_ms) settled_ms=$(field settled_ms) growth=$(field rss_growth_mb)
    unzip_times+=("$unzip_ms") open_times+=("$open_ms") paint_times+=("$paint_ms") settled_times+=("$settled_ms")
    growths+=("$growth")
    printf '%-6s %12s %12s %14s %12s %14s\n' "$round" "$unzip_ms" "$open_ms" "$paint_ms" "$settled_ms" "$growth"
done

unzip_median=$(printf '%s\n' "${unzip_times[@]}" | median)
open_median=$(printf '%s\n' "${open_times[@]}" | median)
paint_median=$(printf '%s\n' "${paint_times[@]}" | median)
settled_median=$(printf '%s\n' "${settled_times[@]}" | median)
growth_median=$(printf '%s\n' "${growths[@]}" | median)
growth_max=$(printf '%s\n' "${growths[@]}" | sort -g | tail -n 1)
ratio=$(awk -v o="$settled_median" -v u="$unzip_median" 'BEGIN { printf "%.2f", o / u }')
echo "entries:             $(awk '$1 == "rows" { print $2 }' <<<"$output")"
echo "median unzip -l:     $unzip_median ms"
echo "median open:         $open_median ms"
echo "median first paint:  $paint_median ms"
echo "median settled:      $settled_median ms"
echo "ratio settled/unzip: $ratio (bar: at most 2)"
echo "RSS growth:          median $growth_median MB, max $growth_max MB (bar: at most 300)"
awk -v r="$ratio" -v g="$growth_max" 'BEGIN { exit !(r <= 2 && g <= 300) }' && echo "within the bar" || {
    echo "outside the bar"
    exit 1
}
