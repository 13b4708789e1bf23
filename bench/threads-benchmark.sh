#!/usr/bin/env bash
# Times sorvane-search on every core against ripgrep, grep and ugrep, side by side in one run,
# over a tree of real files: copies of the system C headers and the Python standard library.
# The extension list is "*", subfolders are included and the text occurs nowhere, so every file
# is read to its end. Each tool is timed twice: with the files in the page cache, and with
# every file dropped from it before each run (bench/evict-page-cache.py). First the output of
# the default thread count must equal that of --threads 1, line for line, for a text that many
# files hold. Targets: warm and cold, sorvane-search at most ripgrep's time.
#
# usage: bench/threads-benchmark.sh [BUILD_FOLDER] [COPIES] [RUNS]
#   BUILD_FOLDER  an optimised build holding sorvane-search (default: build/release)
#   COPIES        copies of the two folders that make the tree (default: 5, ~55,000 files on
#                 Debian 12)
#   RUNS          timed runs of each command (default: 10 warm; cold runs are a third of it)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
copies=${2:-5}
runs=${3:-10}
cold_runs=$(((runs + 2) / 3))
tool="$build/sorvane-search"
absent='sorvane-benchmark-absent-text-5d2c91'
[ -x "$tool" ] || { echo "no $tool: build the release preset first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 2; }
command -v rg >/dev/null || { echo "rg (ripgrep) is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-threads-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
tree=$work/tree
for i in $(seq "$copies"); do
  mkdir -p "$tree/$i"
  cp -r /usr/include "$tree/$i/include"
  cp -r /usr/lib/python3.11 "$tree/$i/python3.11"
done
# The other tools do not follow links; without them every tool sees the very same files.
find "$tree" -type l -delete
find "$tree" -type f -exec cat {} + >/dev/null
echo "tree: $(find "$tree" -type f | wc -l) files, $(du -sh "$tree" | cut -f1); $(nproc) cores"

# Any thread count must print what one thread prints, in the same order.
"$tool" "$tree" '*' include --subfolders --threads 1 --stats >"$work/one" 2>"$work/one.stats"
"$tool" "$tree" '*' include --subfolders >"$work/default"
if ! cmp -s "$work/one" "$work/default"; then
  echo "the default thread count prints other lines than --threads 1:" >&2
  diff "$work/one" "$work/default" | head -n 20 >&2
  exit 1
fi
echo "default threads and --threads 1 agree on $(wc -l <"$work/one") results:" \
  "$(sed 's/ seconds=.*//' "$work/one.stats")"

commands=(
  -n sorvane-search "$tool '$tree' '*' $absent --subfolders"
  -n "sorvane-search --threads 1" "$tool '$tree' '*' $absent --subfolders --threads 1"
  -n "rg -l -F -uuu" "rg -l -F -uuu $absent '$tree'"
  -n "grep -rlF" "grep -rlF $absent '$tree'"
)
if command -v ugrep >/dev/null; then
  commands+=(-n "ugrep -rlF" "ugrep -rlF $absent '$tree'")
fi

# Exit status 1 (nothing found) is what every tool answers here.
echo "== files in the page cache"
hyperfine -N -i --warmup 2 --runs "$runs" --export-json "$work/warm.json" "${commands[@]}"
echo "== every file dropped from the page cache before each run"
hyperfine -N -i --runs "$cold_runs" --prepare "python3 '$here/evict-page-cache.py' '$tree'" \
  --export-json "$work/cold.json" "${commands[@]}"

python3 - "$work/warm.json" "$work/cold.json" <<'PY'
import json, sys
for label, path in (("warm", sys.argv[1]), ("cold", sys.argv[2])):
    runs = {r["command"]: r for r in json.load(open(path))["results"]}
    rg = runs["rg -l -F -uuu"]["mean"]
    print(f"{label}:")
    for name, r in runs.items():
        print(f"  {name:28} {r['mean']:7.3f} s ± {r['stddev'] or 0:.3f}   {r['mean'] / rg:5.2f} x rg")
    ours = runs["sorvane-search"]["mean"]
    verdict = "met" if ours <= rg else "NOT met"
    print(f"  target sorvane-search <= rg: {verdict}")
PY
