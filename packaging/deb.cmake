# The Debian package: what apt needs to bring in on a fresh machine.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${app})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two keyed copies of a data file")
# Debian keeps description lines within 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop program with a Japanese interface for double-entry verification."
  "It checks that two copies of one data set in code page 932 (Shift_JIS)"
  "have the same line count and the same line lengths, then compares them"
  "character by character. It writes a copy of the first file in which every"
  "difference is marked and offers to save a log that names each difference"
  "by line, case and column.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries (with the xcb and offscreen platform plugins of
# libqt6gui6) come from the binary's own links. What is loaded only at run
# time is named: the Japanese Gothic font and Qt's Japanese translation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")

include(CPack)
