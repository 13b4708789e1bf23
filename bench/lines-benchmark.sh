#!/bin/sh
# Times the lines window's reading as the window drives it (taken from once a frame): a 100 MB
# UTF-8 file whose every 50th line holds the text, for the time to the first lines, and a
# 2 GiB file (sparse, the text on its last line) for the peak memory.
#
# usage: bench/lines-benchmark.sh [BUILD_FOLDER]   (default: build/release)
set -eu

build=${1:-build/release}
[ -x "$build/lines-bench" ] || { echo "no $build/lines-bench: build a release first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-lines-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

awk 'BEGIN { for (i = 1; i <= 1400000; ++i)
  print (i % 50 == 0 ? "a line with 中文 in the middle of it, number " i \
                     : "an ordinary line of about a hundred bytes, nothing to see in it at all " i) }' \
  >"$work/100mb.txt"
cat "$work/100mb.txt" >/dev/null
echo "100 MB file ($(du -h "$work/100mb.txt" | cut -f1)), every 50th line:"
"$build/lines-bench" "$work/100mb.txt" '中文'

truncate -s 2G "$work/2g.txt"
printf '\n\344\270\255\346\226\207\n' | dd of="$work/2g.txt" bs=1 seek=$((2 * 1024 * 1024 * 1024 - 8)) \
  conv=notrunc status=none
echo "2 GiB file, text on its last line:"
"$build/lines-bench" "$work/2g.txt" '中文'
