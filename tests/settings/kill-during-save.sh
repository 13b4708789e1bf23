#!/usr/bin/env bash
# Kills a process that saves the settings file over and over (kill -9, at a random moment)
# ROUNDS times. After every kill the file must hold one whole content, never a part; after one
# more start of the program's settings code, no temporary file may be left beside it. Prints
# how many kills left a temporary file in between, which only a kill between naming the new
# file and renaming it over the old one can do.
#
# Usage: tests/settings/kill-during-save.sh SAVE_LOOP_EXECUTABLE [ROUNDS]   (default 300)
set -euo pipefail

loop=$1
rounds=${2:-300}
folder=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-kill.XXXXXX")
trap 'rm -rf "$folder"' EXIT
file=$folder/sorvane.ini

# One whole save first, so that every check has a file to look at.
"$loop" save "$file" &
saver=$!
until "$loop" check "$file"; do sleep 0.01; done
kill -9 "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true

torn=0
seen_between=0
for ((round = 1; round <= rounds; round++)); do
  "$loop" save "$file" &
  saver=$!
  sleep "0.0$((RANDOM % 40 + 5))"
  kill -9 "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  if ! "$loop" check "$file"; then
    torn=$((torn + 1))
    echo "round $round: the file is not one whole content" >&2
  fi
  if compgen -G "$file.tmp*" >/dev/null; then
    seen_between=$((seen_between + 1))
  fi
done

"$loop" start "$file"
left=$(find "$folder" -mindepth 1 -name 'sorvane.ini.tmp*' | wc -l)
echo "kills: $rounds, torn files: $torn, kills that left a temporary file until the next start:" \
  "$seen_between, temporary files after one more start: $left"
[ "$torn" -eq 0 ] && [ "$left" -eq 0 ]
