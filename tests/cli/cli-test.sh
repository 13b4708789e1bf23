#!/usr/bin/env bash
# The command-line search as scripts see it: paths alone on standard output, the counters
# behind --stats, exit statuses, option forms, messages for what cannot be read, write errors,
# and names that are not valid UTF-8 printed as their bytes.
# Usage: cli-test.sh PATH_TO_SORVANE_SEARCH
#        cli-test.sh --wine PATH_TO_SORVANE_SEARCH.EXE   (in a Wine session; POSIX-only cases skip)
set -uo pipefail

wine=false
if [ "$1" = --wine ]; then
  wine=true
  shift
fi
tool=("$1")
$wine && tool=(wine "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-cli-test.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The path the tool is given and prints for a Unix path: under Wine its Z: drive form.
native() {
  if $wine; then
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
  else
    printf '%s' "$1"
  fi
}

# expect_status NAME STATUS ARGS...: runs the tool, keeps its output in $out and $err.
expect_status() {
  local name=$1 wanted=$2 status
  shift 2
  "${tool[@]}" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ "$status" -eq "$wanted" ] || fail "$name: exit status $status, wanted $wanted (stderr: $err)"
}

# expect_message NAME PATTERN: standard error is one line matching the extended regex.
expect_message() {
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eq "$2" "$work/err" ||
    fail "$1: wanted a message like '$2', got: $err"
}

tree=$work/tree
T=$(native "$tree")
sep='/'
$wine && sep='\'
mkdir -p "$tree/sub"
printf 'x \xe4\xb8\xad\xe6\x96\x87 y' >"$tree/utf8.txt"
printf '\xff\xfe\x2d\x4e\x87\x65' >"$tree/utf16.txt"
printf '\xd6\xd0\xce\xc4' >"$tree/gb.txt"
printf 'nothing here' >"$tree/plain.txt"
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/sub/deep.txt"
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/skipped.dat"

# --- paths alone on standard output; the counters on standard error with --stats
expect_status "found in three decodings" 0 "$T" txt 中文
for name in utf8 utf16 gb; do
  grep -qxF "$T$sep$name.txt" <<<"$out" || fail "result line for $name.txt missing: $out"
done
[ "$(wc -l <<<"$out")" -eq 3 ] || fail "standard output holds more than the 3 paths: $out"
[ -z "$err" ] || fail "standard error without --stats: $err"
expect_status "--stats" 0 --stats "$T" txt 中文
[ "$(sed 's/seconds=[0-9]*\.[0-9][0-9][0-9]$/seconds=S/' <<<"$err")" = \
  "folders=1 files=4 found=3 doubtful=0 seconds=S" ] || fail "counters line: $err"
[ "$(wc -l <<<"$out")" -eq 3 ] || fail "--stats wrote to standard output: $out"

expect_status "nothing found" 1 "$T" txt absent-text
[ -z "$out$err" ] || fail "nothing found, yet output: $out $err"

# --- option forms, GNU style: short, bundled, attached and "=" values, anywhere on the line
while read -r name args; do
  # shellcheck disable=SC2086
  expect_status "$name" 0 $args "$T" txt 中文
  grep -qxF "$T${sep}sub${sep}deep.txt" <<<"$out" || fail "$name does not reach sub: $out"
done <<'ROWS'
LongSubfolders --subfolders
ShortSubfolders -r
ThreadsAfterEquals -r --threads=2
ThreadsInNextWord --threads 2 -r
ShortThreadsAttached -rj2
ShortThreadsNextWord -j 1 -r
ROWS
expect_status "option after the operands" 0 "$T" txt 中文 --subfolders
grep -qxF "$T${sep}sub${sep}deep.txt" <<<"$out" || fail "trailing --subfolders ignored: $out"
for word in -h --help; do
  expect_status "$word" 0 "$word"
  grep -q '^usage: sorvane-search' <<<"$out" || fail "$word prints no usage: $out"
done
for word in -V --version; do
  expect_status "$word" 0 "$word"
  grep -Eq '^sorvane-search [0-9]+\.[0-9]+\.[0-9]+' <<<"$out" || fail "$word: $out"
done
while read -r name args; do
  # shellcheck disable=SC2086
  expect_status "$name" 2 $args
  [ -z "$out" ] && grep -q '^sorvane-search: ' <<<"$err" ||
    fail "$name: wanted a message and no output, got: $out / $err"
done <<'ROWS'
NoArguments
UnknownLongOption --frobnicate . txt x
UnknownShortOption -x . txt x
ValueGivenToAFlag --subfolders=yes . txt x
NoThreadCount . txt x --threads
ZeroThreads --threads=0 . txt x
ThreadCountNotANumber -j many . txt x
TwoOperands . txt
FourOperands . txt a b
ROWS

# --- any number of threads prints what one thread prints, line for line
expect_status "one thread" 0 -r --threads 1 "$T" '*' 中文
cp "$work/out" "$work/one-thread"
for threads in 2 8; do
  expect_status "$threads threads" 0 -r --threads "$threads" "$T" '*' 中文
  cmp -s "$work/out" "$work/one-thread" || fail "--threads $threads differs from 1"
done

# --- "!" elements of the extension list leave folders out of the walk and its counters
site=$work/site
mkdir -p "$site/.git/objects" "$site/vendor/lib" "$site/src"
for file in a.php .git/objects/b.php vendor/lib/c.php src/d.js src/e.min.js; do
  printf needle >"$site/$file"
done
expect_status "skipped folders" 0 -r --stats "$(native "$site")" 'php,js,!.git,!vendor,!*.min.js' \
  needle
[ "$(sed 's/ seconds=.*//' <<<"$err")" = "folders=2 files=2 found=2 doubtful=0" ] ||
  fail "skipped folders counted: $err"

# --- every matching line, the decoding after each path, doubtful matches counted apart
mixed=$work/mixed
M=$(native "$mixed")
mkdir -p "$mixed"
printf 'one\r\n\xe4\xb8\xad\xe6\x96\x87 a\r\nthree \xe4\xb8\xad\xe6\x96\x87\n' >"$mixed/u8.txt"
printf 'x\n\xd6\xd0\xce\xc4\n' >"$mixed/gb.txt"
printf '\xff\xfe\x2d\x4e\x87\x65' >"$mixed/u16.txt"
expect_status "--lines" 0 --lines "$M" txt 中文
LC_ALL=C sort "$work/out" | tr -d '\r' >"$work/lines"
printf '%s\n' "$M${sep}gb.txt:2:中文" "$M${sep}u16.txt:1:中文" "$M${sep}u8.txt:2:中文 a" \
  "$M${sep}u8.txt:3:three 中文" | LC_ALL=C sort | cmp -s - "$work/lines" ||
  fail "--lines: $(cat "$work/lines")"
expect_status "--show-decoding" 0 --show-decoding "$M" txt 中文
for row in gb.txt:GB2312 u16.txt:UTF-16LE u8.txt:UTF-8; do
  grep -qxF "$M$sep$row" <<<"$out" || fail "--show-decoding lacks $row: $out"
done
expect_status "--lines --show-decoding" 0 --lines --show-decoding "$M" txt 中文
grep -qxF "$M${sep}gb.txt:GB2312:2:中文" <<<"$out" || fail "--lines --show-decoding: $out"
printf 'if (a) x = bb /f;\n' >"$mixed/slash.js"
printf '\xe6\x98\xaf /f\n' >"$mixed/both.js"
expect_status "doubtful" 0 --show-decoding --stats "$M" js 是
grep -qxF "$M${sep}slash.js:UTF-16LE?" <<<"$out" || fail "doubtful match not marked: $out"
grep -qxF "$M${sep}both.js:UTF-8" <<<"$out" || fail "doubtful gives way to UTF-8: $out"
grep -q ' found=2 doubtful=1 ' <<<"$err" || fail "doubtful not counted apart: $err"

# --- -0 ends each path with NUL, so a name holding a newline stays one name
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/sub/two
lines.txt"
if ! $wine; then
  "${tool[@]}" -0 "$T/sub" txt 中文 >"$work/null" 2>/dev/null
  printf '%s\0%s\0' "$T/sub/two
lines.txt" "$T/sub/deep.txt" | sort -z >"$work/wanted"
  sort -z "$work/null" | cmp -s - "$work/wanted" || fail "-0 output: $(od -c "$work/null")"
fi
"${tool[@]}" --null "$T" txt 中文 >"$work/null" 2>/dev/null
[ "$(tr -cd '\0' <"$work/null" | wc -c)" -eq 3 ] && [ "$(tr -cd '\n' <"$work/null" | wc -c)" -eq 0 ] ||
  fail "--null does not end each of 3 paths with NUL: $(od -c "$work/null" | head)"

# --- missing folders and empty inputs: status 2, a message, no output
expect_status "missing folder" 2 "$(native "$work/no-such-folder")" txt x
expect_message "missing folder" "^sorvane-search: .*no-such-folder: no such folder$"
[ -z "$out" ] || fail "missing folder printed: $out"
expect_status "a file is not a folder" 2 "$T${sep}plain.txt" txt x
expect_message "a file is not a folder" "plain.txt: no such folder$"
expect_status "blank folder" 2 "   " txt x
expect_status "empty extension list" 2 "$T" "" x
expect_status "empty text" 2 "$T" txt ""

# --- a text that looks like an option, after --
printf -- '--flag--' >"$tree/opt.txt"
expect_status "text after --" 0 -- "$T" txt --flag--
grep -qxF "$T${sep}opt.txt" <<<"$out" || fail "-- does not end the options: $out"
expect_status "text - is an operand" 0 "$T" txt -
grep -qxF "$T${sep}opt.txt" <<<"$out" || fail "a lone - is not the text: $out"

# --- write errors: status 2 and a message, whatever was written
if [ -w /dev/full ]; then
  for args in "$T txt 中文" "--help" "-V"; do
    # shellcheck disable=SC2086
    "${tool[@]}" $args >/dev/full 2>"$work/err"
    status=$?
    [ $status -eq 2 ] && grep -q 'write error' "$work/err" ||
      fail "$args > /dev/full: status $status, stderr: $(cat "$work/err")"
  done
fi
if ! $wine; then
  "${tool[@]}" "$T" txt 中文 >&- 2>"$work/err"
  status=$?
  [ $status -eq 2 ] && grep -q 'write error' "$work/err" ||
    fail "closed standard output: status $status, stderr: $(cat "$work/err")"
fi

$wine && {
  [ "$failures" -eq 0 ] && echo "all command-line cases pass under Wine"
  exit $((failures > 0))
}

# --- POSIX words are bytes: a text or an extension list that is not valid UTF-8 is refused, not matched as U+FFFD
printf '\xef\xbf\xbd' >"$tree/replacement.txt"
for args in "$T txt $(printf '\xff')" "$T $(printf 't\xffx') x"; do
  # shellcheck disable=SC2086
  expect_status "invalid UTF-8 operand" 2 $args
  [ -z "$out" ] && grep -q 'not valid UTF-8' <<<"$err" || fail "invalid UTF-8: $out / $err"
done

# --- POSIX names: not valid UTF-8, longer than PATH_MAX
printf '\xe4\xb8\xad\xe6\x96\x87' >"$tree/$(printf 'bad\xff\xfename').txt"
expect_status "raw-byte name" 0 "$T" txt 中文
printf '%s/bad\xff\xfename.txt\n' "$T" >"$work/wanted-line"
grep -qxFf "$work/wanted-line" "$work/out" || fail "raw-byte name not printed as its bytes"
grep -q $'\xef\xbf\xbd' "$work/out" && fail "a replacement character was printed"
odd=$tree/$(printf 'odd\xff')
mkdir "$odd" && printf '\xe4\xb8\xad\xe6\x96\x87' >"$odd/in.txt"
expect_status "start folder not valid UTF-8" 0 "$odd" txt 中文
[ "$out" = "$odd/in.txt" ] || fail "start folder not valid UTF-8: $out / $err"

long=$work/long
mkdir "$long"
(
  cd "$long" || exit 1
  name=$(printf 'd%.0s' {1..200})
  for _ in $(seq 25); do mkdir "$name" && cd "$name" || exit 1; done
  printf '\xe4\xb8\xad\xe6\x96\x87' >deep.txt
)
deep=$long$(printf "/$(printf 'd%.0s' {1..200})%.0s" $(seq 25))
[ ${#deep} -gt 4096 ] || fail "the long fixture is only ${#deep} bytes"
expect_status "start folder longer than PATH_MAX" 0 "$deep" txt 中文
[ "$out" = "$deep/deep.txt" ] || fail "long start folder: ${out:0:80}... / $err"
expect_status "long start folder from above" 0 -r "$long" txt 中文
[ "$out" = "$deep/deep.txt" ] || fail "long folder from above: ${out:0:80}... / $err"

# --- a folder gone by the time the walk reaches it. On one thread the start folder is listed
# before its files are searched and its subfolders entered; the results of its files fill a
# pipe that is read only after the folder is removed, so the walk waits for it there.
vanish=$work/vanish
mkdir -p "$vanish/zz-gone"
filler=$(printf 'f%.0s' {1..220})
for i in $(seq 1000); do printf '\xe4\xb8\xad\xe6\x96\x87' >"$vanish/$filler$i.txt"; done
mkfifo "$work/pipe"
"${tool[@]}" -r --threads 1 "$vanish" txt 中文 >"$work/pipe" 2>"$work/err" &
tool_pid=$!
exec 3<"$work/pipe"
dd bs=1 count=1 <&3 >/dev/null 2>&1
rmdir "$vanish/zz-gone"
cat <&3 >/dev/null
exec 3<&-
wait $tool_pid
status=$?
[ $status -eq 2 ] || fail "vanished folder: exit status $status, wanted 2"
err=$(cat "$work/err")
expect_message "vanished folder" "^sorvane-search: $vanish/zz-gone: no such folder$"

# --- what the user may not read: the system's reason, status 2, and the search goes on
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    as_user=()
  fi
else
  as_user=(env)
fi
if [ ${#as_user[@]} -gt 0 ]; then
  shared=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-cli-shared.XXXXXX")
  chmod 755 "$shared"
  cp "${tool[0]}" "$shared/tool"
  mkdir -p "$shared/t/closed" "$shared/t/open"
  printf '\xe4\xb8\xad\xe6\x96\x87' >"$shared/t/open/a.txt"
  printf '\xe4\xb8\xad\xe6\x96\x87' >"$shared/t/closed/b.txt"
  chmod -R a+rX "$shared/t"
  chmod 000 "$shared/t/closed"
  (cd /tmp && LC_ALL=C "${as_user[@]}" "$shared/tool" "$shared/t/closed" txt 中文) \
    >"$work/out" 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
  [ $status -eq 2 ] || fail "unreadable start folder: exit status $status, wanted 2"
  expect_message "unreadable start folder" "^sorvane-search: $shared/t/closed: Permission denied$"
  # what_cannot_be_read LABEL PATH: one message with the reason, the readable file still found,
  # on one thread and on several.
  what_cannot_be_read() {
    local threads
    for threads in 1 4; do
      (cd /tmp && LC_ALL=C "${as_user[@]}" "$shared/tool" -r -j $threads "$shared/t" txt 中文) \
        >"$work/out" 2>"$work/err"
      status=$?
      err=$(cat "$work/err")
      [ $status -eq 2 ] || fail "$1, $threads threads: exit status $status, wanted 2"
      grep -qxF "$shared/t/open/a.txt" "$work/out" || fail "$1, $threads threads: search stopped"
      expect_message "$1, $threads threads" "^sorvane-search: $2: Permission denied$"
    done
  }
  what_cannot_be_read "unreadable subfolder" "$shared/t/closed"
  chmod 755 "$shared/t/closed"
  chmod 000 "$shared/t/closed/b.txt"
  what_cannot_be_read "unreadable file" "$shared/t/closed/b.txt"
  rm -rf "$shared"
fi

[ "$failures" -eq 0 ] && echo "all command-line cases pass"
exit $((failures > 0))
