# The Debian package: what apt needs to bring in on a fresh machine.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${app})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two keyed copies of a data file")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program with a Japanese interface for double-entry verification. "
    "It checks that two copies of one data set in code page 932 have the same "
    "line count and line lengths, then compares them character by character, "
    "writes a copy of the first file with every difference marked and offers "
    "to save a log of the differences.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries come from the binary's own links; the platform plugins
# (xcb, offscreen) ship in libqt6gui6. Fonts and translations are loaded at
# run time, so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")

include(CPack)
