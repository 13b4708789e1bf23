#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 (CMake preset "windows"): one statically
# linked GUI executable, build/windows/sorvane.exe, with the version, icon group and manifest
# built in and nothing beside it. Lists the DLLs it imports and fails when one of them does
# not ship with Windows.
#
# Usage: scripts/build-windows.sh [TARGET...]   (default: sorvane; "all" builds the tests too)
# Needs: cmake, ninja-build, g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(sorvane)

cmake --preset windows -Wno-dev >/dev/null
cmake --build --preset windows -j "${SORVANE_JOBS:-$(nproc)}" --target "${targets[@]}"

exe=build/windows/sorvane.exe
[ -f "$exe" ] || exit 0
# The DLLs every Windows since XP carries; anything else would have to be shipped beside it.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|ole32|msvcrt|advapi32)\.dll$'
mapfile -t imports < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "$exe imports: ${imports[*]}"
for dll in "${imports[@]}"; do
  if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -qE "$system_dlls"; then
    echo "$exe needs $dll, which Windows does not ship" >&2
    exit 1
  fi
done
