#!/usr/bin/env bash
# Runs the Windows headless program many times under Wine on a tree of 50,000 files that all
# hold the text, with Wine's crash dialog off and a timeout for each run, on 2 cores and on all
# of them, and counts the runs that crashed (an exit status above 2), hung (the timeout), cut
# their output short (fewer than 50,000 result lines) or printed a heap warning
# (WINEDEBUG=warn+heap). Target: none of any kind.
#
# usage: bench/windows-threads-stress.sh [BUILD_FOLDER] [RUNS] [THREADS]
#   BUILD_FOLDER  the Windows build holding sorvane-search.exe (default: build/windows)
#   RUNS          runs on each core set (default: 30)
#   THREADS       --threads for each run (default: 32, more workers than cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
runs=${2:-30}
threads=${3:-32}
exe=$build/sorvane-search.exe
[ -f "$exe" ] || { echo "no $exe: run scripts/build-windows.sh first" >&2; exit 2; }

. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin
# No crash dialog: a crash ends the process at once with its status.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
tree=$wine_work/tree
for i in $(seq 100); do
  mkdir -p "$tree/$i"
  for j in $(seq 500); do echo "needle $j" >"$tree/$i/$j.txt"; done
done
folder="Z:${tree//\//\\}"

last=$(($(nproc) - 1))
for cores in 0-1 "0-$last"; do
  crashes=0 hangs=0 cut=0 warned=0
  for _ in $(seq "$runs"); do
    status=0
    WINEDEBUG=warn+heap timeout 120 taskset -c "$cores" wine "$exe" --threads "$threads" \
      --subfolders "$folder" txt needle >"$wine_work/out" 2>"$wine_work/err" || status=$?
    if [ $status -eq 124 ]; then
      hangs=$((hangs + 1))
    elif [ $status -gt 2 ]; then
      crashes=$((crashes + 1))
    fi
    # One path a line, one line for each file: every file holds the text.
    [ "$(wc -l <"$wine_work/out")" -ge 50000 ] || cut=$((cut + 1))
    if grep -qE ':(warn|err):heap:' "$wine_work/err"; then warned=$((warned + 1)); fi
  done
  echo "cores $cores, --threads $threads, $runs runs: $crashes crashes, $hangs hangs," \
    "$cut cut short, $warned with heap warnings (load average $(cut -d' ' -f1-3 /proc/loadavg))"
done
