#!/usr/bin/env bash
# Times a search through the real window against the headless tool on the same tree of 50,000
# small files that all pass the filter, once with a text no file holds and once with a text
# every file holds, on all cores and pinned to 4 and to 2 (taskset). The window runs on Qt's
# offscreen platform and on a virtual X display (Xvfb, started under the same pin).
#
# The window is timed from the press of its search button until the run's last row and its time
# label have been painted (sorvane-window-search); the headless tool as a whole process, from
# its start until it exits, its results written to a file. The three take turns, RUNS times
# each, so a change in the machine's load reaches all of them, and each figure is the median of
# its runs, with the files in the page cache. The target is a ratio <= 1.3.
#
# Usage: bench/window-vs-headless.sh [BUILD_DIR] [RUNS]   (default: build/release, 7)
# Needs sorvane-search and sorvane-window-search in it, e.g.
#   cmake --preset release && cmake --build --preset release
set -euo pipefail

build=${1:-build/release}
runs=${2:-7}
headless="$build/sorvane-search"
window="$build/sorvane-window-search"
for tool in "$headless" "$window"; do
  [ -x "$tool" ] || { echo "missing $tool: build it first" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-bench.XXXXXX")
xvfb_pid=""
stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
trap 'stop_display; rm -rf "$work"' EXIT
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

# A virtual display under the given pin; Xvfb picks a free display number.
start_display() {
  stop_display
  local display_file=$work/display waited=0
  rm -f "$display_file"
  "$@" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  until [ -s "$display_file" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ $waited -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      exit 1
    fi
  done
  export DISPLAY=":$(head -n 1 "$display_file")"
}

# One headless run as a whole process: "folders=N files=N found=N seconds=S" from its --stats
# line (without the doubtful count, which the window does not print), S its wall time.
headless_once() {
  local start end status=0
  start=$EPOCHREALTIME
  "$@" "$headless" --stats "$tree" txt "$text" --subfolders >/dev/null 2>"$work/headless.out" ||
    status=$?
  end=$EPOCHREALTIME
  [ $status -le 1 ] || { echo "the headless tool failed ($status)" >&2; exit 1; }  # 1: none found
  local line
  line=$(tail -n 1 "$work/headless.out" | sed 's/ doubtful=[0-9]*//')
  awk -v s="$start" -v e="$end" -v c="${line% seconds=*}" 'BEGIN { printf "%s seconds=%.3f\n", c, e - s }'
}

# One window run: its last line, timed from the press to the last paint.
window_once() {
  "$@" | tail -n 1
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
  awk -v w="$1" -v h="$2" 'BEGIN { if (h > 0) printf "%.2f", w / h; else print "n/a" }'
}

# Runs the three in turn RUNS times under a pin and prints their medians and ratios.
compare() {
  local label=$1 counters="" line kind
  shift
  local -A times=()
  "$@" "$headless" "$tree" txt "$text" --subfolders >/dev/null || true  # warm the page cache
  for _ in $(seq "$runs"); do
    for kind in headless offscreen xvfb; do
      case $kind in
        headless) line=$(headless_once "$@") ;;
        offscreen) line=$(window_once "$@" "$window" "$tree" txt "$text" --subfolders \
          -platform offscreen) ;;
        xvfb) line=$(window_once "$@" "$window" "$tree" txt "$text" --subfolders -platform xcb) ;;
      esac
      [ -n "$counters" ] || counters=${line% seconds=*}
      if [ "${line% seconds=*}" != "$counters" ]; then
        echo "$kind found other counters: $line, not $counters" >&2
        exit 1
      fi
      times[$kind]+="${line##*seconds=} "
    done
  done
  local h o x
  h=$(tr ' ' '\n' <<<"${times[headless]}" | grep . | median)
  o=$(tr ' ' '\n' <<<"${times[offscreen]}" | grep . | median)
  x=$(tr ' ' '\n' <<<"${times[xvfb]}" | grep . | median)
  echo "== $label, $text: $counters"
  printf '  %-36s %7ss\n' "headless tool, whole process" "$h"
  printf '  %-36s %7ss   ratio %s\n' "window, offscreen, press to painted" "$o" "$(ratio "$o" "$h")"
  printf '  %-36s %7ss   ratio %s\n' "window, Xvfb, press to painted" "$x" "$(ratio "$x" "$h")"
}

cores=$(nproc)
echo "cores: $cores; medians of $runs runs"
echo "load before: $(uptime)"
pins=("all cores|")
[ "$cores" -gt 4 ] && pins+=("taskset -c 0-3|taskset -c 0-3")
[ "$cores" -gt 2 ] && pins+=("taskset -c 0-1|taskset -c 0-1")
for pin in "${pins[@]}"; do
  read -r -a prefix <<<"${pin#*|}"
  start_display "${prefix[@]}"
  for text in absent-text-xyz sorvane-marker; do
    compare "${pin%%|*}" "${prefix[@]}"
  done
done
stop_display
echo "load after: $(uptime)"
echo "target: window / headless <= 1.3"
