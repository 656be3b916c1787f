# One Debian package for the whole suite: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VENDOR "Dorvane")
set(CPACK_PACKAGE_CONTACT "Dorvane <destek@dorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Personel devam kontrol, puantaj ve bordro programları")
# Debian reads the long description line by line: no line over 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Kartlı, parmak izli ve yüz tanımalı terminallerden gelen giriş çıkış\nkayıtlarından günlük ve aylık puantaj, genel bordro ve maaş pusulaları\nhazırlayan program takımı.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dorvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# What the programs need at run time without linking it: the engine and the private server of
# Firebird, its tools, the Qt platform plugins and the SQLite driver, the report font. The
# libraries they link are added by dpkg-shlibdeps, with their versions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, firebird3.0-server-core, firebird3.0-server, firebird3.0-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
# The programs are stripped; their debug information goes to a package of its own
# (dorvane-dbgsym_<version>_amd64.ddeb).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_GENERATOR DEB)

# The copyright and changelog files every Debian package carries; the changelog names the
# project's version.
string(TIMESTAMP DORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
file(ARCHIVE_CREATE OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
     PATHS ${CMAKE_BINARY_DIR}/debian/changelog FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dorvane)
# `cpack` and `cmake --install` take the programs as built; they never start a build of every
# target (the tests included) themselves.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
