#!/usr/bin/env bash
# Times a search through the Windows window under Wine against the headless tool built for
# Windows and run under Wine, on the tree of bench/window-vs-headless.sh: 50,000 small files that
# all pass the filter, once with a text no file holds and once with a text every file holds, on
# all cores and pinned to 4 and to 2 (taskset: Wine, its server and the virtual display alike).
#
# The window is timed from the press of its search button until the run's last row and its time
# label have been painted (sorvane-window-search.exe); the headless tool as a whole process, Wine's
# start included, and by its own figure (its "seconds=", the run alone). The two take turns, RUNS
# times each, so a change in the machine's load reaches both, and each figure is the median of its
# runs, with the files in the page cache. The target is a ratio <= 1.3.
#
# Usage: bench/windows-window-vs-headless.sh [RUNS]   (default: 7)
# Builds build/windows/sorvane-search.exe and sorvane-window-search.exe with
# scripts/build-windows.sh. Needs: the Windows build's packages, wine, wine64, locales, xvfb.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows

# One pin's measurements, in a Wine session of its own (the whole script runs this under taskset).
if [ "${1:-}" = "--pinned" ]; then
  label=$2 tree=$3 runs=$4
  . "$root/scripts/wine-session.sh"
  trap wine_session_end EXIT
  wine_session_begin
  # A program that fails ends at once, with no dialog waiting on the virtual display.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
  wine_tree="Z:${tree//\//\\}"

  # One run of a Windows program: its counters line, "folders=N files=N found=N seconds=S" (the
  # window driver's last line, or what the headless tool's --stats writes to standard error,
  # without its doubtful count), and after it the wall time of the whole process. The results
  # the headless tool prints go to a file.
  run_once() {
    local start end line
    start=$EPOCHREALTIME
    timeout 300 wine "$@" >"$wine_work/out" 2>"$wine_work/err" || true
    end=$EPOCHREALTIME
    line=$(cat "$wine_work/out" "$wine_work/err" | tr -d '\r' | grep -a 'seconds=' | tail -n 1 |
      sed 's/ doubtful=[0-9]*//')
    awk -v s="$start" -v e="$end" -v l="$line" 'BEGIN { printf "%s wall=%.3f\n", l, e - s }'
  }
  median() {
    tr ' ' '\n' | grep . | sort -n |
      awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  }
  ratio() {
    awk -v w="$1" -v h="$2" 'BEGIN { if (h > 0) printf "%.2f", w / h; else print "n/a" }'
  }
  field() {  # name, line
    local rest=${2##*$1=}
    echo "${rest%% *}"
  }

  compare() {
    local text=$1 counters="" line headless_wall="" headless_own="" window="" failed=""
    run_once "$build/sorvane-search.exe" --stats "$wine_tree" txt "$text" --subfolders >/dev/null  # warm
    for _ in $(seq "$runs"); do
      for exe in sorvane-search.exe sorvane-window-search.exe; do
        local stats=()
        [ "$exe" = sorvane-search.exe ] && stats=(--stats)
        line=$(run_once "$build/$exe" "${stats[@]}" "$wine_tree" txt "$text" --subfolders)
        if [[ $line != *seconds=* ]]; then
          failed+="$exe "  # it crashed or hung: counted, not timed
          continue
        fi
        [ -n "$counters" ] || counters=${line% seconds=*}
        if [ "${line% seconds=*}" != "$counters" ]; then
          echo "$exe found other counters: $line, not $counters" >&2
          exit 1
        fi
        if [ "$exe" = sorvane-search.exe ]; then
          headless_wall+="$(field wall "$line") "
          headless_own+="$(field seconds "$line") "
        else
          window+="$(field seconds "$line") "
        fi
      done
    done
    local hw ho w
    hw=$(median <<<"$headless_wall")
    ho=$(median <<<"$headless_own")
    w=$(median <<<"$window")
    echo "== $label, $text: $counters"
    printf '  %-44s %7ss\n' "headless tool, whole process (Wine start too)" "$hw"
    printf '  %-44s %7ss\n' "headless tool, its own seconds= (the run)" "$ho"
    printf '  %-44s %7ss   ratio %s to the whole process, %s to the run\n' \
      "Windows window, press to painted" "$w" "$(ratio "$w" "$hw")" "$(ratio "$w" "$ho")"
    [ -z "$failed" ] || echo "  runs that ended without their counters: $failed"
  }

  echo "-- $label: $(wine --version 2>/dev/null), display $DISPLAY"
  compare absent-text-xyz
  compare sorvane-marker
  exit 0
fi

runs=${1:-7}
SORVANE_JOBS=${SORVANE_JOBS:-6} "$root/scripts/build-windows.sh" sorvane-search \
  sorvane-window-search >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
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

cores=$(nproc)
echo "cores: $cores; medians of $runs runs"
echo "load before: $(uptime)"
bash "$0" --pinned "all cores" "$tree" "$runs"
[ "$cores" -gt 4 ] && taskset -c 0-3 bash "$0" --pinned "taskset -c 0-3" "$tree" "$runs"
[ "$cores" -gt 2 ] && taskset -c 0-1 bash "$0" --pinned "taskset -c 0-1" "$tree" "$runs"
echo "load after: $(uptime)"
echo "target: window / headless <= 1.3"
