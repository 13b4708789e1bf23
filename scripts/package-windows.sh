#!/usr/bin/env bash
# Makes the portable Windows archive sorvane-<version>-windows.zip: a folder sorvane-<version>
# holding the window sorvane.exe and the command-line search sorvane-search.exe, both stripped
# of their debugging sections, the licence LICENSE.txt, a short read-me, and
# sorvane-<version>.sha256 with the SHA-256 sums of those four; beside the archive,
# sorvane-<version>-windows.zip.sha256 holds the archive's own sum. Nothing else is needed, as
# the programs use no DLL beyond those of Windows itself. Checks that both are 64-bit
# executables, the window a GUI and the search a console program, importing only system
# DLLs, and lists the archive it made.
#
# Usage: scripts/package-windows.sh [EXE] [OUTPUT_FOLDER]
#   EXE            the Windows window (default: build/windows/sorvane.exe); sorvane-search.exe
#                  is taken from the same folder
#   OUTPUT_FOLDER  where the archive goes (default: the folder of EXE)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/windows/sorvane.exe}
[ -f "$exe" ] || { echo "no $exe: build the Windows window first" >&2; exit 2; }
output=$(cd "${2:-$(dirname "$exe")}" && pwd)
version=$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in $root/CMakeLists.txt" >&2; exit 1; }

search_exe=$(dirname "$exe")/sorvane-search.exe
[ -f "$search_exe" ] || { echo "no $search_exe: build sorvane-search first" >&2; exit 2; }

# A DLL of the compiler's runtime or of Qt would make the archive need more than itself.
objdump=x86_64-w64-mingw32-objdump
check_exe() {  # EXE SUBSYSTEM WHAT
  local headers foreign
  headers=$("$objdump" -p "$1")
  grep -q '^Magic.*20b' <<<"$headers" || { echo "$1 is not a 64-bit Windows executable" >&2; exit 1; }
  grep -Eq "^Subsystem[[:space:]]+0*$2[[:space:]]" <<<"$headers" ||
    { echo "$1 is not a $3 (subsystem $2)" >&2; exit 1; }
  foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" |
    grep -Eiv '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|advapi32|uxtheme|dwmapi|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$' || true)
  [ -z "$foreign" ] || { echo "$1 needs DLLs Windows does not have: $foreign" >&2; exit 1; }
}
check_exe "$exe" 2 "GUI program"
check_exe "$search_exe" 3 "console program"

name=sorvane-$version-windows
stage=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
folder=$stage/sorvane-$version
mkdir "$folder"
x86_64-w64-mingw32-strip -o "$folder/sorvane.exe" "$exe"
x86_64-w64-mingw32-strip -o "$folder/sorvane-search.exe" "$search_exe"
# Notepad before Windows 10 shows a file of LF lines as one line.
sed 's/$/\r/' "$root/LICENSE" >"$folder/LICENSE.txt"
sed "s/@VERSION@/$version/" "$root/packaging/windows/README.txt" >"$folder/README.txt"
(cd "$folder" && sha256sum LICENSE.txt README.txt sorvane-search.exe sorvane.exe |
  sed 's/$/\r/' >"sorvane-$version.sha256")
rm -f "$output/$name.zip" "$output/$name.zip.sha256"
(cd "$stage" && cmake -E tar cf "$output/$name.zip" --format=zip "sorvane-$version")
(cd "$output" && sha256sum "$name.zip" >"$name.zip.sha256")

listed=$(cd "$stage" && cmake -E tar tf "$output/$name.zip" | grep -v '/$' | sort | tr '\n' ' ')
wanted=""
for file in LICENSE.txt README.txt sorvane-$version.sha256 sorvane-search.exe sorvane.exe; do
  wanted+="sorvane-$version/$file "
done
[ "$listed" = "$wanted" ] || { echo "the archive holds: $listed" >&2; exit 1; }
# What was packed is what the sums name, and the programs lost their debugging sections.
(cd "$folder" && tr -d '\r' <"sorvane-$version.sha256" | sha256sum --quiet -c -) ||
  { echo "the archive's sums do not match its files" >&2; exit 1; }
for packed in "$folder/sorvane.exe" "$folder/sorvane-search.exe"; do
  if "$objdump" -h "$packed" | grep -q '\.debug_'; then
    echo "$packed keeps debugging sections" >&2
    exit 1
  fi
done
echo "$output/$name.zip ($(stat -c %s "$output/$name.zip") bytes): $listed"
