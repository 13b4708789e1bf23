#!/usr/bin/env bash
# Formats every C++ source of the project with clang-format (version 14, as .clang-format is
# written for). With --check it changes nothing and fails, naming each file, when a source is
# not formatted. The sources are the tracked files, or in a copy without git every .cpp and .h
# outside the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$formatter" ] || { echo "clang-format is needed (package clang-format)" >&2; exit 2; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
    -type f -print)
fi

case "${1:-}" in
  --check) "$formatter" --dry-run --Werror "${sources[@]}" ;;
  "") "$formatter" -i "${sources[@]}" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
