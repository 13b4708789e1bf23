#!/usr/bin/env bash
# Times sorvane-search against ripgrep on a generated tree of about 9,000 folders and 55,000
# files of text (bench/make-shape.py mixed), on every core and pinned to 4 and to 2 cores
# (taskset). The extension list is "*", subfolders are included and the text occurs nowhere,
# so every file is read to its end. The commands run in alternation, A B A B ...
# (bench/alternate.py), so that the load of a shared machine falls on each alike; each figure
# comes with the load average before and after it. Warm: the files in the page cache; cold:
# every file dropped from it before each run (bench/evict-page-cache.py). First the output of
# the default thread count must equal that of --threads 1, line for line, for a text that every
# file holds. Targets: sorvane-search at most 0.9 x rg warm and 0.8 x rg cold.
#
# usage: bench/threads-benchmark.sh [BUILD_FOLDER] [FILES] [ROUNDS]
#   BUILD_FOLDER  an optimised build holding sorvane-search (default: build/release)
#   FILES         files in the tree (default: 55000)
#   ROUNDS        timed runs of each command (default: 10 warm; cold runs are a third of it)
# Needs: rg (ripgrep), for the bench only.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
files=${2:-55000}
runs=${3:-10}
cold_runs=$(((runs + 2) / 3))
tool="$build/sorvane-search"
absent='sorvane-benchmark-absent-text-5d2c91'
[ -x "$tool" ] || { echo "no $tool: build the release preset first" >&2; exit 2; }
command -v rg >/dev/null || { echo "rg (ripgrep) is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-threads-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
tree=$work/tree
python3 "$here/make-shape.py" mixed "$tree" "$files"
find "$tree" -type f -exec cat {} + >/dev/null
echo "tree: $(find "$tree" -type d | wc -l) folders, $(find "$tree" -type f | wc -l) files," \
  "$(du -sh "$tree" | cut -f1); $(nproc) cores"

# Any thread count must print what one thread prints, in the same order.
"$tool" "$tree" '*' hay --subfolders --threads 1 --stats >"$work/one" 2>"$work/one.stats"
"$tool" "$tree" '*' hay --subfolders >"$work/default"
if ! cmp -s "$work/one" "$work/default"; then
  echo "the default thread count prints other lines than --threads 1:" >&2
  diff "$work/one" "$work/default" | head -n 20 >&2
  exit 1
fi
echo "default threads and --threads 1 agree on $(wc -l <"$work/one") results:" \
  "$(sed 's/ seconds=.*//' "$work/one.stats")"

last=$(($(nproc) - 1))
for pin in "0-$last" "0-3" "0-1"; do
  pinned="taskset -c $pin"
  commands=(
    "sorvane-search" "$pinned $tool $tree * $absent --subfolders"
    "rg -l -F -uuu" "$pinned rg -l -F -uuu $absent $tree"
    "sorvane-search --threads 1" "$pinned $tool $tree * $absent --subfolders --threads 1"
    "rg -j1" "$pinned rg -j1 -l -F -uuu $absent $tree"
  )
  echo "== cores $pin, files in the page cache"
  python3 "$here/alternate.py" "$runs" "${commands[@]}"
  echo "== cores $pin, every file dropped from the page cache before each run"
  python3 "$here/alternate.py" "$cold_runs" --prepare "python3 $here/evict-page-cache.py $tree" \
    "${commands[@]}"
done
