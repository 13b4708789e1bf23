#!/usr/bin/env bash
# Times sorvane-search's default thread count against --threads 1 on trees of every shape that
# threads could make slower: wide (one small file in each of many folders), deep (levels of
# 100-character names), one folder of a great many entries, many small files, a few huge files.
# The extension list is "*", subfolders are included and the text occurs nowhere, so every file
# is read to its end; the files are in the page cache. For each shape the default's output must
# first equal that of --threads 1, and then the two are timed in alternation
# (bench/alternate.py), with the load average before and after. Target: the default never
# slower than --threads 1.
#
# usage: bench/shapes-benchmark.sh [BUILD_FOLDER] [ROUNDS] [SHAPE...]
#   BUILD_FOLDER  an optimised build holding sorvane-search (default: build/release)
#   ROUNDS        timed runs of each command per shape (default: 5)
#   SHAPE         wide, deep, huge, small, big (default: all)
# Sizes: WIDE=50000 folders, DEEP=10000 levels, HUGE=1000000 entries, SMALL=100000 files,
# BIG=4 files of 256 MiB.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
rounds=${2:-5}
shift $(($# > 2 ? 2 : $#))
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(wide deep huge small big)
tool="$build/sorvane-search"
absent='sorvane-benchmark-absent-text-5d2c91'
[ -x "$tool" ] || { echo "no $tool: build the release preset first" >&2; exit 2; }

declare -A size=([wide]=${WIDE:-50000} [deep]=${DEEP:-10000} [huge]=${HUGE:-1000000}
  [small]=${SMALL:-100000} [big]=${BIG:-4})
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-shapes-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

for shape in "${shapes[@]}"; do
  tree=$work/$shape
  python3 "$here/make-shape.py" "$shape" "$tree" "${size[$shape]}"
  echo "== $shape (${size[$shape]})"
  for run in one default; do
    threads=()
    [ $run = one ] && threads=(--threads 1)
    "$tool" "$tree" '*' hay --subfolders --stats "${threads[@]}" >"$work/$run" \
      2>"$work/$run.err" || true
    sed 's/ seconds=.*//' "$work/$run.err" >"$work/$run.stats"
  done
  if ! cmp -s "$work/one" "$work/default" || ! cmp -s "$work/one.stats" "$work/default.stats"; then
    echo "the default thread count prints other lines than --threads 1:" >&2
    diff "$work/one.stats" "$work/default.stats" | head -n 4 >&2
    diff "$work/one" "$work/default" | cut -c 1-200 | head -n 20 >&2
    exit 1
  fi
  echo "  outputs agree: $(cat "$work/one.stats")"
  python3 "$here/alternate.py" "$rounds" \
    "--threads 1" "$tool $tree * $absent --subfolders --threads 1" \
    "default threads" "$tool $tree * $absent --subfolders"
  rm -rf "$tree"
done
