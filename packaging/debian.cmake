# The Debian package: `cpack -G DEB` in a build folder makes sorvane_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME "sorvane")
set(CPACK_PACKAGE_VENDOR "Sorvane")
# All four parts of the version, as the Windows resources carry them.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Sorvane developers <sorvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds the text files that contain a string")
# Debian shows the description as it stands: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sorvane searches a folder, and its subfolders if asked, for the files on a\n"
    "list of extensions that contain a text in UTF-16LE, UTF-8 or GB2312 (code\n"
    "page 936), so mixed-encoding legacy web projects are searched in one go.\n"
    "The package holds the window, sorvane, and the same search on the command\n"
    "line, sorvane-search.")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from the binaries (dpkg-shlibdeps). Neither the font nor Qt's translations
# are libraries: without a CJK font the window's Chinese captions show as boxes, and without
# the translations Qt's own dialogs speak English.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-translations-l10n")
include(CPack)
