# Sourced by the scripts that run the Windows programs: a fresh Wine prefix whose ANSI code
# page is 936 (Simplified Chinese), and a virtual X display for the windows. Everything lives
# in one scratch folder, and wine_session_end stops only the processes started here.
#
#   . scripts/wine-session.sh
#   wine_session_begin        # sets WINEPREFIX, LOCPATH, LC_ALL, DISPLAY; $wine_work is the folder
#   ...
#   wine_session_end          # in an EXIT trap
# Needs: wine, wine64, locales, xvfb.

wine_session_begin() {
  wine_work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-wine.XXXXXX")
  export WINEPREFIX=$wine_work/prefix WINEDEBUG=-all WINEARCH=win64
  # No Mono or Gecko installer dialogs while the prefix is made; nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="

  # The display first, so the prefix is made with it and Wine never looks for another. Xvfb
  # picks a free display number and writes it to the pipe.
  local display_file=$wine_work/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  wine_xvfb_pid=$!
  local waited=0
  until [ -s "$display_file" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ $waited -gt 100 ] || ! kill -0 "$wine_xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      return 1
    fi
  done
  export DISPLAY=":$(head -n 1 "$display_file")"

  # Code page 936 comes from the locale Wine starts in. The zh_CN.UTF-8 locale is compiled into
  # the scratch folder (LOCPATH), so the system's locales stay as they are; UTF-8 keeps Chinese
  # file names intact on the Unix side.
  mkdir -p "$wine_work/locale"
  localedef -i zh_CN -f UTF-8 "$wine_work/locale/zh_CN.UTF-8" 2>/dev/null ||
    [ -e "$wine_work/locale/zh_CN.UTF-8/LC_CTYPE" ] ||
    { echo "localedef zh_CN.UTF-8 failed" >&2; return 1; }
  export LOCPATH=$wine_work/locale
  { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null  # bash itself cannot load it; Wine can
  unset LANGUAGE
  wineboot --init >/dev/null 2>&1
  # Wine's own fonts (Marlett draws the caption buttons, Tahoma the dialogs) where this Wine
  # build does not find them by itself.
  if [ -d /usr/share/wine/fonts ]; then
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # Xvfb has no window manager: Wine draws the windows' frames and captions itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # Windows' own tooltip colour (Wine's default is white, the same as a window's background).
  wine reg add 'HKCU\Control Panel\Colors' /v InfoWindow /d '255 255 225' /f >/dev/null 2>&1
  wineserver -w
}

wine_session_end() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  if [ -n "${wine_xvfb_pid:-}" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
    wait "$wine_xvfb_pid" 2>/dev/null || true
  fi
  [ -n "${wine_work:-}" ] && rm -rf "$wine_work"
}
