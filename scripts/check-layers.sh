#!/usr/bin/env bash
# Checks the layer table of docs/architecture.md against the sources: for each folder in the
# table, the project folders named in backticks in its "Uses" column must be exactly those
# whose headers its sources include ("#include" with quotes). A file belongs to the deepest
# folder of the table that holds it; an include that no folder of the table holds (the
# generated sorvane/Version.h) is not a layer. Exits non-zero and lists each difference.
#
# Usage: scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

doc=docs/architecture.md

# "folder<TAB>used folder ..." for each row of the table under "## Layers".
table=$(awk -F'|' '
  /^## / { inside = ($0 ~ /^## Layers/); next }
  inside && /^\| `/ {
    folder = $2; gsub(/[ `]/, "", folder)
    uses = ""
    rest = $4
    while (match(rest, /`[^`]*\/`/)) {
      uses = uses " " substr(rest, RSTART + 1, RLENGTH - 2)
      rest = substr(rest, RSTART + RLENGTH)
    }
    print folder "\t" uses
  }' "$doc")
if [ -z "$table" ]; then
  echo "$doc: no layer table under \"## Layers\"" >&2
  exit 1
fi
mapfile -t folders < <(cut -f1 <<<"$table")

# The deepest folder of the table that holds path, or nothing.
owner() {
  local best=""
  for folder in "${folders[@]}"; do
    if [[ $1 == "$folder"* && ${#folder} -gt ${#best} ]]; then
      best=$folder
    fi
  done
  printf '%s' "$best"
}

# The sources: the tracked ones, or every one outside the build folders without git.
sources() {
  if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -- '*.h' '*.cpp' '*.h.in' '*.rc.in'
  else
    find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \
      -o -name '*.rc.in' \) -print | sed 's|^\./||'
  fi
}

# "folder<TAB>used folder" for every include of one project folder by another.
actual=$(
  sources | while IFS= read -r file; do
    from=$(owner "$file")
    [ -n "$from" ] || continue
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r included; do
        to=$(owner "$included")
        if [ -n "$to" ] && [ "$to" != "$from" ]; then
          printf '%s\t%s\n' "$from" "$to"
        fi
      done
  done | sort -u
)
declared=$(awk -F'\t' '{ n = split($2, uses, " "); for (i = 1; i <= n; i++) print $1 "\t" uses[i] }' \
  <<<"$table" | sort -u)

status=0
while IFS=$'\t' read -r from to; do
  [ -n "$from" ] || continue
  echo "$doc: $from includes $to, which its \"Uses\" column does not name" >&2
  status=1
done < <(comm -23 <(printf '%s\n' "$actual") <(printf '%s\n' "$declared"))
while IFS=$'\t' read -r from to; do
  [ -n "$from" ] || continue
  echo "$doc: $from names $to in its \"Uses\" column but includes nothing from it" >&2
  status=1
done < <(comm -13 <(printf '%s\n' "$actual") <(printf '%s\n' "$declared"))
[ "$status" -eq 0 ] && echo "layers: $doc agrees with the includes"
exit "$status"
