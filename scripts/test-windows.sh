#!/usr/bin/env bash
# Cross-builds the Windows program, the core and their GoogleTest tests with mingw-w64
# (scripts/build-windows.sh), and runs every test executable under Wine in a fresh prefix whose
# ANSI code page is 936 (Simplified Chinese), on a virtual X display for the window tests.
# Exits non-zero when a test fails.
#
# Usage: scripts/test-windows.sh            (build folder: build/windows)
# Needs: g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64, wine, wine64, fonts-wine,
# locales, xvfb, googletest.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

echo "== Building for Windows in $build"
"$root/scripts/build-windows.sh" all

echo "== Preparing a Wine prefix with code page 936 and a virtual display"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin
work=$wine_work
echo "display $DISPLAY, prefix $WINEPREFIX"

# Unix links, which Wine shows as reparse points (its CreateSymbolicLinkW makes none).
links=$work/links
mkdir -p "$links/target"
echo x >"$links/target/f.txt"
ln -s target "$links/link"
ln -s target/f.txt "$links/filelink"
ln -s gone "$links/dangling"
ln -s .. "$links/target/back"
export SORVANE_LINK_FIXTURE="Z:${links//\//\\}"
# The settings file kept among dotfiles: a link to it, and one to a file not yet there.
settings_links=$work/settings-links
mkdir -p "$settings_links/dotfiles"
ln -s dotfiles/sorvane.ini "$settings_links/sorvane.ini"
ln -s dotfiles/new.ini "$settings_links/dangling.ini"
export SORVANE_SETTINGS_LINK_FIXTURE="Z:${settings_links//\//\\}"

# A drive whose root holds a copy of the platform tests, for the program folder at a root.
mkdir -p "$work/drive"
ln -s "$work/drive" "$WINEPREFIX/dosdevices/y:"

# Every GoogleTest executable of the build (they all carry GoogleTest's flag names).
mapfile -t tests < <(find "$build/tests" -name '*.exe' | sort | while read -r exe; do
  if grep -qa 'gtest_filter' "$exe"; then echo "$exe"; fi
done)
[ ${#tests[@]} -gt 0 ] || { echo "no test executables found in $build/tests" >&2; exit 1; }

failed=0
test_env=()  # extra environment for the next run_test
# Wine's client library prints this when the connection to its server breaks off under a
# running program: Wine failed, and the test's own result is unknown.
wine_lost='^wine client error:'
run_test() {  # label, working folder, executable, arguments...
  local label=$1 folder=$2 exe=$3
  shift 3
  local log status=0
  log=$work/$(basename "$exe" .exe).$RANDOM.log
  (cd "$folder" && env "${test_env[@]}" wine "$exe" "$@") >"$log" 2>&1 || status=$?
  echo "-- $label"
  if [ $status -ne 0 ] && grep -qE "$wine_lost" "$log"; then
    # Once, seen on a loaded machine; a second loss in a row fails like any test.
    echo "   Wine lost its server ($(grep -m 1 -E "$wine_lost" "$log")); run again"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    status=0
    (cd "$folder" && env "${test_env[@]}" wine "$exe" "$@") >"$log" 2>&1 || status=$?
  fi
  if [ $status -ne 0 ]; then
    cat "$log"
    echo "FAILED: $label (exit $status)"
    failed=1
  else
    grep -E '^\[(==========|  PASSED  |  SKIPPED |  FAILED  )\]' "$log" | grep -v 'Running' || true
  fi
}

echo "== Running ${#tests[@]} test executables under Wine ($(wine --version 2>/dev/null))"
for exe in "${tests[@]}"; do
  run_test "$(basename "$exe")" "$(dirname "$exe")" "$exe"
done
platform_tests=$(printf '%s\n' "${tests[@]}" | grep '/win32_platform_tests.exe$' || true)
if [ -n "$platform_tests" ]; then
  cp "$platform_tests" "$work/drive/"
  test_env=('SORVANE_EXPECT_DRIVE_ROOT=Y:\')
  run_test "win32_platform_tests.exe at the root of drive Y:" "$work/drive" \
    'Y:\win32_platform_tests.exe' --gtest_filter='Win32Program.*'
  test_env=()
fi

window_tests=$(printf '%s\n' "${tests[@]}" | grep '/win32_window_tests.exe$' || true)
if [ -n "$window_tests" ]; then
  # The window again on a display of 144 DPI (150 %), as Wine's LogPixels sets it for the
  # programs started after it.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wineserver -w
  test_env=(SORVANE_EXPECT_DPI=144)
  run_test "win32_window_tests.exe at 144 DPI" "$(dirname "$window_tests")" "$window_tests"
  test_env=()
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  wineserver -w
fi

# The threaded run under Wine's heap checks: a worker that frees what the system freed before
# it (per-thread storage at a thread's end) shows as a heap warning, often without a crash.
heap_check() {  # label, executable, arguments...
  local label=$1 exe=$2 log=$work/heap.$RANDOM.log status=0
  shift 2
  (cd "$work" && WINEDEBUG=warn+heap wine "$exe" "$@") >"$log" 2>&1 || status=$?
  local warnings
  warnings=$(grep -cE ':(warn|err):heap:' "$log" || true)
  echo "-- $label under WINEDEBUG=warn+heap: exit $status, $warnings heap warnings"
  if [ "$warnings" -ne 0 ] || [ $status -gt 1 ]; then
    grep -E ':(warn|err):heap:' "$log" | head -n 5
    tail -n 5 "$log"
    echo "FAILED: $label under the heap checks"
    failed=1
  fi
}
walk_tests=$(printf '%s\n' "${tests[@]}" | grep '/walk_tests.exe$' || true)
if [ -n "$walk_tests" ]; then
  heap_check "walk_tests.exe, threaded runs" "$walk_tests" \
    --gtest_filter='BoundedQueue*:FileAnswersBoard*:*ManyWorkers*:ReadAhead*'
fi
if [ -f "$build/sorvane-search.exe" ]; then
  heap_tree=$work/heap-tree
  for i in $(seq 20); do
    mkdir -p "$heap_tree/$i"
    for j in $(seq 50); do echo "needle $j" >"$heap_tree/$i/$j.txt"; done
  done
  heap_check "sorvane-search.exe --threads 8" "$build/sorvane-search.exe" \
    --threads 8 --subfolders "Z:${heap_tree//\//\\}" txt needle
fi
if [ -f "$build/sorvane-search.exe" ]; then
  echo "-- sorvane-search.exe, as scripts run it"
  bash "$root/tests/cli/cli-test.sh" --wine "$build/sorvane-search.exe" || failed=1
fi

echo "== Windows tests took $(elapsed)"
if [ $failed -ne 0 ]; then
  echo "Some Windows tests failed." >&2
  exit 1
fi
echo "All Windows tests passed."
