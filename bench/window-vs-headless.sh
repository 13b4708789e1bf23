#!/usr/bin/env bash
# Times a search through the real window against the headless tool on the same tree of 50,000
# small files that all pass the filter, once with a text no file holds and once with a text
# every file holds. The window runs under Xvfb and on Qt's offscreen platform. Each figure is
# the best of several runs, with the files in the page cache; the target is a ratio <= 1.15.
#
# Usage: bench/window-vs-headless.sh [BUILD_DIR] [RUNS]   (default: build/release, 5)
# Needs sorvane-search and sorvane-window-search in it, e.g.
#   cmake --preset release && cmake --build --preset release
set -euo pipefail

build=${1:-build/release}
runs=${2:-5}
headless="$build/sorvane-search"
window="$build/sorvane-window-search"
for tool in "$headless" "$window"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
# Qt wants a private runtime folder; give it one rather than a warning on every run.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# 100 folders of 500 files: every name ends in .txt, every file holds the same short text.
echo "building 50,000 files in $tree ..."
for folder in $(seq -w 0 99); do
  mkdir "$tree/d$folder"
  for file in $(seq -w 0 499); do
    printf 'line one of file %s\nthe second line holds sorvane-marker\n' "$file" \
      >"$tree/d$folder/f$file.txt"
  done
done

# The headless tool's counters line, which --stats writes to standard error.
headless_stats() {
  "$headless" --stats "$@" 2>&1 >/dev/null
}

# Prints the best "seconds=" of RUNS runs of a command and checks that every run found the
# same counters.
best_of() {
  local best="" counters="" line seconds
  for _ in $(seq "$runs"); do
    line=$("$@" | tail -n 1) || [ $? -eq 1 ]  # 1: nothing found, as grep says it
    seconds=${line##*seconds=}
    if [ -z "$counters" ]; then counters=${line% seconds=*}; fi
    if [ "${line% seconds=*}" != "$counters" ]; then
      echo "counters differ between runs: $line" >&2
      exit 1
    fi
    best=$(awk -v a="$seconds" -v b="${best:-$seconds}" 'BEGIN { print (a < b) ? a : b }')
  done
  echo "$counters seconds=$best"
}

ratio() {
  awk -v w="${1##*seconds=}" -v h="${2##*seconds=}" \
    'BEGIN { if (h > 0) printf "%.2f", w / h; else print "n/a" }'
}

compare() {
  local label=$1 text=$2 headless_line offscreen_line xvfb_line
  "$headless" "$tree" txt "$text" --subfolders >/dev/null || true  # warm the page cache
  headless_line=$(best_of headless_stats "$tree" txt "$text" --subfolders)
  offscreen_line=$(best_of "$window" "$tree" txt "$text" --subfolders -platform offscreen)
  xvfb_line=$(best_of xvfb-run -a "$window" "$tree" txt "$text" --subfolders)
  for line in "$offscreen_line" "$xvfb_line"; do
    if [ "${line% seconds=*}" != "${headless_line% seconds=*}" ]; then
      echo "window and headless tool disagree: $line vs $headless_line" >&2
      exit 1
    fi
  done
  echo "== $label: ${headless_line% seconds=*}"
  printf '  %-22s %8ss\n' "headless tool" "${headless_line##*seconds=}"
  printf '  %-22s %8ss   ratio %s\n' "window, offscreen" "${offscreen_line##*seconds=}" \
    "$(ratio "$offscreen_line" "$headless_line")"
  printf '  %-22s %8ss   ratio %s\n' "window, Xvfb" "${xvfb_line##*seconds=}" \
    "$(ratio "$xvfb_line" "$headless_line")"
}

compare "text in no file" "absent-text-xyz"
compare "text in every file" "sorvane-marker"
echo "target: window / headless <= 1.15"
