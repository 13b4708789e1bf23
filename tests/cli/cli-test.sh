#!/usr/bin/env bash
# The command-line search as scripts see it: exit statuses, the counters line, options, and
# names that are not valid UTF-8 printed as their bytes.
# Usage: cli-test.sh PATH_TO_SORVANE_SEARCH
set -uo pipefail

tool=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-cli-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_status NAME STATUS ARGS...: runs the tool, keeps its output in $out and $err.
expect_status() {
  local name=$1 wanted=$2 status
  shift 2
  "$tool" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ "$status" -eq "$wanted" ] || fail "$name: exit status $status, wanted $wanted (stderr: $err)"
}

tree=$work/tree
mkdir -p "$tree/sub"
printf 'x \xe4\xb8\xad\xe6\x96\x87 y' >"$tree/utf8.txt"
printf '\xff\xfe\x2d\x4e\x87\x65' >"$tree/utf16.txt"
printf '\xd6\xd0\xce\xc4' >"$tree/gb.txt"
printf 'nothing here' >"$tree/plain.txt"
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/sub/deep.txt"
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/$(printf 'bad\xff\xfename').txt"
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/skipped.dat"

# --- found, not found, and the lines scripts read
expect_status "found in three decodings" 0 "$tree" txt 中文
[ "$(sed -n '$p' <<<"$out" | sed 's/seconds=[0-9]*\.[0-9][0-9][0-9]$/seconds=S/')" = \
  "folders=1 files=5 found=4 doubtful=0 seconds=S" ] || fail "counters line: $(tail -n 1 <<<"$out")"
for name in utf8 utf16 gb; do
  grep -qxF "$tree/$name.txt" <<<"$out" || fail "result line for $name.txt missing: $out"
done

expect_status "nothing found" 1 "$tree" txt absent-text
[ "$out" = "${out#*found=0 }" ] && fail "no counters line when nothing is found: $out"

expect_status "subfolders" 0 --subfolders "$tree" txt 中文
grep -qxF "$tree/sub/deep.txt" <<<"$out" || fail "--subfolders does not reach sub/: $out"
expect_status "old argument order" 0 "$tree" txt 中文 --subfolders
grep -qxF "$tree/sub/deep.txt" <<<"$out" || fail "trailing --subfolders ignored: $out"

# --- any number of threads prints what one thread prints, line for line
expect_status "one thread" 0 --subfolders --threads 1 "$tree" '*' 中文
sed '$d' "$work/out" >"$work/one-thread"
for threads in 2 8; do
  expect_status "$threads threads" 0 --subfolders --threads "$threads" "$tree" '*' 中文
  sed '$d' "$work/out" | cmp -s - "$work/one-thread" || fail "--threads $threads differs from 1"
done
expect_status "no thread count" 2 "$tree" txt x --threads
expect_status "zero threads" 2 --threads 0 "$tree" txt x
expect_status "thread count not a number" 2 --threads many "$tree" txt x

# --- "!" elements of the extension list leave folders out of the walk and its counters
site=$work/site
mkdir -p "$site/.git/objects" "$site/vendor/lib" "$site/src"
for file in a.php .git/objects/b.php vendor/lib/c.php src/d.js src/e.min.js; do
  printf needle >"$site/$file"
done
expect_status "skipped folders" 0 --subfolders "$site" 'php,js,!.git,!vendor,!*.min.js' needle
[ "$(sed -n '$p' <<<"$out" | sed 's/ seconds=.*//')" = "folders=2 files=2 found=2 doubtful=0" ] ||
  fail "skipped folders counted: $(tail -n 1 <<<"$out")"

# --- a name that is not UTF-8 comes out as the bytes on disk, not as U+FFFD
expect_status "raw-byte name" 0 "$tree" txt 中文
printf '%s/bad\xff\xfename.txt\n' "$tree" >"$work/wanted-line"
grep -qxFf "$work/wanted-line" "$work/out" || fail "raw-byte name not printed as its bytes"
grep -q $'\xef\xbf\xbd' "$work/out" && fail "a replacement character was printed"

# --- every matching line, the decoding after each path, doubtful matches counted apart
mixed=$work/mixed
mkdir -p "$mixed"
printf 'one\r\n\xe4\xb8\xad\xe6\x96\x87 a\r\nthree \xe4\xb8\xad\xe6\x96\x87\n' >"$mixed/u8.txt"
printf 'x\n\xd6\xd0\xce\xc4\n' >"$mixed/gb.txt"
printf '\xff\xfe\x2d\x4e\x87\x65' >"$mixed/u16.txt"
expect_status "--lines" 0 --lines "$mixed" txt 中文
sed '$d' <<<"$out" | LC_ALL=C sort >"$work/lines"
printf '%s\n' "$mixed/gb.txt:2:中文" "$mixed/u16.txt:1:中文" "$mixed/u8.txt:2:中文 a" \
  "$mixed/u8.txt:3:three 中文" | LC_ALL=C sort | cmp -s - "$work/lines" ||
  fail "--lines: $(cat "$work/lines")"
expect_status "--show-decoding" 0 --show-decoding "$mixed" txt 中文
for row in gb.txt:GB2312 u16.txt:UTF-16LE u8.txt:UTF-8; do
  grep -qxF "$mixed/$row" <<<"$out" || fail "--show-decoding lacks $row: $out"
done
expect_status "--lines --show-decoding" 0 --lines --show-decoding "$mixed" txt 中文
grep -qxF "$mixed/gb.txt:GB2312:2:中文" <<<"$out" || fail "--lines --show-decoding: $out"
printf 'if (a) x = bb /f;\n' >"$mixed/slash.js"
printf '\xe6\x98\xaf /f\n' >"$mixed/both.js"
expect_status "doubtful" 0 --show-decoding "$mixed" js 是
grep -qxF "$mixed/slash.js:UTF-16LE?" <<<"$out" || fail "doubtful match not marked: $out"
grep -qxF "$mixed/both.js:UTF-8" <<<"$out" || fail "doubtful gives way to UTF-8: $out"
grep -q ' found=2 doubtful=1 ' <<<"$out" || fail "doubtful not counted apart: $out"

# --- bad usage and missing folders: status 2, a message, no counters
expect_status "no arguments" 2
expect_status "two operands" 2 "$tree" txt
expect_status "four operands" 2 "$tree" txt a b
expect_status "unknown option" 2 --frobnicate "$tree" txt x
expect_status "missing folder" 2 "$work/no-such-folder" txt x
[ -n "$err" ] && [ -z "$out" ] || fail "missing folder: wanted a message and no output"
expect_status "a file is not a folder" 2 "$tree/plain.txt" txt x
expect_status "blank folder" 2 "   " txt x
expect_status "empty extension list" 2 "$tree" "" x
expect_status "empty text" 2 "$tree" txt ""

# --- a text that looks like an option, after --
printf -- '--flag--' >"$tree/opt.txt"
expect_status "text after --" 0 -- "$tree" txt --flag--
grep -qxF "$tree/opt.txt" <<<"$out" || fail "-- does not end the options: $out"

# --- help and version go to standard output and succeed
expect_status "--help" 0 --help
grep -q '^usage: sorvane-search' <<<"$out" || fail "--help prints no usage: $out"
expect_status "--version" 0 --version
grep -Eq '^sorvane-search [0-9]+\.[0-9]+\.[0-9]+' <<<"$out" || fail "--version: $out"

[ "$failures" -eq 0 ] && echo "all command-line cases pass"
exit $((failures > 0))
