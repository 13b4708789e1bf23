#!/bin/sh
# Times sorvane-search over a tree of real files (copies of the system C headers and the
# Python standard library, warmed in the page cache) against a plain single-thread
# walk + read + memmem loop over the same files. The extension list is "*", subfolders are
# included and the text occurs nowhere, so every file is read to its end.
#
# usage: bench/walk-benchmark.sh [BUILD_FOLDER] [COPIES]
#   BUILD_FOLDER  an optimised build holding sorvane-search and plain-walk (default: build/release)
#   COPIES        how many copies of the two folders make the tree (default: 5, ~56,000 files
#                 on Debian 12)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
copies=${2:-5}
absent='sorvane-benchmark-absent-text-5d2c91'
for tool in sorvane-search plain-walk; do
  [ -x "$build/$tool" ] || { echo "no $build/$tool: build the release preset first" >&2; exit 2; }
done

tree=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-walk-bench.XXXXXX")
trap 'rm -rf "$tree"' EXIT INT TERM
i=1
while [ "$i" -le "$copies" ]; do
  mkdir "$tree/$i"
  cp -r /usr/include "$tree/$i/include"
  cp -r /usr/lib/python3.11 "$tree/$i/python3.11"
  i=$((i + 1))
done
# The baseline does not follow links; without them both tools see the very same files.
find "$tree" -type l -delete
find "$tree" -type f -exec cat {} + >/dev/null
echo "tree: $(find "$tree" -type f | wc -l) files, $(du -sh "$tree" | cut -f1)"

# Both must agree on what they examined before their times mean anything.
"$build/sorvane-search" --stats "$tree" '*' "$absent" --subfolders 2>&1 >/dev/null | tail -n 1
"$build/plain-walk" "$tree" "$absent" | tail -n 1

# In turns, so that a change in the machine's load falls on both alike.
python3 "$here/alternate.py" 10 \
  plain-walk "$build/plain-walk '$tree' '$absent'" \
  sorvane-search "$build/sorvane-search '$tree' '*' '$absent' --subfolders"
echo "target: sorvane-search <= 1.30 x plain-walk"
