#!/usr/bin/env bash
# The install tree and the Debian package: the files land where menus, icon themes, software
# centres and man look for them, the validators accept the desktop entry and the metainfo, and
# the package's control fields name its libraries, the CJK font and Qt's translations, the
# manual pages render and list every option, and lintian finds nothing to warn about.
# Usage: package-test.sh BUILD_FOLDER
set -uo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

app_id=io.github.sorvane.sorvane
wanted_files=(
  usr/bin/sorvane
  usr/bin/sorvane-search
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/man/man1/sorvane-search.1.gz
  usr/share/man/man1/sorvane.1.gz
  usr/share/doc/sorvane/copyright
  usr/share/doc/sorvane/changelog.gz
  usr/share/lintian/overrides/sorvane
)
for size in 16 24 32 48 64 128 256; do
  wanted_files+=("usr/share/icons/hicolor/${size}x${size}/apps/sorvane.png")
done

# --- the install tree
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
root=$work/root
for file in "${wanted_files[@]}"; do
  [ -f "$root/$file" ] || fail "install tree lacks $file"
done
for tool in sorvane sorvane-search; do
  [ -x "$root/usr/bin/$tool" ] || fail "$tool is not executable"
done
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${wanted_files[@]}" | sort))
[ -z "$unexpected" ] || fail "install tree holds more than the program: $unexpected"
for size in 16 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/sorvane.png
  file -b "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon ${size}x$size: $(file -b "$png")"
done

desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
grep -qx 'Name=Sorvane' "$desktop" || fail "menu entry is not named Sorvane"
grep -qx 'Exec=sorvane %f' "$desktop" || fail "menu entry does not start sorvane on its file"
grep -qx 'Icon=sorvane' "$desktop" || fail "menu entry's icon is not the installed one"
grep -q '^Comment=' "$desktop" && grep -q '^Comment\[zh_CN\]=' "$desktop" ||
  fail "menu entry lacks its English or Chinese comment"
grep -Eq '^Categories=.*Utility;' "$desktop" || fail "menu entry is not under Utility"

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
  fail "appstreamcli rejects the metainfo: $(cat "$work/appstream")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not name the menu entry"
grep -q '<caption>The Sorvane window after a search</caption>' "$metainfo" ||
  fail "metainfo lacks the screenshot's caption"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo lacks its licence"

# --- the manual pages: they format without a warning, the Chinese example shows in a UTF-8
# locale and its code points in C, and the synopsis names every option --help names
man_page() {  # LOCALE PAGE
  LC_ALL=$1 MANWIDTH=80 man -l "$root/usr/share/man/man1/$2.1.gz" 2>"$work/man-warnings"
}
for page in sorvane sorvane-search; do
  man_page C.UTF-8 $page >/dev/null
  [ -s "$work/man-warnings" ] && fail "$page(1) warns: $(cat "$work/man-warnings")"
done
man_page C.UTF-8 sorvane-search | grep -q "sorvane-search -r /var/www/site php,tpl '用户'" ||
  fail "sorvane-search(1) does not show the Chinese example in a UTF-8 locale"
man_page C sorvane-search | grep -q 'U+7528 U+6237' ||
  fail "sorvane-search(1) does not name the example's characters in the C locale"
man_page C.UTF-8 sorvane | grep -q '目录' || fail "sorvane(1) does not show the labels"
synopsis=$(man_page C.UTF-8 sorvane-search | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')
for option in $("$build/sorvane-search" --help | grep -oE '(^|[ ,])--?[A-Za-z0-9][-a-z]*' |
  tr -d ' ,' | sort -u); do
  grep -qe "$option" <<<"$synopsis" || fail "the SYNOPSIS of sorvane-search(1) lacks $option"
done

# --- the Debian package
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack" 2>&1) ||
  fail "cpack -G DEB: $(cat "$work/cpack")"
deb=$(ls "$work"/deb/sorvane_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  fail "cpack made no sorvane_*.deb"
else
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = sorvane ] || fail "Package: $(field Package)"
  version=$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), wanted $version"
  zcat "$root/usr/share/doc/sorvane/changelog.gz" | head -n 1 | grep -qF "sorvane ($version) " ||
    fail "the changelog's last entry is not $version"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture: $(field Architecture)"
  depends=$(field Depends)
  names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
  for package in fonts-wqy-microhei qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
  done
  [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] ||
    fail "Maintainer or Description empty"
  dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' | grep -v '/$' | sort >"$work/listed"
  printf '%s\n' "${wanted_files[@]}" | sort | diff - "$work/listed" >"$work/diff" ||
    fail "the package's files differ from the install tree: $(cat "$work/diff")"
  dpkg-deb -c "$deb" | awk '$2 != "root/root"' | grep -q . && fail "files not owned by root"

  # Debian's own checks: no error, no warning, and, for a build with Debian's flags, none of
  # the hardening notes either (packaging/debian/lintian-overrides says why one is overridden).
  if command -v lintian >/dev/null; then
    lintian --info --display-info "$deb" >"$work/lintian" 2>&1
    grep -E '^[EW]: ' "$work/lintian" >"$work/lintian-faults" &&
      fail "lintian: $(cat "$work/lintian-faults")"
    if grep -q '^SORVANE_DEBIAN_BUILD_FLAGS:BOOL=ON' "$build/CMakeCache.txt"; then
      grep -E '^I: .* hardening-' "$work/lintian" >"$work/lintian-faults" &&
        fail "lintian, built with Debian's flags: $(cat "$work/lintian-faults")"
    fi
  else
    echo "lintian is not installed: the package is not checked by it (scripts/install-deps.sh test)"
  fi
fi

[ "$failures" -eq 0 ] && echo "install tree and package pass"
exit $((failures > 0))
