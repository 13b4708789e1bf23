#!/usr/bin/env bash
# Times a search through the Windows window under Wine against the headless tool built for
# Windows and run under Wine, on the tree of bench/window-vs-headless.sh: 50,000 small files that
# all pass the filter, once with a text no file holds and once with a text every file holds.
# The window runs on a virtual X display. The two take turns, and each figure is the best of its
# runs, with the files in the page cache; the target is a ratio <= 1.15.
#
# Usage: bench/windows-window-vs-headless.sh [RUNS]   (default: 5)
# Builds build/windows/sorvane-search.exe and sorvane-window-search.exe with
# scripts/build-windows.sh. Needs: the Windows build's packages, wine, wine64, locales, xvfb.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=$root/build/windows
"$root/scripts/build-windows.sh" sorvane-search sorvane-window-search >/dev/null

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin
tree="$wine_work/tree"
mkdir "$tree"
# 100 folders of 500 files: every name ends in .txt, every file holds the same short text.
echo "building 50,000 files in $tree ..."
for folder in $(seq -w 0 99); do
  mkdir "$tree/d$folder"
  for file in $(seq -w 0 499); do
    printf 'line one of file %s\nthe second line holds sorvane-marker\n' "$file" \
      >"$tree/d$folder/f$file.txt"
  done
done
wine_tree="Z:${tree//\//\\}"

# One run of a Windows program: its counters line, "folders=N files=N found=N seconds=S", the
# window driver's last line or what the headless tool's --stats writes to standard error. The
# results the headless tool prints go nowhere.
run_once() {
  (wine "$@" 2>/dev/null || true) | tr -d '\r' | tail -n 1
}
run_headless() {
  (wine "$build/sorvane-search.exe" --stats "$@" 2>&1 >/dev/null || true) | tr -d '\r' | tail -n 1
}

# The smaller of two "seconds=" lines, after checking that both found the same counters.
best_line() {
  local best=$1 line=$2
  [ -n "$best" ] || { echo "$line"; return; }
  if [ "${line% seconds=*}" != "${best% seconds=*}" ]; then
    echo "counters differ between runs: $line vs $best" >&2
    exit 1
  fi
  awk -v a="$line" -v b="$best" 'BEGIN {
    split(a, x, "seconds="); split(b, y, "seconds="); print (x[2] + 0 < y[2] + 0) ? a : b }'
}

ratio() {
  awk -v w="${1##*seconds=}" -v h="${2##*seconds=}" \
    'BEGIN { if (h > 0) printf "%.2f", w / h; else print "n/a" }'
}

# The two programs take turns, RUNS times each, so a change in the machine's load reaches both;
# each figure is the best of its runs.
compare() {
  local label=$1 text=$2 headless_line="" window_line="" line
  run_headless "$wine_tree" txt "$text" --subfolders >/dev/null  # warm up
  for _ in $(seq "$runs"); do
    line=$(run_headless "$wine_tree" txt "$text" --subfolders)
    headless_line=$(best_line "$headless_line" "$line")
    line=$(run_once "$build/sorvane-window-search.exe" "$wine_tree" txt "$text" --subfolders)
    window_line=$(best_line "$window_line" "$line")
  done
  if [ "${window_line% seconds=*}" != "${headless_line% seconds=*}" ]; then
    echo "window and headless tool disagree: $window_line vs $headless_line" >&2
    exit 1
  fi
  echo "== $label: ${headless_line% seconds=*}"
  printf '  %-26s %8ss\n' "headless tool, Wine" "${headless_line##*seconds=}"
  printf '  %-26s %8ss   ratio %s\n' "Windows window, Wine+Xvfb" "${window_line##*seconds=}" \
    "$(ratio "$window_line" "$headless_line")"
}

echo "$(wine --version 2>/dev/null), display $DISPLAY"
compare "text in no file" "absent-text-xyz"
compare "text in every file" "sorvane-marker"
echo "target: window / headless <= 1.15"
