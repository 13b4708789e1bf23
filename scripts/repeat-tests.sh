#!/usr/bin/env bash
# Runs chosen GoogleTest tests many times in a row and says how many runs failed, to catch a
# test that fails now and then. Natively (window tests on Qt's offscreen platform) or, with
# --wine, a Windows test executable under Wine in one prefix with code page 936 and a virtual
# display. With --busy N, N busy loops share the cores with the tests for the whole repeat.
#
#   scripts/repeat-tests.sh [--wine] [--runs N] [--cores N] [--busy N] EXE [GTEST_FILTER]
#   scripts/repeat-tests.sh build/dev/tests/ui/sorvane_window_tests
#   scripts/repeat-tests.sh --cores 4 --busy 4 build/dev/tests/walk/walk_tests 'ReadAhead*'
#   scripts/repeat-tests.sh --wine --runs 20 build/windows/tests/win32ui/win32_window_tests.exe
#
# --runs   how many times (default 50)
# --cores  pin the tests and the busy loops to the first N cores, or to a list such as 4-7
#          (default: every core)
# --busy   start N busy loops on those cores (default 0)
# The log of each failed run is kept in a folder the summary names. Exits 1 when a run failed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
wine=0 runs=50 cores=$(nproc) busy=0
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) wine=1; shift ;;
    --runs) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '7,10p' "$0" >&2; exit 2; }
exe=$(realpath "$1")
filter=${2:-*}
[ -f "$exe" ] || { echo "no test executable $1" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ && $busy =~ ^[0-9]+$ && $cores =~ ^[0-9][0-9,-]*$ ]] ||
  { echo "--runs takes a positive number, --busy a number, --cores a number or a list" >&2; exit 2; }
if [[ $cores =~ ^[1-9][0-9]*$ ]]; then cpus=0-$((cores - 1)); else cpus=$cores; fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-repeat.XXXXXX")
busy_pids=()
finish() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ $wine = 0 ] || wine_session_end
  # Only the failed runs' logs are worth keeping.
  find "$logs" -name 'run-*.log' ! -name '*.failed.log' -delete
  rmdir "$logs" 2>/dev/null || true
}
trap finish EXIT

if [ $wine = 1 ]; then
  . "$root/scripts/wine-session.sh"
  wine_session_begin
  runner=(wine "$exe")
else
  runner=(env QT_QPA_PLATFORM=offscreen "$exe")
fi

for ((i = 0; i < busy; i++)); do
  taskset -c "$cpus" bash -c 'while :; do :; done' &
  busy_pids+=($!)
done

failed=0
started=$(date +%s)
for ((run = 1; run <= runs; run++)); do
  log=$logs/run-$run.log
  if ! (cd "$(dirname "$exe")" &&
    timeout 600 taskset -c "$cpus" "${runner[@]}" --gtest_filter="$filter" --gtest_brief=1) \
    >"$log" 2>&1; then
    failed=$((failed + 1))
    mv "$log" "$logs/run-$run.failed.log"
    echo "run $run failed: $(grep -m 3 -E '^\[  FAILED  \]|Failure|timed out' \
      "$logs/run-$run.failed.log" | tr '\n' ' ')"
  fi
done

where=$([ $wine = 1 ] && echo "under Wine" || echo natively)
echo "$(basename "$exe") '$filter' $where on cores $cpus with $busy busy loops:" \
  "$failed of $runs runs failed ($(($(date +%s) - started)) s)"
[ $failed -eq 0 ] || echo "logs of the failed runs: $logs"
[ $failed -eq 0 ]
