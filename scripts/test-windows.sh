#!/usr/bin/env bash
# Cross-compiles the core and its GoogleTest tests for Windows with mingw-w64, compiles the
# resource script with windres, and runs every test executable under Wine in a fresh prefix
# whose ANSI code page is 936 (Simplified Chinese). Exits non-zero when a test fails.
#
# Usage: scripts/test-windows.sh            (build folder: build/mingw, or $SORVANE_WINDOWS_BUILD)
# Needs: g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64, wine, wine64, locales, googletest.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${SORVANE_WINDOWS_BUILD:-$root/build/mingw}
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer dialogs while the prefix is made; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Building for Windows in $build"
cmake -S "$root" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Debug \
  -DSORVANE_BUILD_UI=OFF -DSORVANE_BUILD_BENCH=OFF \
  -DSORVANE_WARNINGS_AS_ERRORS="${SORVANE_WARNINGS_AS_ERRORS:-ON}" >/dev/null
cmake --build "$build"

echo "== Compiling the resource script with windres"
x86_64-w64-mingw32-windres -O coff -i "$build/resources/sorvane.rc" -o "$work/sorvane.res.o"
echo "resource script compiled: $(stat -c %s "$work/sorvane.res.o") bytes"

# Code page 936 comes from the locale Wine starts in. The zh_CN.UTF-8 locale is compiled into
# the scratch folder (LOCPATH), so the system's locales stay as they are; UTF-8 keeps Chinese
# file names intact on the Unix side.
echo "== Preparing a Wine prefix with code page 936"
mkdir -p "$work/locale"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null ||
  [ -e "$work/locale/zh_CN.UTF-8/LC_CTYPE" ] || { echo "localedef zh_CN.UTF-8 failed" >&2; exit 1; }
export LOCPATH=$work/locale
{ export LC_ALL=zh_CN.UTF-8; } 2>/dev/null  # bash itself cannot load it; Wine can
unset LANGUAGE
wineboot --init >/dev/null 2>&1
wineserver -w

# Unix links, which Wine shows as reparse points (its CreateSymbolicLinkW makes none).
links=$work/links
mkdir -p "$links/target"
echo x >"$links/target/f.txt"
ln -s target "$links/link"
ln -s target/f.txt "$links/filelink"
ln -s gone "$links/dangling"
ln -s .. "$links/target/back"
export SORVANE_LINK_FIXTURE="Z:${links//\//\\}"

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
run_test() {  # label, working folder, executable, arguments...
  local label=$1 folder=$2 exe=$3
  shift 3
  local log status=0
  log=$work/$(basename "$exe" .exe).$RANDOM.log
  (cd "$folder" && env "${test_env[@]}" wine "$exe" "$@") >"$log" 2>&1 || status=$?
  echo "-- $label"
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

echo "== Windows tests took $(elapsed)"
if [ $failed -ne 0 ]; then
  echo "Some Windows tests failed." >&2
  exit 1
fi
echo "All Windows tests passed."
