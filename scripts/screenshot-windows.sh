#!/usr/bin/env bash
# Takes docs/screenshot-windows.png: the Windows program under Wine on a virtual display, after
# a search of a small site whose files hold the text in GBK, UTF-8 and UTF-16LE. The inputs are
# typed and picked with xdotool as a user would; the search text comes from the history list.
#
# With a second argument, "menu" or "tip", it shows the result list's context menu or a row's
# tip instead of the plain window; "lines" takes the lines window of the GBK result (Ctrl+L).
#
# With DPI set (DPI=144), the display has that many dots per inch (Wine's LogPixels) and the
# window is drawn at it.
#
# Usage: [DPI=N] scripts/screenshot-windows.sh [OUTPUT [menu|tip|lines]]
#        (default: docs/screenshot-windows.png, 96 DPI)
# Needs: the Windows build (scripts/build-windows.sh), wine, xvfb, xdotool, imagemagick.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/docs/screenshot-windows.png}
shot=${2:-window}
dpi=${DPI:-96}
"$root/scripts/build-windows.sh" >/dev/null
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
wine_session_begin

site=$WINEPREFIX/drive_c/site app=$WINEPREFIX/drive_c/sorvane
mkdir -p "$site/templates" "$site/lib" "$site/css" "$app"
cp "$root/build/windows/sorvane.exe" "$app/"
printf '<?php echo "\xB5\xC7\xC2\xBC"; // GBK\n' >"$site/index.php"
if [ "$shot" = lines ]; then
  printf '$menu = array("\xCA\xD7\xD2\xB3", "\xB5\xC7\xC2\xBC", "\xD7\xA2\xB2\xE1");\n' >>"$site/index.php"
  printf '// \xCE\xB4\xB5\xC7\xC2\xBC\xCA\xB1\xCC\xF8\xD7\xAA\xB5\xBD \xB5\xC7\xC2\xBC \xD2\xB3\n' >>"$site/index.php"
  printf 'if (!$user) { header("Location: login.php"); }\n' >>"$site/index.php"
fi
printf '<?php $title = "\xE7\x99\xBB\xE5\xBD\x95"; // UTF-8\n' >"$site/login.php"
printf '\xFF\xFE<\x00h\x00>\x00\x7B\x76\x55\x5F' >"$site/templates/header.tpl"  # UTF-16LE
printf 'var label = "\xE7\x99\xBB\xE5\xBD\x95";\n' >"$site/lib/auth.js"
printf 'body { margin: 0; }\n' >"$site/css/site.css"
printf '<?php // nothing here\n' >"$site/about.php"
# 登录 in the search history, as the program writes it (code page 936).
printf '[Pattern]\r\n01=\xB5\xC7\xC2\xBC\r\n' >"$app/sorvane.ini"

if [ "$dpi" != 96 ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
fi
(cd "$app" && wine sorvane.exe >/dev/null 2>&1 &)
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Sorvane ver 2.5.1" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
# Wine draws the frame itself: the client area (9360 x 6765 twips, 624 x 451 at 96 dpi) sits
# inside it. Points below are given at 96 dpi and scaled.
scaled() { echo $((($1 * dpi + 48) / 96)); }
frame=$(((WIDTH - (9360 * dpi + 720) / 1440) / 2))
caption=$((HEIGHT - (6765 * dpi + 720) / 1440 - frame))
at() { xdotool mousemove $((X + frame + $(scaled $1))) $((Y + caption + $(scaled $2))) click 1; sleep 0.4; }

at 200 35 && xdotool key ctrl+a && xdotool type --delay 15 'C:\site'
at 496 33                                       # 子目录
at 200 91 && xdotool type --delay 15 'php,js,css,tpl'
at 200 147 && xdotool key Down                  # the search text from the history
xdotool key Return
sleep 4  # the flash of an empty box would last three seconds
sleep 2
at 100 281                                      # select the third result
case $shot in
  menu)  # a right-click on the second result
    xdotool mousemove $((X + frame + $(scaled 120))) $((Y + caption + $(scaled 266))) click 3
    sleep 1 ;;
  tip)  # the pointer resting on the first result
    xdotool mousemove $((X + frame + $(scaled 120))) $((Y + caption + $(scaled 252)))
    sleep 0.3
    xdotool mousemove $((X + frame + $(scaled 124))) $((Y + caption + $(scaled 252)))
    sleep 2 ;;
  lines)  # the GBK result's lines window, on its own
    at 100 252
    xdotool key ctrl+l
    sleep 2
    lines=$(xdotool search --name "匹配行" 2>/dev/null | head -n 1)
    [ -n "$lines" ] || { echo "the lines window did not appear" >&2; exit 1; }
    xdotool windowsize "$lines" 640 300
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$lines")" ;;
  *)
    xdotool mousemove $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
    sleep 1 ;;
esac
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
echo "wrote $output (${WIDTH}x$HEIGHT)"
