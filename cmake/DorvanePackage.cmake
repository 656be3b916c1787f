# One Debian package for the whole suite: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VENDOR "Dorvane")
set(CPACK_PACKAGE_CONTACT "Dorvane <destek@dorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Personel devam kontrol, puantaj ve bordro programları")
set(CPACK_PACKAGE_DESCRIPTION
    "Kartlı, parmak izli ve yüz tanımalı terminallerden gelen giriş çıkış kayıtlarından günlük ve aylık puantaj, genel bordro ve maaş pusulaları hazırlayan program takımı.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dorvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The Debian 12 packages the programs load at run time; the engine and the private server of
# Firebird and the Qt platform plugins are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6sql6-sqlite, qt6-qpa-plugins, libfbclient2, firebird3.0-server-core, firebird3.0-server, firebird3.0-utils, libsodium23, libxlsxwriter4, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR DEB)
# `cpack` and `cmake --install` take the programs as built; they never start a build of every
# target (the tests included) themselves.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
