#!/usr/bin/env bash
# Takes docs/lines-window.png: the Qt window's lines window on a virtual display, for the GBK
# result of a search of a small site whose files hold the text in GBK, UTF-8 and UTF-16LE. The
# inputs are typed and picked with xdotool as a user would.
#
# Usage: scripts/screenshot-lines-qt.sh [OUTPUT] [BUILD_FOLDER]
#        (defaults: docs/lines-window.png, build/dev)
# Needs: a build of the window, xvfb, xdotool, imagemagick.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/docs/lines-window.png}
build=${2:-$root/build/dev}
[ -x "$build/sorvane" ] || { echo "no $build/sorvane: build the window first" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ] || [ -z "${SORVANE_IN_XVFB:-}" ]; then
  exec env SORVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$output" "$build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-shot.XXXXXX")
trap 'kill "${program:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
site=$work/site app=$work/app
mkdir -p "$site/templates" "$site/lib" "$app"
cp "$build/sorvane" "$app/"
{
  printf '<?php echo "\xB5\xC7\xC2\xBC"; // GBK\n'
  printf '$menu = array("\xCA\xD7\xD2\xB3", "\xB5\xC7\xC2\xBC", "\xD7\xA2\xB2\xE1");\n'
  printf '// \xCE\xB4\xB5\xC7\xC2\xBC\xCA\xB1\xCC\xF8\xD7\xAA\xB5\xBD \xB5\xC7\xC2\xBC \xD2\xB3\n'
  printf 'if (!$user) { header("Location: login.php"); }\n'
} >"$site/index.php"
printf '<?php $title = "\xE7\x99\xBB\xE5\xBD\x95"; // UTF-8\n' >"$site/login.php"
printf '\xFF\xFE<\x00h\x00>\x00\x7B\x76\x55\x5F' >"$site/templates/header.tpl"  # UTF-16LE
printf 'var label = "\xE7\x99\xBB\xE5\xBD\x95";\n' >"$site/lib/auth.js"

(cd "$app" && ./sorvane >/dev/null 2>&1) &
program=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Sorvane ver" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }

at 200 35 && xdotool key ctrl+a && xdotool type --delay 15 "$site"
at 496 33                                       # 子目录
at 200 91 && xdotool key ctrl+a && xdotool type --delay 15 'php,js,tpl'
at 200 147 && xdotool type --delay 60 '登录' 
xdotool key Return
sleep 3
# The GBK result, index.php, is listed first: select it and open its lines.
at 100 252
xdotool key ctrl+l
sleep 2
lines=$(xdotool search --name "匹配行" 2>/dev/null | head -n 1)
[ -n "$lines" ] || { echo "the lines window did not appear" >&2; exit 1; }
xdotool windowsize "$lines" 640 300
sleep 1
eval "$(xdotool getwindowgeometry --shell "$lines")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
echo "wrote $output (${WIDTH}x$HEIGHT)"
