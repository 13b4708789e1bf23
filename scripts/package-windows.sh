#!/usr/bin/env bash
# Makes the portable Windows archive sorvane-<version>-windows.zip: a folder sorvane-<version>
# holding sorvane.exe and a short read-me, and nothing else, since the program needs no DLL
# beyond those of Windows itself. Checks that the program is a 64-bit GUI executable that
# imports only system DLLs, and lists the archive it made.
#
# Usage: scripts/package-windows.sh [EXE] [OUTPUT_FOLDER]
#   EXE            the Windows window (default: build/windows/sorvane.exe)
#   OUTPUT_FOLDER  where the archive goes (default: the folder of EXE)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/windows/sorvane.exe}
[ -f "$exe" ] || { echo "no $exe: build the Windows window first" >&2; exit 2; }
output=$(cd "${2:-$(dirname "$exe")}" && pwd)
version=$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in $root/CMakeLists.txt" >&2; exit 1; }

# A DLL of the compiler's runtime or of Qt would make the archive need more than itself.
objdump=x86_64-w64-mingw32-objdump
headers=$("$objdump" -p "$exe")
grep -q '^Magic.*20b' <<<"$headers" || { echo "$exe is not a 64-bit Windows executable" >&2; exit 1; }
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" ||
  { echo "$exe is not a GUI program (subsystem 2)" >&2; exit 1; }
foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" |
  grep -Eiv '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|advapi32|uxtheme|dwmapi|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$' || true)
[ -z "$foreign" ] || { echo "$exe needs DLLs Windows does not have: $foreign" >&2; exit 1; }

name=sorvane-$version-windows
stage=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/sorvane-$version"
cp "$exe" "$stage/sorvane-$version/sorvane.exe"
sed "s/@VERSION@/$version/" "$root/packaging/windows/README.txt" >"$stage/sorvane-$version/README.txt"
rm -f "$output/$name.zip"
(cd "$stage" && cmake -E tar cf "$output/$name.zip" --format=zip "sorvane-$version")

listed=$(cd "$stage" && cmake -E tar tf "$output/$name.zip" | grep -v '/$' | sort | tr '\n' ' ')
[ "$listed" = "sorvane-$version/README.txt sorvane-$version/sorvane.exe " ] ||
  { echo "the archive holds: $listed" >&2; exit 1; }
echo "$output/$name.zip: $listed"
