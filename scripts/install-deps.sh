#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Sorvane needs, skipping
# those already present, and says which it installs. Usage: scripts/install-deps.sh run|test
set -euo pipefail

# Building and starting the program.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev            # the window (Qt 6 Widgets)
  qt6-translations-l10n   # Qt's own dialog texts in Chinese
  fonts-wqy-microhei      # a CJK font, so the Chinese captions render
)
# Running every test, natively and for Windows under Wine.
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libgmock-dev googletest   # GoogleTest (its sources also build the Windows tests)
  g++-mingw-w64-x86-64-posix             # cross-compiles the core and its tests for Windows
  binutils-mingw-w64-x86-64              # windres, for the Windows resource script
  wine wine64                            # runs the Windows program and its tests
  fonts-wine                             # Wine's own fonts (window captions, dialogs)
  xvfb                                   # a virtual X display for the Windows window under Wine
  locales                                # a Chinese locale, so Wine runs on code page 936
  dpkg-dev                               # the Debian package's library dependencies (shlibdeps)
  lintian                                # checking the Debian package as Debian does
  groff-base                             # formatting the manual pages, for their check
  desktop-file-utils appstream file      # checking the menu entry, the metainfo and the icons
  clang-format                           # the format check (version 14 on Debian 12)
  clang libclang-rt-14-dev               # the fuzz targets (clang's libFuzzer and sanitizers)
)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops DEBIAN_FRONTEND from the environment, so it is passed on the command line.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run again." >&2
  exit 1
fi
echo "Installing the missing packages: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
