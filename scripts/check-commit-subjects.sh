#!/usr/bin/env bash
# Fails when a commit subject is longer than 72 characters. The commits checked are those after
# BASE (b198892, the last commit before the rule began to be checked, or the first argument) up
# to HEAD: BASE and what came before it are published history and cannot be reworded. A clone
# that does not hold BASE (shallow, or another history) is not checked, and the script says so.
#
# Usage: scripts/check-commit-subjects.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:-b198892}
limit=72
# Characters, not bytes: a subject may hold Chinese.
export LC_ALL=C.UTF-8

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: not a git checkout"
  exit 0
fi
if ! base_commit=$(git rev-parse --verify --quiet "$base^{commit}"); then
  echo "skipped: commit $base is not in this clone's history"
  exit 0
fi
if ! git merge-base --is-ancestor "$base_commit" HEAD; then
  echo "skipped: commit $base is not an ancestor of HEAD"
  exit 0
fi
# A shallow clone may hold HEAD but not every commit between; then part of the range is unseen.
if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  echo "note: shallow clone; only the commits it holds after $base are checked"
fi

long=0
while IFS= read -r -d '' line; do
  hash=${line%% *}
  subject=${line#* }
  length=$(printf '%s' "$subject" | wc -m)
  if [ "$length" -gt "$limit" ]; then
    echo "commit $hash: subject of $length characters (at most $limit): $subject" >&2
    long=$((long + 1))
  fi
done < <(git log -z --format='%h %s' "$base_commit..HEAD")

if [ "$long" -gt 0 ]; then
  echo "$long commit subject(s) longer than $limit characters" >&2
  exit 1
fi
echo "commit subjects: at most $limit characters after $base"
