#!/bin/sh
# Times the text matcher alone, single-threaded, over a tree of real files in the page cache
# (the system C headers and the Python standard library) against a plain open + read +
# memmem loop over the same files, for an ASCII and a Chinese text that occur nowhere. Then
# searches a 2 GiB file (sparse, with a Chinese text at its end) and reports the peak memory.
#
# usage: bench/matcher-benchmark.sh [BUILD_FOLDER]
#   BUILD_FOLDER  an optimised build holding matcher-bench (default: build/release)
set -eu

build=${1:-build/release}
[ -x "$build/matcher-bench" ] || { echo "no $build/matcher-bench: build a release first" >&2; exit 2; }

for text in 'sorvane-benchmark-absent-text-5d2c91' '中文测试不存在的文字'; do
  echo "tree, text \"$text\":"
  "$build/matcher-bench" tree "$text" /usr/include /usr/lib/python3.11
done

big=$(mktemp "${TMPDIR:-/tmp}/sorvane-matcher-big.XXXXXX")
trap 'rm -f "$big"' EXIT INT TERM
truncate -s 2G "$big"
printf '\326\320\316\304' | dd of="$big" bs=1 seek=$((2 * 1024 * 1024 * 1024 - 10)) \
  conv=notrunc status=none
echo "2 GiB file, text found at its end:"
/usr/bin/time -f 'maximum resident set size %M KiB' "$build/matcher-bench" file '中文' "$big"
